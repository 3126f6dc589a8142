/*
 * Turns a stream of 32-bit words into ten names and score texts, and back again. Read fills the
 * table with defaults, walks the words with the markers -1 and -2 switching between name and
 * score, and remembers the first entry the new score beats. The lower entries are moved down only
 * after the walk, so the file's entries keep their positions while they are read. Encode writes
 * the same word order, and its cap keeps a score from looking like a marker.
 */
#include "menus/high_scores.h"

#include <algorithm>

#include "platform/os/ini_file.h"

namespace {
// Lowest byte first, whatever the machine's byte order: -2 goes out as FE FF FF FF.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

void HighScoreTable::Read(const std::optional<std::vector<uint8_t>>& file, uint32_t newScore,
                          const std::string& defaultName) {
    newScore = std::min(newScore, kMaxScore);
    newEntry = -1;
    // Entries the file does not reach keep these defaults.
    names.fill(defaultName);
    scores.fill("0");
    if (!file) {
        if (newScore != 0) {
            names[0].clear();
            scores[0] = std::to_string(newScore);
            newEntry = 0;
        }
        return;
    }
    const std::vector<uint8_t>& bytes = *file;
    int entry = -1;
    bool readingName = true;
    bool mayInsert = true;
    // One to three bytes left over at the end do not form a word and are ignored.
    for (std::size_t pos = 0; pos + 4 <= bytes.size(); pos += 4) {
        const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(bytes[pos]) |
                                                   static_cast<uint32_t>(bytes[pos + 1]) << 8 |
                                                   static_cast<uint32_t>(bytes[pos + 2]) << 16 |
                                                   static_cast<uint32_t>(bytes[pos + 3]) << 24);
        if (value == -1) {
            ++entry;
            if (entry >= kHighScoreEntries) break;  // entries beyond the tenth are ignored
            names[static_cast<std::size_t>(entry)].clear();
            readingName = true;
        } else if (entry < 0) {
            continue;  // nothing before the first entry marker counts
        } else if (value == -2) {
            scores[static_cast<std::size_t>(entry)].clear();
            readingName = false;
        } else if (readingName) {
            std::string& name = names[static_cast<std::size_t>(entry)];
            // Characters past the limit are dropped, but their words are still consumed, so the
            // walk stays in step up to the next marker.
            if (name.size() < kHighScoreNameChars) name.push_back(static_cast<char>(value & 0xFF));
        } else {
            scores[static_cast<std::size_t>(entry)] = std::to_string(value);
            // Strictly greater, and only the first match counts: a tie ranks behind the older
            // score. With 500, 300, 100 in the file, a new 300 takes the place of the 100.
            if (newScore != 0 && mayInsert && newScore > static_cast<uint32_t>(value)) {
                newEntry = entry;
                mayInsert = false;
            }
        }
    }
    if (newScore != 0 && newEntry >= 0) {
        // Runs from the bottom up so that no entry is overwritten before it is copied; the last
        // one falls off the table.
        for (int i = kHighScoreEntries - 1; i > newEntry; --i) {
            names[static_cast<std::size_t>(i)] = names[static_cast<std::size_t>(i - 1)];
            scores[static_cast<std::size_t>(i)] = scores[static_cast<std::size_t>(i - 1)];
        }
        names[static_cast<std::size_t>(newEntry)].clear();
        scores[static_cast<std::size_t>(newEntry)] = std::to_string(newScore);
    }
}

std::vector<uint8_t> HighScoreTable::Encode() const {
    std::vector<uint8_t> out;
    for (int i = 0; i < kHighScoreEntries; ++i) {
        PutInt(out, -1);
        // The unsigned type matters: a name byte of 0xFF must go out as 255, since as a signed
        // char it would become -1, the entry marker.
        for (unsigned char c : names[static_cast<std::size_t>(i)])
            PutInt(out, c);
        PutInt(out, -2);
        // The score text read as the profile reader reads numbers: its leading digits.
        const uint32_t score = os::ParseProfileInt(scores[static_cast<std::size_t>(i)]);
        PutInt(out, static_cast<int32_t>(std::min(score, kMaxScore)));
    }
    return out;
}
