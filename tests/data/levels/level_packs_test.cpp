// The generated level packs: every level loads with the game's reader, can be finished, and the
// packs together show every special block and every bonus; the preview sheets show exactly the
// levels present, where the menu cuts them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/levels/level_packs.h"
#include "datagen/datagen.h"
#include "datagen/levels/preview.h"
#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "platform/os/message_box.h"
#include "support/level_load_objects.h"
#include "support/os_support.h"

namespace {

using zl_test::GeneratedPacks;
using zl_test::LevelPack;

// The objects the game's level reader fills.
class GameLevelReader : public ::testing::Test {
protected:
    testsupport::LevelLoadObjects m_Objects;
    std::vector<std::string> m_Boxes;
    // Declared after m_Boxes so that it is destroyed first: its handler writes into that vector
    // for as long as the sink exists.
    testsupport::ScopedMessageBoxSink m_Sink{
        [this](const os::MessageBoxCall& call) { m_Boxes.push_back(call.text); }};
};

int CountBlocks(const CBlockField& field) {
    int n = 0;
    for (auto* node = field.m_Blocks.head; node != nullptr; node = node->next)
        ++n;
    return n;
}

// Level numbers passed to the reader start at 0, so the file count itself is the first number with
// no level behind it. The test loads each existing index, then asks for that one and expects
// NoSuchLevel.
TEST_F(GameLevelReader, LoadsEveryLevelOfEveryPackAndStopsAfterTheLast) {
    for (const LevelPack& pack : GeneratedPacks()) {
        SCOPED_TRACE("pack " + std::to_string(pack.number));
        ASSERT_FALSE(pack.files.empty()) << pack.path << " holds no level_1.bbl .. level_N.bbl";
        for (std::size_t i = 0; i < pack.files.size(); ++i) {
            SCOPED_TRACE(pack.files[i]);
            // Emptying the field first makes the block count below belong to this level alone.
            g_GameBlockField.Clear();
            ASSERT_EQ(g_GameFiles.LoadLevel(pack.path, static_cast<int>(i)),
                      CGameFiles::LevelLoadResult::Loaded);
            // Compares the field the game filled with the record parsed separately from the same
            // file, so a block dropped or added by either path shows up.
            EXPECT_EQ(CountBlocks(g_GameBlockField),
                      static_cast<int>(pack.levels[i].blocks.size()));
            EXPECT_EQ(g_Editor.m_Columns, static_cast<int>(pack.levels[i].columns));
            // Fails only if the reader calls a level the last while more files follow. In a pack
            // of 30, indices 0 to 28 must not be last; index 29 may answer either way, and index
            // 30 is checked after the loop.
            EXPECT_FALSE(g_GameFiles.IsLastLevel(pack.path, static_cast<int>(i)) &&
                         i + 1 < pack.files.size());
        }
        EXPECT_TRUE(g_GameFiles.IsLastLevel(pack.path, static_cast<int>(pack.files.size())));
        g_GameBlockField.Clear();
        EXPECT_EQ(g_GameFiles.LoadLevel(pack.path, static_cast<int>(pack.files.size())),
                  CGameFiles::LevelLoadResult::NoSuchLevel);
    }
    // The streamed front() is evaluated only when the expectation fails, which means the vector
    // has an element.
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
}

TEST(LevelPacks, FoldersAreTheFourPackFoldersWithEnoughLevels) {
    const auto& packs = GeneratedPacks();
    ASSERT_EQ(packs.size(), 4u);
    for (const LevelPack& pack : packs) {
        SCOPED_TRACE("pack " + std::to_string(pack.number));
        EXPECT_EQ(pack.folder, "LevelPack_" + std::to_string(pack.number) + "/");
        // A pack with a gap in its numbering arrives here with no files at all, so it fails this
        // minimum instead of passing with a shortened list.
        EXPECT_GE(pack.files.size(), pack.number == 1 ? 30u : 10u);
        EXPECT_LE(pack.files.size(), 100u);  // the level pages offer 1 to 100
    }
}

TEST(LevelPacks, EveryLevelCanBeFinished) {
    for (const LevelPack& pack : GeneratedPacks()) {
        for (std::size_t i = 0; i < pack.levels.size(); ++i) {
            SCOPED_TRACE(pack.folder + pack.files[i]);
            const LevelRecord& level = pack.levels[i];
            // Unreadable files were stored as empty records, so this catches them as well as
            // levels without blocks. Being an ASSERT, it ends the whole test at the first such
            // level.
            ASSERT_FALSE(level.blocks.empty()) << "unreadable or empty";
            for (const std::string& problem : zl_test::PlayabilityProblems(level))
                ADD_FAILURE() << problem;

            // Each comparison adds 0 or 1, so these are plain tallies over the level's blocks.
            int moving = 0, droppers = 0, switches = 0;
            for (const LevelBlock& b : level.blocks) {
                moving += b.Move() != 0;
                droppers += b.style == STYLE_DROPPER;
                switches += b.style == STYLE_SWITCH_LEFT || b.style == STYLE_SWITCH_RIGHT;
                EXPECT_LE(b.bonusField, LevelRecord::kMaxBonusField);
            }
            // The update handles at most 200 of each per step; the editor at most 1500 blocks.
            EXPECT_LE(moving, 200);
            EXPECT_LE(droppers, 200);
            EXPECT_LE(switches, 200);
            EXPECT_LE(level.blocks.size(), 1500u);
        }
    }
}

TEST(LevelPacks, FirstLevelsOfThePackStartGently) {
    // Levels 1 to 3 of pack 1: only blocks of one or two hits, nothing that fights back.
    const LevelPack& first = GeneratedPacks().at(0);
    // Guards the fixed indices 0 to 2 used in the loop below.
    ASSERT_GE(first.levels.size(), 3u);
    const std::set<int> gentle = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 29, 74};
    // Besides having a listed style, a block must stand still and be visible, which means the top
    // byte of its colour is not zero.
    for (std::size_t i = 0; i < 3; ++i)
        for (const LevelBlock& b : first.levels[i].blocks)
            EXPECT_TRUE(gentle.count(b.style) != 0 && b.Move() == 0 && (b.colour >> 24) != 0)
                << first.files[i] << ": style " << b.style;
}

TEST(LevelPacks, TogetherShowEverySpecialBlockAndEveryBonus) {
    // A name for the failure message and a test on one block. The level is passed too because
    // falling layers depend on its depth. The lambdas capture nothing, which is what lets them
    // convert to plain function pointers.
    struct Feature {
        const char* name;
        bool (*has)(const LevelBlock&, const LevelRecord&);
    };
    const Feature features[] = {
        {"explosive",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == 61 || b.style == 62; }},
        {"indestructible",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == STYLE_INDESTRUCTIBLE; }},
        {"pusher",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == 80 || b.style == 81; }},
        {"dropper",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == STYLE_DROPPER; }},
        {"switch",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == 83 || b.style == 84; }},
        {"emitter",
         [](const LevelBlock& b, const LevelRecord&) { return IsEmitterStyle(b.style); }},
        {"generator",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == STYLE_GENERATOR; }},
        {"spinner", [](const LevelBlock& b, const LevelRecord&) { return b.style == 14; }},
        {"wobbler",
         [](const LevelBlock& b, const LevelRecord&) { return b.style == STYLE_WOBBLER; }},
        {"hidden", [](const LevelBlock& b,
                      const LevelRecord&) { return b.style != 63 && (b.colour >> 24) == 0; }},
        {"see-through",
         [](const LevelBlock& b, const LevelRecord&) {
             // Comparing the whole colour word works because the top byte weighs most: 0x7880FF00
             // counts as see-through and 0xFF112233 does not. A top byte of zero is left to the
             // hidden feature.
             return (b.colour >> 24) != 0 && b.colour < 0x88FFFFFFu;
         }},
        {"moving",
         [](const LevelBlock& b, const LevelRecord&) { return b.Move() == -1 || b.Move() == 1; }},
        // Several layers that fall: counting blocks at least two layers above the play layer.
        {"falling layers",
         [](const LevelBlock& b, const LevelRecord& l) {
             return l.layers >= 3 && b.layer >= 2 && zl_test::CountsTowardCompletion(b);
         }},
    };
    // Both sets gather over all packs, so one appearance in any level satisfies a feature or a
    // bonus.
    std::set<std::string> seen;
    std::set<int> bonuses;
    for (const LevelPack& pack : GeneratedPacks())
        for (const LevelRecord& level : pack.levels)
            for (const LevelBlock& b : level.blocks) {
                for (const Feature& f : features)
                    if (f.has(b, level)) seen.insert(f.name);
                // A negative kind is left out of the set; the check below wants each of the kinds
                // 0 to 28.
                if (b.BonusKind() >= 0) bonuses.insert(b.BonusKind());
            }
    for (const Feature& f : features)
        EXPECT_TRUE(seen.count(f.name) != 0) << f.name;
    for (int kind = 0; kind <= 28; ++kind)
        EXPECT_TRUE(bonuses.count(kind) != 0) << "bonus " << kind;
}

// Mean absolute difference of two same-sized regions, 0..1.
double Difference(const datagen::levels::Canvas& a, int ax, int ay,
                  const datagen::levels::Canvas& b, int bx, int by, int w, int h) {
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto& p = a.At(ax + x, ay + y);
            const auto& q = b.At(bx + x, by + y);
            sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
        }
    // Three channels per pixel, hence the 3. A single pixel that differs by 0.3 in red alone gives
    // 0.1. The region must not be empty, or this divides by zero.
    return sum / (3.0 * w * h);
}

// Redraws the expected thumbnails and compares each cell of the stored sheet with all of them. A
// cell passes when it is close to its own picture and closer to that one than to any other, which
// catches swapped or wrongly ordered cells.
TEST(LevelPreviews, EachSheetShowsItsLevelsTransposedAndPlaceholdersBeyondThePack) {
    using namespace datagen::levels;
    for (const LevelPack& pack : GeneratedPacks()) {
        for (int sheet = 1; sheet <= kSheetsPerPack; ++sheet) {
            const std::string file = std::string(ZL_GAME_DIR) + "/LevelPack_" +
                                     std::to_string(pack.number) + "/levels/levels_" +
                                     std::to_string(sheet) + ".jpg";
            SCOPED_TRACE(file);
            // Starts at -1 so that a count that was never filled in fails the check for 0.
            int black = -1;
            const auto picture = ReadCanvasJpeg(file, &black);
            ASSERT_TRUE(picture.has_value());
            ASSERT_EQ(picture->Width(), kSheetWidth);
            ASSERT_EQ(picture->Height(), kSheetHeight);
            EXPECT_EQ(black, 0) << "pure black would turn transparent";

            // What each of the sheet's 20 levels looks like, or the placeholder (last) when
            // the pack does not have it.
            std::vector<Canvas> drawings;
            std::vector<int> drawingOf(kLevelsPerSheet);
            for (int i = 0; i < kLevelsPerSheet; ++i) {
                // Index from 0 across the whole pack: sheet 2 with i = 3 gives 23, which is level
                // 24 in the messages.
                const std::size_t level =
                    static_cast<std::size_t>((sheet - 1) * kLevelsPerSheet + i);
                // -1 marks a cell whose level the pack does not have; the comparison loop turns it
                // into the placeholder's index.
                drawingOf[static_cast<std::size_t>(i)] = -1;
                if (level >= pack.levels.size()) continue;
                drawingOf[static_cast<std::size_t>(i)] = static_cast<int>(drawings.size());
                drawings.emplace_back(kThumbWidth, kThumbHeight, Rgb{});
                DrawLevelThumbnail(drawings.back(), 0, 0, pack.levels[level]);
            }
            // Added even when the sheet is full, so that a real level is also compared with the
            // placeholder as a rival.
            drawings.emplace_back(kThumbWidth, kThumbHeight, Rgb{});
            DrawPlaceholderThumbnail(drawings.back(), 0, 0);
            const int placeholder = static_cast<int>(drawings.size()) - 1;

            for (int i = 0; i < kLevelsPerSheet; ++i) {
                const int want = drawingOf[static_cast<std::size_t>(i)] >= 0
                                     ? drawingOf[static_cast<std::size_t>(i)]
                                     : placeholder;
                // Page row r, page column c is cut from the sheet at (120 r, 90 c).
                const int x = kThumbWidth * (i / 5);
                const int y = kThumbHeight * (i % 5);
                const double own =
                    Difference(*picture, x, y, drawings[static_cast<std::size_t>(want)], 0, 0,
                               kThumbWidth, kThumbHeight);
                const int level = (sheet - 1) * kLevelsPerSheet + i + 1;
                // JPEG is lossy, so the stored cell cannot be expected to match the fresh drawing
                // exactly.
                EXPECT_LT(own, 0.06) << "level " << level;
                for (int other = 0; other < static_cast<int>(drawings.size()); ++other) {
                    if (other == want) continue;
                    // The comparison is strict, so two levels on one sheet with identical
                    // thumbnails would fail here too.
                    EXPECT_GT(Difference(*picture, x, y, drawings[static_cast<std::size_t>(other)],
                                         0, 0, kThumbWidth, kThumbHeight),
                              own)
                        << "the cell of level " << level << " looks more like another picture";
                }
            }
        }
    }
}

// Generates the levels into two separate folders and compares each file of the first byte for byte
// with the second and with the game folder. Anything that varies between runs, such as an unseeded
// random choice, would show up as a difference.
TEST(LevelPreviews, WritingThePacksTwiceGivesTheSameBytes) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ZL_TEST_OUTPUT_DIR) / "level_packs_twice";
    // Removes what an earlier run may have left, since stale files would be walked and compared as
    // well.
    fs::remove_all(root);
    const datagen::Context first{fs::path(ZL_SOURCE_DIR) / "assets", root / "a"};
    const datagen::Context second{fs::path(ZL_SOURCE_DIR) / "assets", root / "b"};
    ASSERT_TRUE(datagen::WriteLevels(first));
    ASSERT_TRUE(datagen::WriteLevels(second));
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(first.out)) {
        if (!e.is_regular_file()) continue;
        const fs::path relative = fs::relative(e.path(), first.out);
        const auto a = ReadLevelBytes(e.path().string());
        const auto b = ReadLevelBytes((second.out / relative).string());
        // Both reads must succeed before the contents are dereferenced. A failure here returns at
        // once, so the output folders stay on disk for inspection.
        ASSERT_TRUE(a && b) << relative;
        EXPECT_TRUE(*a == *b) << relative << " differs between two runs";
        // The game folder holds the same files.
        const auto game = ReadLevelBytes((fs::path(ZL_GAME_DIR) / relative).string());
        EXPECT_TRUE(game && *game == *a) << relative << " differs from the game folder's";
        ++files;
    }
    // Without this, a generator that wrote nothing would pass, because the loop would have
    // compared no files.
    EXPECT_GT(files, 0);
    fs::remove_all(root);
}

}  // namespace
