#pragma once
// The table of the ten best scores and its file "HighScores.dat": little-endian 32-bit integers,
// for each entry from the best: -1, one integer per name byte, -2, the score.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr int kHighScoreEntries = 10;
inline constexpr std::size_t kHighScoreNameChars = 99;
// The largest score the table keeps: 4294967294 and 4294967295 are its marker words -2 and -1.
inline constexpr uint32_t kMaxScore = 4294967293u;

struct HighScoreTable {
    int newEntry = 0;  // the entry the last read inserted, -1 for none
    std::array<std::string, kHighScoreEntries> names;
    std::array<std::string, kHighScoreEntries> scores;  // decimal text

    // Fills the table from the file's bytes (nullopt: no file), inserting `newScore` (0: none)
    // where it earns a place; the inserted entry's name is left empty for the caller. Scores
    // above kMaxScore are taken as kMaxScore, here and when the table is encoded.
    void Read(const std::optional<std::vector<uint8_t>>& file, uint32_t newScore,
              const std::string& defaultName);
    std::vector<uint8_t> Encode() const;
};
