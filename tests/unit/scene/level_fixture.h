#pragma once
// Scene tests with a level loaded through the game's own reader from a level file written into
// a scratch folder.

#include <vector>

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/game_files.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "unit/scene/scene_fixture.h"
#include "unit/scratch_folder.h"

namespace scenetest {

class LevelSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_GameFilesObject.Construct();
        g_MachineObject.Construct();
        g_EditorObject.Construct();
        g_ExplosionsObject.Construct();
        g_GameProgressObject.Construct();
        scratch.MakeFolder("pack");
    }
    void TearDown() override {
        g_GameProgressObject.Destroy();
        g_ExplosionsObject.Destroy();
        g_EditorObject.Destroy();
        g_MachineObject.Destroy();
        g_GameFilesObject.Destroy();
        SceneFixture::TearDown();
    }

    // Loads a 10 x 10 x 10 level of these blocks into g_GameBlockField.
    void LoadBlocks(const std::vector<LevelBlock>& blocks, uint16_t backdrop = 0,
                    uint16_t floor = 0) {
        LevelRecord record;
        record.backdrop = backdrop;
        record.floor = floor;
        record.blocks = blocks;
        ASSERT_TRUE(CGameFiles::SaveLevelFile("pack/level_1.bbl", record));
        g_GameBlockField.Clear();
        ASSERT_EQ(g_GameFiles.LoadLevel("pack/", 0), CGameFiles::LevelLoadResult::Loaded);
    }

    static LevelBlock Block(uint32_t column, uint32_t row, uint32_t layer, uint16_t style,
                            uint32_t textureColumn = 0, uint32_t textureRow = 0,
                            bool altAtlas = false) {
        LevelBlock b;
        b.column = column;
        b.row = row;
        b.layer = layer;
        b.style = style;
        b.textureWord = LevelBlock::MakeTextureWord(textureColumn, textureRow, altAtlas);
        return b;
    }

    std::vector<CBlock*> Blocks() {
        std::vector<CBlock*> out;
        for (bool more = g_GameBlockField.m_Blocks.First(); more;
             more = g_GameBlockField.m_Blocks.Next())
            out.push_back(g_GameBlockField.m_Blocks.Current());
        return out;
    }

    ScratchFolder scratch;
};

}  // namespace scenetest
