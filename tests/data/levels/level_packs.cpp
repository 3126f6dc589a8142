/*
 * Loads the level packs of the game folder once and judges each parsed level by geometry alone,
 * without running the game. GeneratedPacks turns the folders named in the ini file into lists of
 * files and records that share one index. PlayabilityProblems first enters the blocks into a grid
 * of cells, then floods the play plane from its bottom row, and last asks of each counting block
 * whether the flood touches it and whether a barrier lies under it. The later steps read the grid
 * unchecked, so they run only when the first found no problem.
 */
#include "data/levels/level_packs.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>

#include "field/block_style.h"
#include "platform/os/ini_file.h"

namespace zl_test {

namespace {

namespace fs = std::filesystem;

const char* const kFolderKeys[kPackCount] = {"main_levels_directory", "main_levels_directory_1",
                                             "main_levels_directory_2", "main_levels_directory_3"};

struct Extent {
    int columns, rows, layers;
};

// A cell is 12 by 6 by 6 units, hence half sizes are divided by 6, 3 and 3: a half size of (12, 3,
// 3) gives 2 columns, 1 row and 1 layer. The casts drop fractions.
Extent ExtentOf(const LevelBlock& b) {
    const math::Vec3 h = BlockStyleHalfSize(b.style);
    return {static_cast<int>(h[0] / 6.0f), static_cast<int>(h[1] / 3.0f),
            static_cast<int>(h[2] / 3.0f)};
}

std::string Where(std::size_t index, const LevelBlock& b) {
    return "block " + std::to_string(index) + " (style " + std::to_string(b.style) + " at " +
           std::to_string(b.column) + "," + std::to_string(b.row) + "," + std::to_string(b.layer) +
           ")";
}

}  // namespace

const std::vector<LevelPack>& GeneratedPacks() {
    // The lambda runs on the first call only; later calls return the same list, so references into
    // it stay valid between tests.
    static const std::vector<LevelPack> packs = [] {
        std::vector<LevelPack> result;
        const std::string ini = std::string(ZL_GAME_DIR) + "/data/levels.ini";
        for (int p = 0; p < kPackCount; ++p) {
            LevelPack pack;
            pack.number = p + 1;
            // File names are appended directly to the path built from this, so the folder has to
            // end with a separator.
            pack.folder = os::GetPrivateProfileString("general", kFolderKeys[p], "levels\\", ini);
            pack.path = std::string(ZL_GAME_DIR) + "/" + pack.folder;
            // With an error code, opening a missing folder yields an empty listing instead of an
            // exception, and the pack ends up without files.
            std::error_code ec;
            std::set<std::string> names;
            for (const fs::directory_entry& e : fs::directory_iterator(pack.path, ec))
                if (e.path().extension() == ".bbl") names.insert(e.path().filename().string());
            // Counting up from 1 gives numeric order, where the set would put level_10 before
            // level_2. With levels 1, 2 and 4 present, the count stops at 2 while the set holds 3
            // names, and the list is emptied below.
            for (std::size_t n = 1; names.count("level_" + std::to_string(n) + ".bbl") != 0; ++n)
                pack.files.push_back("level_" + std::to_string(n) + ".bbl");
            if (pack.files.size() != names.size()) pack.files.clear();  // a gap: reported by tests
            for (const std::string& file : pack.files) {
                const auto bytes = ReadLevelBytes(pack.path + file);
                // An unreadable or rejected file still adds an empty record, which keeps levels[i]
                // the record of files[i].
                const LevelParseResult parsed = bytes ? ParseLevel(*bytes) : LevelParseResult{};
                pack.levels.push_back(parsed.ok ? parsed.record : LevelRecord{});
            }
            result.push_back(std::move(pack));
        }
        return result;
    }();
    return packs;
}

bool CountsTowardCompletion(const LevelBlock& block) {
    return block.style != STYLE_INDESTRUCTIBLE && block.style != STYLE_GENERATOR &&
           block.style != STYLE_BOX;
}

bool IsBarrier(const LevelBlock& block) {
    return block.style == STYLE_INDESTRUCTIBLE || block.style == STYLE_GENERATOR;
}

std::vector<std::string> PlayabilityProblems(const LevelRecord& level) {
    std::vector<std::string> problems;
    const int columns = static_cast<int>(level.columns);
    const int rows = static_cast<int>(level.rows);
    const int layers = static_cast<int>(level.layers);

    // Cells: which block covers each cell, and the barriers in each column of depth.
    std::vector<int> owner(static_cast<std::size_t>(20 * 20 * 20), -1);
    // Column 3, row 2, layer 1 becomes (1 * 20 + 2) * 20 + 3 = 443. The grid has room for indices
    // 0 to 19 in each direction.
    auto cell = [](int c, int r, int l) { return static_cast<std::size_t>((l * 20 + r) * 20 + c); };
    std::vector<char> barrierColumn(static_cast<std::size_t>(20 * 20), 0);
    bool anyCounting = false;
    for (std::size_t i = 0; i < level.blocks.size(); ++i) {
        const LevelBlock& b = level.blocks[i];
        if (b.style > LevelRecord::kMaxStyle || b.style == STYLE_BOX) {
            problems.push_back(Where(i, b) + ": a style no level may hold");
            continue;
        }
        anyCounting = anyCounting || CountsTowardCompletion(b);
        const Extent e = ExtentOf(b);
        const int c0 = static_cast<int>(b.column), r0 = static_cast<int>(b.row),
                  l0 = static_cast<int>(b.layer);
        // Checked before any cell is written: a block 2 columns wide at column 9 of a 10-column
        // level would reach 11 and is left out of the grid.
        if (c0 + e.columns > columns || r0 + e.rows > rows || l0 + e.layers > layers) {
            problems.push_back(Where(i, b) + ": covers cells outside the level");
            continue;
        }
        for (int l = l0; l < l0 + e.layers; ++l)
            for (int r = r0; r < r0 + e.rows; ++r)
                for (int c = c0; c < c0 + e.columns; ++c) {
                    int& o = owner[cell(c, r, l)];
                    // One line is added per shared cell, and the later block then takes the cell
                    // over, so a third block there is reported against the second.
                    if (o >= 0)
                        problems.push_back(Where(i, b) + ": shares a cell with block " +
                                           std::to_string(o));
                    o = static_cast<int>(i);
                    if (IsBarrier(b)) barrierColumn[static_cast<std::size_t>(r * 20 + c)] = 1;
                }
    }
    if (!anyCounting) problems.push_back("no block counts toward finishing the level");
    // Past this point every block lies inside the level and each cell has at most one owner, which
    // the lookups below rely on.
    if (!problems.empty()) return problems;

    // The play plane: the ball comes from the machine's room below the rows and moves from cell
    // to cell wherever no barrier stands (a barrier of a higher layer falls into the plane once
    // what is under it is gone, so every barrier counts as part of the plane).
    std::vector<char> reached(static_cast<std::size_t>(20 * 20), 0);
    std::deque<std::pair<int, int>> open;
    // A cell is marked when it is queued, not when it is taken out, so it enters the queue at most
    // once and the loop ends.
    auto visit = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= columns || r >= rows) return;
        const std::size_t k = static_cast<std::size_t>(r * 20 + c);
        if (reached[k] || barrierColumn[k]) return;
        reached[k] = 1;
        open.emplace_back(c, r);
    };
    for (int c = 0; c < columns; ++c)
        visit(c, rows - 1);
    while (!open.empty()) {
        const auto [c, r] = open.front();
        open.pop_front();
        visit(c - 1, r);
        visit(c + 1, r);
        visit(c, r - 1);
        visit(c, r + 1);
    }

    for (std::size_t i = 0; i < level.blocks.size(); ++i) {
        const LevelBlock& b = level.blocks[i];
        if (!CountsTowardCompletion(b)) continue;
        const Extent e = ExtentOf(b);
        bool reachable = false;
        bool sealed = false;
        for (int r = static_cast<int>(b.row); r < static_cast<int>(b.row) + e.rows; ++r)
            for (int c = static_cast<int>(b.column); c < static_cast<int>(b.column) + e.columns;
                 ++c) {
                // One reached cell is enough for the whole block, whereas one barrier under any of
                // its cells seals it.
                reachable = reachable || reached[static_cast<std::size_t>(r * 20 + c)];
                // Seen from the camera, a barrier between the block and the play layer keeps it
                // from ever falling into the plane.
                for (int l = 0; l < static_cast<int>(b.layer); ++l) {
                    const int o = owner[cell(c, r, l)];
                    if (o >= 0 && IsBarrier(level.blocks[static_cast<std::size_t>(o)]))
                        sealed = true;
                }
            }
        if (sealed) problems.push_back(Where(i, b) + ": a barrier below it keeps it from falling");
        if (!reachable) problems.push_back(Where(i, b) + ": walled in, the ball cannot reach it");
    }
    return problems;
}

}  // namespace zl_test
