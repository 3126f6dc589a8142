/*
 * Checks the bytes of the settings file and the high-score table in memory, by encoding records,
 * changing or cutting the bytes, and decoding them again. The current and the older settings
 * layouts are decoded into the same SettingsRecord, so several tests expect the same answers from
 * both. The high-score tests build their input with TableFile, which encodes a full table and cuts
 * it after the wanted entries, and pass it to Read together with a new score. Each test makes its
 * own records and tables, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>

#include "menus/high_scores.h"
#include "menus/settings_file.h"
#include "platform/os/ini_file.h"

namespace {

// Zeroing the array first leaves no tail of a longer name, and copying at most size - 1 characters
// keeps the last byte zero, so the name is always terminated.
void SetName(CProfile& p, const char* name) {
    p.name.fill(0);
    std::strncpy(p.name.data(), name, p.name.size() - 1);
}

// Neighbouring fields mostly get different values, so that two fields swapped in the layout would
// show up.
TEST(SettingsFile, RoundTripKeepsEveryField) {
    SettingsRecord s;
    s.windowed = true;
    s.modeIndex = 7;
    s.want32Bit = false;
    s.keySlider = 100;
    s.mouseSlider = 0;
    s.musicVolume = 0;
    s.soundVolume = 100;
    s.currentProfile = -1;
    SetName(s.profiles[0], "TwelveLetter");
    // The reset has to come before the progress values below, which it would overwrite. The name
    // is set earlier and still reads back, so the reset must leave names alone.
    s.profiles[0].ResetProgress();
    s.profiles[0].currentLevel = {3, 4, 5, 6};
    s.profiles[0].bestLevel = {7, 8, 9, 10};
    s.profiles[0].packFinished = {1, 0, 1, 0};
    s.profiles[0].savedLevel = 12;
    s.profiles[0].savedPack = 2;
    s.profiles[0].savedScore = 123456;
    s.profiles[0].savedLives = 4;
    s.profiles[0].savedSuperCharge = 3;
    SetName(s.profiles[2], "\xC8\xE3\xF0\xEE\xEA");  // Cyrillic bytes
    // Record 1 stays unused between two used ones. The expected lastProfile of 2 therefore shows
    // that decoding looks for the last used record and does not count them, which would give 1.
    s.profiles[2].ResetProgress();

    const auto bytes = EncodeSettings(s);
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    // Byte 7 of the header holds the current profile.
    EXPECT_EQ(bytes[7], 255) << "-1 is stored as its low byte";

    SettingsRecord back;
    DecodeSettings(bytes, back);
    EXPECT_TRUE(back.windowed);
    EXPECT_EQ(back.modeIndex, 7);
    EXPECT_FALSE(back.want32Bit);
    EXPECT_EQ(back.keySlider, 100);
    EXPECT_EQ(back.musicVolume, 0);
    EXPECT_EQ(back.soundVolume, 100);
    EXPECT_EQ(back.currentProfile, -1) << "255 names no record in use: no profile";
    EXPECT_STREQ(back.profiles[0].name.data(), "TwelveLetter");
    EXPECT_EQ(back.profiles[0].currentLevel, s.profiles[0].currentLevel);
    EXPECT_EQ(back.profiles[0].bestLevel, s.profiles[0].bestLevel);
    EXPECT_EQ(back.profiles[0].packFinished, s.profiles[0].packFinished);
    EXPECT_EQ(back.profiles[0].savedScore, 123456);
    EXPECT_EQ(back.profiles[0].savedSuperCharge, 3);
    EXPECT_STREQ(back.profiles[2].name.data(), s.profiles[2].name.data());
    EXPECT_EQ(back.lastProfile, 2) << "the last record with a current level";
}

// Each case puts one value into an otherwise fresh record, encodes and decodes it, and compares
// what comes out with the clamped value.
TEST(SettingsFile, EveryValueIsClampedIntoTheRangeTheGameComputesWith) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The set and get callbacks let one loop reach fields of different kinds, single numbers as
    // well as elements of arrays.
    struct Case {
        const char* field;
        std::function<void(CProfile&, int32_t)> set;
        std::function<int32_t(const CProfile&)> get;
        int32_t stored;
        int32_t read;
    };
    const auto savedLevel = [](CProfile& p, int32_t v) { p.savedLevel = v; };
    const auto getSavedLevel = [](const CProfile& p) { return p.savedLevel; };
    // The array fields are tested on an element other than the first, so a clamp that covered only
    // element 0 would fail.
    const auto current = [](CProfile& p, int32_t v) { p.currentLevel[3] = v; };
    const auto getCurrent = [](const CProfile& p) { return p.currentLevel[3]; };
    const auto best = [](CProfile& p, int32_t v) { p.bestLevel[1] = v; };
    const auto getBest = [](const CProfile& p) { return p.bestLevel[1]; };
    const auto score = [](CProfile& p, int32_t v) { p.savedScore = v; };
    const auto getScore = [](const CProfile& p) { return p.savedScore; };
    const auto pack = [](CProfile& p, int32_t v) { p.savedPack = v; };
    const auto getPack = [](const CProfile& p) { return p.savedPack; };
    const auto lives = [](CProfile& p, int32_t v) { p.savedLives = v; };
    const auto getLives = [](const CProfile& p) { return p.savedLives; };
    const auto finished = [](CProfile& p, int32_t v) { p.packFinished[2] = v; };
    const auto getFinished = [](const CProfile& p) { return p.packFinished[2]; };
    const auto charge = [](CProfile& p, int32_t v) { p.savedSuperCharge = v; };
    const auto getCharge = [](const CProfile& p) { return p.savedSuperCharge; };
    // The limits are 0 to 255 for saved level and lives, 0 to 3 for pack and super-charge. A
    // current level of 0 is kept, but a negative one becomes 1. Any finished value other than 0
    // becomes 1, negative ones included. Scores are compared as unsigned numbers: -1 is
    // 4294967295, above the highest allowed 4294967293, which reads as -3 in a signed field.
    const Case cases[] = {
        {"saved level", savedLevel, getSavedLevel, kMin, 0},
        {"saved level", savedLevel, getSavedLevel, kMax, 255},
        {"saved level", savedLevel, getSavedLevel, 42, 42},
        {"current level", current, getCurrent, kMin, 1},
        {"current level", current, getCurrent, 0, 0},
        {"best level", best, getBest, kMax, 255},
        {"best level", best, getBest, -7, 1},
        {"score -1 (marker word)", score, getScore, -1, -3},
        {"score -2 (marker word)", score, getScore, -2, -3},
        {"score 4294967293", score, getScore, -3, -3},
        {"score", score, getScore, 123456, 123456},
        {"pack", pack, getPack, kMin, 0},
        {"pack", pack, getPack, 9, 3},
        {"lives", lives, getLives, kMax, 255},
        {"lives", lives, getLives, -1, 0},
        {"finished", finished, getFinished, kMin, 1},
        {"finished", finished, getFinished, 0, 0},
        {"finished", finished, getFinished, 77, 1},
        {"super-charge", charge, getCharge, kMin, 0},
        {"super-charge", charge, getCharge, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.stored);
        SettingsRecord s;
        s.profiles[0].ResetProgress();
        c.set(s.profiles[0], c.stored);
        SettingsRecord back;
        DecodeSettings(EncodeSettings(s), back);
        EXPECT_EQ(c.get(back.profiles[0]), c.read);
        // Clamping must not turn a used record into an unused one, whatever field was extreme.
        EXPECT_EQ(back.lastProfile, 0) << "a record in use stays in use";
    }
    // The header's percentages.
    std::vector<uint8_t> bytes = EncodeSettings(SettingsRecord{});
    // Bytes 3 to 6 hold the two sliders and the two volumes, one byte each. 250 fits a byte but is
    // no percentage, so each must read as 100.
    for (std::size_t i = 3; i <= 6; ++i)
        bytes[i] = 250;
    SettingsRecord back;
    DecodeSettings(bytes, back);
    EXPECT_EQ(back.keySlider, 100);
    EXPECT_EQ(back.mouseSlider, 100);
    EXPECT_EQ(back.musicVolume, 100);
    EXPECT_EQ(back.soundVolume, 100);
}

// A stored index counts only if that record is in use. With two records, 1 is accepted and 2, just
// past them, gives -1; with none, even 0 gives -1.
TEST(SettingsFile, TheCurrentProfileMustNameARecordInUse) {
    struct Case {
        int records;
        uint8_t stored;
        int read;
    } cases[] = {{0, 255, -1}, {0, 0, -1}, {2, 255, -1}, {2, 2, -1}, {2, 1, 1}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " " << int{c.stored});
        SettingsRecord s;
        for (int r = 0; r < c.records; ++r)
            s.profiles[static_cast<std::size_t>(r)].ResetProgress();
        auto bytes = EncodeSettings(s);
        // The byte is patched after encoding, so the test can store an index whatever the encoder
        // would have written.
        bytes[7] = c.stored;
        SettingsRecord back;
        DecodeSettings(bytes, back);
        EXPECT_EQ(back.currentProfile, c.read);
        std::vector<uint8_t> old(kOldSettingsFileSize, 0);
        old[7] = c.stored;
        // In the older layout an 8-byte header is followed by 64-byte records with the current
        // level of pack 1 at offset 24, so for record 1 this is byte 96. Setting the low byte of
        // the little-endian number is enough to put the record in use.
        for (int r = 0; r < c.records; ++r)
            old[8 + 64 * static_cast<std::size_t>(r) + 24] = 1;  // current level of pack 1
        SettingsRecord oldBack;
        DecodeOldSettings(old, oldBack);
        EXPECT_EQ(oldBack.currentProfile, c.read) << "the older layout";
    }
}

TEST(SettingsFile, ShortFileGivesZerosForWhatItLacks) {
    SettingsRecord s;
    s.profiles[0].ResetProgress();
    auto bytes = EncodeSettings(s);
    // Leaves 28 bytes: the whole header and the first 20 bytes of record 0.
    bytes.resize(8 + 20);  // cut inside the first record
    SettingsRecord back;
    // The nines are there to be overwritten. If decoding merely skipped what the file lacks, they
    // would survive and the test would fail.
    back.profiles[0].bestLevel = {9, 9, 9, 9};
    DecodeSettings(bytes, back);
    EXPECT_EQ(back.profiles[0].bestLevel[0], 0);
    EXPECT_EQ(back.profiles[0].currentLevel[0], 0);
    // With its current levels read as zero, the cut record no longer counts as in use.
    EXPECT_EQ(back.lastProfile, -1);
}

// The older layout knows only the first two packs. A used record gets current and best level 1 for
// the others, while an unused record must stay all zero, or it would look used.
TEST(SettingsFile, OldLayoutOpensTheNewPacksAtLevelOne) {
    std::vector<uint8_t> bytes(kOldSettingsFileSize, 0);
    bytes[5] = 50;
    // Writes a 32-bit number with its lowest byte first, as the file stores it.
    const auto put = [&](std::size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    for (int r = 0; r < 2; ++r) {
        // Record 1 starts at byte 72, so its current level is at 96 and its name at 116. The
        // values differ by r, which would reveal a wrong record size.
        const std::size_t rec = 8 + 64 * static_cast<std::size_t>(r);
        put(rec + 24, 5 + r);  // current level pack 1
        put(rec + 28, 6 + r);  // best level pack 1
        put(rec + 20, 1);      // pack 2 finished
        bytes[rec + 44] = static_cast<uint8_t>('A' + r);
    }
    SettingsRecord s;
    DecodeOldSettings(bytes, s);
    EXPECT_EQ(s.musicVolume, 50);
    EXPECT_EQ(s.lastProfile, 1);
    for (int r = 0; r < 2; ++r) {
        const CProfile& p = s.profiles[static_cast<std::size_t>(r)];
        EXPECT_EQ(p.currentLevel[0], 5 + r);
        EXPECT_EQ(p.bestLevel[0], 6 + r);
        EXPECT_EQ(p.packFinished[1], 1);
        EXPECT_EQ(p.currentLevel[2], 1);
        EXPECT_EQ(p.bestLevel[3], 1);
        EXPECT_EQ(p.packFinished[3], 0);
        EXPECT_EQ(p.name[0], 'A' + r);
    }
    EXPECT_EQ(s.profiles[2].currentLevel[2], 0) << "records not in use stay empty";
}

// Makes the bytes of a table file that ends after the given entries, of which there can be at most
// ten. The rest of the encoded table is cut off, so Read sees a file with fewer entries than a
// full one.
std::vector<uint8_t> TableFile(const std::vector<std::pair<std::string, int32_t>>& entries) {
    HighScoreTable t;
    // Reading no file with score 0 fills all ten entries with defaults, which Encode can then
    // write.
    t.Read(std::nullopt, 0, "-");
    auto bytes = std::vector<uint8_t>{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        t.names[i] = entries[i].first;
        t.scores[i] = std::to_string(entries[i].second);
    }
    bytes = t.Encode();
    // Cut the file after the given entries.
    std::size_t ints = 0;
    // An entry takes one 32-bit integer per character of its name and three more. {"A", 500} and
    // {"B", 400} come to 8 integers, or 32 bytes.
    for (const auto& e : entries)
        ints += e.first.size() + 3;
    bytes.resize(ints * 4);
    return bytes;
}

// Without a file the score takes the first place with an empty name for the player to fill in, and
// the other nine entries get the default name and a zero.
TEST(HighScores, FirstRunPutsTheScoreFirst) {
    HighScoreTable t;
    t.Read(std::nullopt, 1500, "Player");
    EXPECT_EQ(t.newEntry, 0);
    EXPECT_EQ(t.names[0], "");
    EXPECT_EQ(t.scores[0], "1500");
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(t.names[static_cast<std::size_t>(i)], "Player");
        EXPECT_EQ(t.scores[static_cast<std::size_t>(i)], "0");
    }
}

// The table holds 1200, 1100 and so on down to 300. A score equal to the lowest is not taken, 301
// takes the last place, and 1100 lands at index 2, behind the older entry with the same score.
TEST(HighScores, InsertionTable) {
    std::vector<std::pair<std::string, int32_t>> full;
    for (int i = 0; i < 10; ++i)
        full.push_back({"P" + std::to_string(i), 1200 - 100 * i});  // lowest 300
    struct Case {
        uint32_t score;
        int newEntry;
    } cases[] = {{300, -1}, {301, 9}, {5000, 0}, {1150, 1}, {1100, 2}, {0, -1}};
    for (const Case& c : cases) {
        HighScoreTable t;
        t.Read(TableFile(full), c.score, "-");
        EXPECT_EQ(t.newEntry, c.newEntry) << c.score;
        if (c.newEntry >= 0) {
            EXPECT_EQ(t.scores[static_cast<std::size_t>(c.newEntry)], std::to_string(c.score));
            EXPECT_EQ(t.names[static_cast<std::size_t>(c.newEntry)], "");
            // An insertion pushes P9 out and moves P8 to the last place, unless the new entry
            // itself stands there.
            EXPECT_EQ(t.names[9], c.newEntry == 9 ? "" : "P8") << "the old tenth is dropped";
        }
    }
}

// The two highest unsigned values are the marker words, so a score is held at 4294967293. The case
// 2147483648 must rank above 500 although it would be negative as a signed number.
TEST(HighScores, ScoresStayBelowTheMarkerWords) {
    struct Case {
        uint32_t score;
        const char* kept;
    } cases[] = {{4294967295u, "4294967293"},
                 {4294967294u, "4294967293"},
                 {4294967293u, "4294967293"},
                 {2147483648u, "2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        HighScoreTable t;
        t.Read(TableFile({{"A", 500}, {"B", 400}}), c.score, "-");
        ASSERT_EQ(t.newEntry, 0);
        t.names[0] = "Max";
        HighScoreTable back;
        back.Read(t.Encode(), 0, "-");
        EXPECT_EQ(back.names,
                  (std::array<std::string, 10>{"Max", "A", "B", "-", "-", "-", "-", "-", "-", "-"}))
            << "no entry is lost to a marker word";
        // The text read back may be the signed form, such as "-3" for 4294967293, so both texts
        // are parsed and compared as numbers.
        EXPECT_EQ(static_cast<uint32_t>(os::ParseProfileInt(back.scores[0])),
                  os::ParseProfileInt(c.kept));
        EXPECT_EQ(back.scores[1], "500");
    }
    // A score text that reads as a marker word is written below it.
    HighScoreTable t;
    t.Read(std::nullopt, 0, "-");
    t.scores[0] = "4294967295";
    HighScoreTable back;
    back.Read(t.Encode(), 0, "-");
    EXPECT_EQ(back.scores[0], "-3");
    // The entry after the capped score still reads whole, so the score was not taken for a marker.
    EXPECT_EQ(back.names[1], "-");
}

// The empty places are shown with a zero, yet 100 does not take one of them: it is lower than both
// entries of the file, and the fillers do not count as scores to beat.
TEST(HighScores, FewerEntriesThanTenDoNotTakeALowerScore) {
    HighScoreTable t;
    t.Read(TableFile({{"A", 500}, {"B", 400}}), 100, "-");
    EXPECT_EQ(t.newEntry, -1);
    EXPECT_EQ(t.scores[2], "0");
    EXPECT_EQ(t.names[2], "-");
}

// Widened as signed characters, 0xFF and 0xFE would become -1 and -2, the marker words, and would
// break the name apart.
TEST(HighScores, HighBytesInNamesSurviveARoundTrip) {
    HighScoreTable t;
    t.Read(std::nullopt, 0, "-");
    t.names[0] = "\xC0\xFE\xFF";
    t.scores[0] = "77";
    HighScoreTable back;
    back.Read(t.Encode(), 0, "-");
    EXPECT_EQ(back.names[0], "\xC0\xFE\xFF");
    EXPECT_EQ(back.scores[0], "77");
    // Twelve name characters and three integers for each of ten entries make 42 integers, or 168
    // bytes.
    EXPECT_EQ(t.Encode().size(), 4u * (3 + 9 * 1 + 30));
}

TEST(HighScores, JunkBeforeTheFirstEntryAndTrailingBytesAreIgnored) {
    // With the 16 bytes of the entry and the odd byte at the end this makes 21 bytes, which is not
    // a whole number of integers.
    std::vector<uint8_t> bytes = {5, 0, 0, 0};  // an integer before any entry marker
    const auto table = TableFile({{"Z", 42}});
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.push_back(1);  // a trailing partial integer
    HighScoreTable t;
    t.Read(bytes, 0, "-");
    EXPECT_EQ(t.names[0], "Z");
    EXPECT_EQ(t.scores[0], "42");
}

}  // namespace
