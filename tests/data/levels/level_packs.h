#pragma once
// The generated level packs of the game folder (ZL_GAME_DIR) for the data tests: the pack
// folders that data/levels.ini names, their level files as the game's parser reads them, and
// the static rules that make a level playable.

#include <string>
#include <vector>

#include "field/level_record.h"

namespace zl_test {

inline constexpr int kPackCount = 4;

struct LevelPack {
    int number = 0;                   // 1..4
    std::string folder;               // as levels.ini names it, ending with '/'
    std::string path;                 // the folder inside the game folder
    std::vector<std::string> files;   // level_1.bbl, level_2.bbl, ... found in the folder
    std::vector<LevelRecord> levels;  // parsed, level 1 first; empty record when unreadable
};

// The four packs, read once.
const std::vector<LevelPack>& GeneratedPacks();

// A block that the level-complete test waits for (everything but styles 63, 164 and 237).
bool CountsTowardCompletion(const LevelBlock& block);
// The style code stands in the way of the ball for good: indestructible or generator.
bool IsBarrier(const LevelBlock& block);

// Every problem of a level that keeps it from being finished, one line each: no counting block,
// cells outside the level, styles no level may hold, counting blocks that can never fall to the
// play layer because a barrier stands below them, and counting blocks the ball cannot reach in
// the play plane (walled in by barriers, wherever in the level's depth those stand).
std::vector<std::string> PlayabilityProblems(const LevelRecord& level);

}  // namespace zl_test
