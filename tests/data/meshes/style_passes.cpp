/*
 * Builds a throwaway level file, runs it through the game's loader and copies what the loader left
 * in the global block field. Data goes from a LevelRecord to bytes on disk, through g_GameFiles
 * into g_GameBlockField, and from there into plain StylePasses values that outlive the field.
 * Because that field is global, it is released before returning from a load, whether or not the
 * load worked.
 */
#include "data/meshes/style_passes.h"

#include <unistd.h>

#include <filesystem>

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "field/level_record.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "support/level_load_objects.h"

namespace meshtest {

namespace {}  // namespace

std::optional<std::vector<StylePasses>> LoadStylePasses(std::string& error) {
    // Blocks may overlap in a level file; all of them start in the first cell, which leaves room
    // for the largest box (3 x 4 x 4 cells) in the 20 x 20 x 20 grid.
    LevelRecord record;
    record.columns = record.rows = record.layers = LevelRecord::kMaxSize;
    for (uint16_t style = 0; style < kBlockStyleCount; ++style) {
        LevelBlock block;
        block.style = style;
        record.blocks.push_back(block);
    }
    // The process id keeps test programs running side by side out of each other's folder.
    const std::filesystem::path folder = std::filesystem::path(ZL_TEST_OUTPUT_DIR) /
                                         ("mesh-style-passes-" + std::to_string(::getpid()));
    // Errors are dropped here because a folder that could not be made shows up as a failed write
    // just below.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    if (!WriteLevelBytes((folder / "level_1.bbl").string(), WriteLevel(record))) {
        error = "cannot write " + (folder / "level_1.bbl").string();
        return std::nullopt;
    }

    std::optional<std::vector<StylePasses>> result;
    {
        testsupport::LevelLoadObjects objects;
        if (g_GameFiles.LoadLevel(folder.string() + "/", 0) !=
            CGameFiles::LevelLoadResult::Loaded) {
            error = "the level of every style does not load";
        } else {
            std::vector<StylePasses> styles;
            for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
                const CBlock& block = *node->element;
                styles.push_back({block.m_Style, block.m_Kind, block.m_Passes});
            }
            // A count that differs from the number of styles means blocks were lost or added, so
            // no partial table is returned.
            if (styles.size() != static_cast<std::size_t>(kBlockStyleCount)) {
                error = "the level loaded " + std::to_string(styles.size()) + " blocks";
            } else {
                result = std::move(styles);
            }
        }
        // Runs while objects is still alive, and after the values were copied out of the blocks.
        g_GameBlockField.Release();
    }
    std::filesystem::remove_all(folder, ignored);
    return result;
}

}  // namespace meshtest
