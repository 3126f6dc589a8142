#pragma once
// Scene tests with a level loaded through the game's own reader from a level file written into
// a scratch folder.

#include <vector>

#include "field/game_files.h"
#include "unit/scene/scene_fixture.h"

namespace scenetest {

class LevelSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scratch.MakeFolder("pack");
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
};

}  // namespace scenetest
