// Fuzz target of the high-score table. The input is a score to insert (its first four bytes) and
// a table file (the rest). Any file gives ten entries with names inside their limit; a score
// that earns a place is there with an empty name; and the table written back reads
// again as the same table, so saving after a read never loses or shifts an entry.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_check.h"
#include "menus/high_scores.h"
#include "platform/os/ini_file.h"

namespace {

const std::string kDefaultName = "Nobody";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const uint32_t newScore = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 |
                              static_cast<uint32_t>(data[3]) << 24;
    // An input of the score alone stands for a missing file.
    std::optional<std::vector<uint8_t>> file;
    if (size > 4) file.emplace(data + 4, data + size);

    HighScoreTable table;
    table.Read(file, newScore, kDefaultName);
    Check(table.newEntry >= -1 && table.newEntry < kHighScoreEntries);
    if (newScore == 0) Check(table.newEntry == -1);
    for (const std::string& name : table.names)
        Check(name.size() <= kHighScoreNameChars || name == kDefaultName);
    if (table.newEntry >= 0) {
        const auto entry = static_cast<std::size_t>(table.newEntry);
        Check(table.names[entry].empty());
        // The score stored may be held below the table's marker words, never raised.
        Check(os::ParseProfileInt(table.scores[entry]) <= newScore);
    }

    HighScoreTable again;
    again.Read(table.Encode(), 0, kDefaultName);
    Check(again.newEntry == -1);
    for (std::size_t i = 0; i < kHighScoreEntries; ++i) {
        Check(again.names[i] == table.names[i]);
        Check(os::ParseProfileInt(again.scores[i]) == os::ParseProfileInt(table.scores[i]));
    }
    return 0;
}
