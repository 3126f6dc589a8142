// Level loading of the game: a level file becomes the blocks of g_GameBlockField, the field
// layout, the machine's start position and the camera distance. The file is parsed and checked
// completely first; only a valid level changes anything.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/audio.h"
#include "framework/graphics_app.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

namespace {

// Both the level count and the last-level test use this pattern, so every matching file in the
// folder counts, whatever its name.
constexpr const char* kLevelPattern = "*.bbl";

// A float of the editor's block as a file word, truncated toward zero (values beyond the 32-bit
// range, and NaN, as 0).
uint32_t TruncatedWord(float value) {
    // Written as a negated range test because NaN fails both comparisons and so lands here too.
    // Converting such values to int32_t would be undefined.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

// File numbers start at 1, while LoadLevel's index starts at 0.
std::string LevelFileName(int number) {
    return "level_" + std::to_string(number) + ".bbl";
}

// Width of the current display mode, which the camera distance scales with.
float CurrentDisplayModeWidth() {
    // Without an active app the width of 1024 makes the camera's width term exactly 8.
    return g_pActiveApp != nullptr ? static_cast<float>(g_pActiveApp->m_WindowWidth) : 1024.0f;
}

bool IsSecondPassStyle(int32_t style) {
    return (style >= 88 && style <= 91) || style == 97 || style == 98 || style == 100 ||
           style == 136 || style == 137;
}

bool IsSpinningSecondPassStyle(int32_t style) {
    return style == 151 || (style >= 158 && style <= 164);
}

// One block from its file values, in the order the game has always applied them: later rules
// override earlier ones.
void SetUpBlock(CBlock& block, const LevelBlock& from, bool hasMoveArray) {
    CBlockField& field = g_GameBlockField;

    block.m_Cell = {static_cast<float>(from.column), static_cast<float>(from.row),
                    static_cast<float>(from.layer)};
    block.m_Style = from.style;
    block.m_Bonus = from.BonusKind();

    block.m_Colour = from.colour;
    block.m_TextureWord = static_cast<int32_t>(from.textureWord);
    block.m_TexCell[0] = static_cast<int32_t>(from.TextureColumn());
    block.m_TexCell[1] = static_cast<int32_t>(from.TextureRow());
    block.m_AltAtlas = from.AltAtlas() ? 1 : 0;
    if (block.m_TexCell[0] == TEXTURE_COLUMN_WATER) block.m_Water = 1;

    if (block.m_Style == STYLE_INDESTRUCTIBLE) {
        block.m_Colour = CBlock::kWhite;
        block.m_TexCell[0] = TEXTURE_COLUMN_INDESTRUCTIBLE;
    }
    block.SetColour(block.m_Colour);

    block.m_Position = g_Field.CellCentre(block.m_Cell[0], block.m_Cell[1], block.m_Cell[2]);
    const math::Vec3& p = block.m_Position;

    // Emitters stand around twice the point given, so they get half the block's position.
    if (block.m_Style == STYLE_EMITTER) {
        g_Explosions.Create(EffectsDevice(), p[0] / 2, p[1] / 2, p[2] / 2 - 2.5f, block.m_Colour, 4,
                            1);
    } else if (block.m_Style == STYLE_EMITTER_2) {
        g_Explosions.Create(EffectsDevice(), p[0] / 2, p[1] / 2, p[2] / 2 - 2.5f, block.m_Colour, 4,
                            2);
        block.m_Hits = 3;
    }
    if (block.m_Style == 6 || block.m_Style == 29) block.m_Hits = 2;
    if (block.m_Style == 59 || block.m_Style == 60) block.m_Hits = 3;

    GetBlockStyleTransform(&block);

    if (block.m_Kind == BLOCK_KIND_INDESTRUCTIBLE) block.m_Hits = 50;
    if (block.m_Colour < 0x01000000) block.m_Hits = 2;  // hidden
    if (block.m_Kind == BLOCK_KIND_DROPPER) {
        block.m_DropDistance = 0.0f;
        block.m_StepCount = 0;
    }

    block.m_HalfSize = BlockStyleHalfSize(block.m_Style);

    if (hasMoveArray) {
        float move = static_cast<float>(from.moveWord) - 10.0f;
        if (move > 100.0f) move = 0.0f;
        block.m_Move[0] = move;
        const float whole = std::trunc(move);
        if ((whole == -1.0f || whole == 1.0f) && block.IsSingleCell()) {
            block.m_Moving = 1;
            block.m_Move = {whole, 0.0f, 0.0f};
        }
    }

    switch (block.m_Style) {
        case STYLE_PUSHER_LEFT:
        case STYLE_PUSHER_RIGHT:
            block.m_Move = {block.m_Style == STYLE_PUSHER_LEFT ? -1.0f : 1.0f, 0.0f, 0.0f};
            block.m_Passes = 2;
            block.m_Hits = 50;
            break;
        case STYLE_SWITCH_LEFT:
        case STYLE_SWITCH_RIGHT:
            block.m_Passes = 2;
            block.SetSwitchMaterial();
            block.m_Hits = 50;
            break;
        default:
            break;
    }
    if (IsSpinningSecondPassStyle(block.m_Style)) block.m_Passes = 2;
    if (block.m_Style == STYLE_GENERATOR) {
        block.m_SpawnTimer = block.m_SpawnPeriod;
        block.m_Hits = 50;
        block.m_SpawnFree = 1;
        ++field.m_GeneratorCount;
    }
    if (IsSecondPassStyle(block.m_Style)) block.m_Passes = 2;
    if (IsExplosiveKind(block.m_Kind)) block.m_Material.Specular = {1.0f, 1.0f, 1.0f, 0.0f};

    field.OccupyBlockCells(block);
}

void ApplyLevel(const LevelParseResult& level) {
    const LevelRecord& record = level.record;
    const int columns = static_cast<int>(record.columns);
    const int rows = static_cast<int>(record.rows);

    g_Editor.m_Columns = columns;
    g_Editor.m_Rows = rows;
    g_Editor.m_Layers = static_cast<int32_t>(record.layers);

    g_Field.LayoutFromSize(columns, rows);
    g_Field.m_FloorIndex = record.floor;
    g_Field.m_BackdropIndex = record.backdrop;

    CBlockField& field = g_GameBlockField;
    std::vector<CBlock*> added;
    added.reserve(record.blocks.size());
    for (std::size_t i = 0; i < record.blocks.size(); ++i)
        added.push_back(field.AddBlock(0.0f, 0.0f, 0.0f));

    os::Srand(os::TimeGetTime());
    field.m_GeneratorCount = 0;
    field.m_GeneratorMixers = 0;

    for (std::size_t i = 0; i < record.blocks.size(); ++i)
        SetUpBlock(*added[i], record.blocks[i], level.hasMoveArray);
    field.RefileAllBlocks(true);

    g_Machine.SetPosition(0.0f, g_Machine.m_Height - g_Field.m_HalfHeight + 12.5f, 0.0f);
    g_GameProgress.m_BaseCameraDistance = 8.0f * static_cast<float>(std::max(columns, rows)) +
                                          91.0f + 8.0f * CurrentDisplayModeWidth() / 1024.0f;
    // Every level load moves the music to its other start position.
    g_Audio.SwitchTune();
}

}  // namespace

CGameFiles::LevelLoadResult CGameFiles::LoadLevel(const std::string& folder, int index) {
    // An empty or missing folder counts as one file, as the file search always has.
    const std::size_t count = std::max<std::size_t>(1, os::CountFiles(folder, kLevelPattern));
    if (index < 0 || static_cast<std::size_t>(index) >= count) return LevelLoadResult::NoSuchLevel;

    const std::string path = os::ResolvePath(folder + LevelFileName(index + 1));
    const os::FileRead read = ReadLevelFile(path);
    if (read.status == os::ReadStatus::Missing) return LevelLoadResult::NoSuchLevel;

    // A file that is there but cannot be read is told like one that is not a level.
    LevelParseResult level;
    if (read.status == os::ReadStatus::Read)
        level = ParseLevel(read.bytes);
    else
        level.error = "the file cannot be read: " + read.error;
    if (!level.ok) {
        std::fprintf(stderr, "zephyrlode2: %s: %s\n", path.c_str(), level.error.c_str());
        os::MessageBox("Could't load the level", kGameTitle, os::MessageBoxIcon::Error);
        return LevelLoadResult::Corrupt;
    }
    for (const std::string& note : level.adjustments)
        std::fprintf(stderr, "zephyrlode2: %s: %s\n", path.c_str(), note.c_str());
    ApplyLevel(level);
    return LevelLoadResult::Loaded;
}

// A pack of 10 files gives true for n = 10 and false for n = 9; an empty folder gives true for
// every positive n.
bool CGameFiles::IsLastLevel(const std::string& folder, int n) {
    if (n <= 0) return false;
    return os::CountFiles(folder, kLevelPattern) <= static_cast<std::size_t>(n);
}

LevelBlock CGameFiles::LevelBlockFromBlock(const CBlock& block) {
    LevelBlock out;
    out.column = TruncatedWord(block.m_Cell[0]);
    out.row = TruncatedWord(block.m_Cell[1]);
    out.layer = TruncatedWord(block.m_Cell[2]);
    out.style = static_cast<uint16_t>(block.m_Style);
    // -1 none, 0..28 distributed, 29..57 pinned; anything else is saved as no bonus.
    out.bonusField =
        block.m_Bonus >= -1 && block.m_Bonus <= 57 ? static_cast<uint16_t>(block.m_Bonus + 1) : 0;
    out.colour = block.m_Colour;
    out.textureWord = LevelBlock::MakeTextureWord(static_cast<uint32_t>(block.m_TexCell[0]),
                                                  static_cast<uint32_t>(block.m_TexCell[1]),
                                                  block.m_AltAtlas != 0);
    // Unsigned wrap-around makes negative moves come out right: -1 becomes 0xFFFFFFFF, and adding
    // 10 gives 9.
    out.moveWord = TruncatedWord(block.m_Move[0]) + 10;
    return out;
}

bool CGameFiles::SaveLevelFile(const std::string& path, const LevelRecord& record) {
    // The blocks are reordered in a copy before writing, so the caller's record keeps its own
    // order.
    const std::vector<uint8_t> bytes = WriteLevel(ArrangeLevelForSave(record));
    return WriteLevelBytes(os::ResolvePath(path), bytes);
}
