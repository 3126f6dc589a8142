// The generated level packs: every level loads with the game's reader, can be finished, and the
// packs together show every special block, every bonus and most block meshes; pack 1 rises to
// its finale and no pinned next-level bonus skips a level; the preview sheets show exactly the
// levels present, where the menu cuts them.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "machine/bonus_catalogue.h"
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
    // Declared after m_Boxes because its callback appends to that list: members are destroyed in
    // reverse order, so the sink goes away while the list still exists.
    testsupport::ScopedMessageBoxSink m_Sink{
        [this](const os::MessageBoxCall& call) { m_Boxes.push_back(call.text); }};
};

int CountBlocks(const CBlockField& field) {
    int n = 0;
    for (auto* node = field.m_Blocks.head; node != nullptr; node = node->next)
        ++n;
    return n;
}

// Compares two readings of the same files: the game's loader against the records in
// GeneratedPacks. LoadLevel takes a zero-based index, so index 0 is level_1.bbl and the index
// equal to the number of files is the first one past the end.
TEST_F(GameLevelReader, LoadsEveryLevelOfEveryPackAndStopsAfterTheLast) {
    for (const LevelPack& pack : GeneratedPacks()) {
        SCOPED_TRACE("pack " + std::to_string(pack.number));
        ASSERT_FALSE(pack.files.empty()) << pack.path << " holds no level_1.bbl .. level_N.bbl";
        for (std::size_t i = 0; i < pack.files.size(); ++i) {
            SCOPED_TRACE(pack.files[i]);
            // Emptied before each load, so the count below covers this level alone.
            g_GameBlockField.Clear();
            ASSERT_EQ(g_GameFiles.LoadLevel(pack.path, static_cast<int>(i)),
                      CGameFiles::LevelLoadResult::Loaded);
            EXPECT_EQ(CountBlocks(g_GameBlockField),
                      static_cast<int>(pack.levels[i].blocks.size()));
            EXPECT_EQ(g_Editor.m_Columns, static_cast<int>(pack.levels[i].columns));
            // With 30 files, indices 0 to 28 must not be called the last level; index 29 is left
            // open here, and index 30 must be called last after the loop.
            EXPECT_FALSE(g_GameFiles.IsLastLevel(pack.path, static_cast<int>(i)) &&
                         i + 1 < pack.files.size());
        }
        EXPECT_TRUE(g_GameFiles.IsLastLevel(pack.path, static_cast<int>(pack.files.size())));
        g_GameBlockField.Clear();
        EXPECT_EQ(g_GameFiles.LoadLevel(pack.path, static_cast<int>(pack.files.size())),
                  CGameFiles::LevelLoadResult::NoSuchLevel);
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
}

TEST(LevelPacks, FoldersAreTheFourPackFoldersWithEnoughLevels) {
    const auto& packs = GeneratedPacks();
    ASSERT_EQ(packs.size(), 4u);
    for (const LevelPack& pack : packs) {
        SCOPED_TRACE("pack " + std::to_string(pack.number));
        EXPECT_EQ(pack.folder, "LevelPack_" + std::to_string(pack.number) + "/");
        // The test of the pack's rise needs the 30 levels of pack 1 to form its thirds.
        EXPECT_GE(pack.files.size(), pack.number == 1 ? 30u : 10u);
        EXPECT_LE(pack.files.size(), 100u);  // the level pages offer 1 to 100
    }
}

TEST(LevelPacks, EveryLevelCanBeFinished) {
    for (const LevelPack& pack : GeneratedPacks()) {
        for (std::size_t i = 0; i < pack.levels.size(); ++i) {
            SCOPED_TRACE(pack.folder + pack.files[i]);
            const LevelRecord& level = pack.levels[i];
            // A file that could not be parsed is held as an empty record, so this catches it too.
            // It ends the test, while the problems listed below are all reported together.
            ASSERT_FALSE(level.blocks.empty()) << "unreadable or empty";
            for (const std::string& problem : zl_test::PlayabilityProblems(level))
                ADD_FAILURE() << problem;

            int moving = 0, droppers = 0, switches = 0;
            for (const LevelBlock& b : level.blocks) {
                // Each comparison adds 1 or 0, so these are plain counts over the level's blocks.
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
    // Guards the fixed indices 0 to 2 used below.
    ASSERT_GE(first.levels.size(), 3u);
    const std::set<int> gentle = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 29, 74};
    // A block has to pass all three conditions: a style from the set, no movement, and a non-zero
    // top byte in its colour, which rules out hidden blocks.
    for (std::size_t i = 0; i < 3; ++i)
        for (const LevelBlock& b : first.levels[i].blocks)
            EXPECT_TRUE(gentle.count(b.style) != 0 && b.Move() == 0 && (b.colour >> 24) != 0)
                << first.files[i] << ": style " << b.style;
}

TEST(LevelPacks, TogetherShowEverySpecialBlockAndEveryBonus) {
    // Pairs a feature's name with its test. The lambdas capture nothing and so convert to plain
    // function pointers; they take the level as well because "falling layers" also depends on how
    // many layers it has.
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
             // The top byte of the colour decides: 0x80FFFFFF counts as see-through, 0xFFFFFFFF
             // does not, and neither does 0x88FFFFFF itself. A zero top byte is left to "hidden".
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
    std::set<std::string> seen;
    std::set<int> bonuses;
    for (const LevelPack& pack : GeneratedPacks())
        for (const LevelRecord& level : pack.levels)
            for (const LevelBlock& b : level.blocks) {
                // No early exit, since one block can show several features, such as a moving one
                // that is also see-through.
                for (const Feature& f : features)
                    if (f.has(b, level)) seen.insert(f.name);
                // Negative kinds stay out of the set; the loop at the end asks for each kind from
                // 0 to 28.
                if (b.BonusKind() >= 0) bonuses.insert(b.BonusKind());
            }
    for (const Feature& f : features)
        EXPECT_TRUE(seen.count(f.name) != 0) << f.name;
    for (int kind = 0; kind <= 28; ++kind)
        EXPECT_TRUE(bonuses.count(kind) != 0) << "bonus " << kind;
}

TEST(LevelPacks, TogetherUseMostBlockMeshesAndBothAtlases) {
    std::set<int> meshes;
    std::set<std::pair<bool, uint32_t>> cells;  // (second atlas, 8 x row + column)
    for (const LevelPack& pack : GeneratedPacks())
        for (const LevelRecord& level : pack.levels)
            for (const LevelBlock& b : level.blocks) {
                // Collects the kind rather than the style, so styles that share a kind count once,
                // and a style without an entry is skipped.
                if (const BlockStyle* style = FindBlockStyle(b.style)) meshes.insert(style->kind);
                // Only columns and rows 0 to 7 form a valid cell number: row 2, column 3 gives 19.
                // The flag in front keeps equal numbers of the two atlases apart.
                if (b.TextureColumn() < 8 && b.TextureRow() < 8)
                    cells.insert({b.AltAtlas(), b.TextureRow() * 8 + b.TextureColumn()});
            }
    EXPECT_GE(meshes.size(), 80u) << "of the " << kBlockKindCount << " block meshes";
    int second = 0;
    // The flag adds 1 for each cell of the second atlas, so the total less this sum is the count
    // for the first.
    for (const auto& cell : cells)
        second += cell.first;
    EXPECT_GE(static_cast<int>(cells.size()) - second, 16) << "cells of the first atlas";
    EXPECT_GE(second, 16) << "cells of the second atlas";
}

// A next-level bonus pinned low in a level is caught long before the level is cleared, and one
// in a pack's last level skips its finale: pins stay out of the last levels and, elsewhere, in
// the top third of the rows that the counting blocks span.
TEST(LevelPacks, NoPinnedNextLevelBonusSkipsALevel) {
    for (const LevelPack& pack : GeneratedPacks()) {
        for (std::size_t i = 0; i < pack.levels.size(); ++i) {
            SCOPED_TRACE(pack.folder + pack.files[i]);
            const LevelRecord& level = pack.levels[i];
            // Starting from the largest and smallest values lets the first counting block set both
            // ends.
            uint32_t top = ~0u, bottom = 0;
            for (const LevelBlock& b : level.blocks) {
                if (!zl_test::CountsTowardCompletion(b)) continue;
                top = std::min(top, b.row);
                // The last row a block covers, not the one it starts in: at row 4, a half height
                // of 6 spans two rows and gives 4 + 2 - 1 = 5.
                bottom = std::max(
                    bottom,
                    b.row + static_cast<uint32_t>(BlockStyleHalfSize(b.style)[1] / 3.0f) - 1);
            }
            // For counting blocks in rows 2 to 10 this is 2 + 9 / 3 = 5, and a pin in row 5 itself
            // still passes.
            const uint32_t topThird = top + (bottom - top + 1) / 3;
            for (const LevelBlock& b : level.blocks) {
                if (!b.BonusPinned() || b.BonusKind() != BONUS_NEXT) continue;
                EXPECT_NE(i + 1, pack.levels.size()) << "the pack's last level";
                EXPECT_LE(b.row, topThird)
                    << "pinned at row " << b.row << " of rows " << top << ".." << bottom;
            }
        }
    }
}

// What a level asks of the player: the blocks to clear, the hits they take, and how many kinds
// of special block it mixes in.
struct Demand {
    // Doubles, because the same type also holds averages over a third of a pack.
    double blocks = 0, hits = 0, specials = 0;
};

// Specials are gathered by name in a set, so ten droppers raise that figure by one just as a
// single dropper does. Blocks and hits add up over counting blocks only. Ten blocks of style 0,
// two of style 6 and one hidden block, all unmoving in layer 0, give 13 blocks, 10 + 4 + 2 = 16
// hits and 1 special.
Demand LevelDemand(const LevelRecord& level) {
    Demand d;
    std::set<std::string> specials;
    for (const LevelBlock& b : level.blocks) {
        const bool hidden = (b.colour >> 24) == 0 && b.style != STYLE_INDESTRUCTIBLE;
        if (b.style == 61 || b.style == 62) specials.insert("explosive");
        if (b.style == STYLE_INDESTRUCTIBLE) specials.insert("indestructible");
        if (b.style == 80 || b.style == 81) specials.insert("pusher");
        if (b.style == STYLE_DROPPER) specials.insert("dropper");
        if (b.style == 83 || b.style == 84) specials.insert("switch");
        // The style is part of the name, so two different emitter styles count as two kinds.
        if (IsEmitterStyle(b.style)) specials.insert("emitter " + std::to_string(b.style));
        if (b.style == STYLE_GENERATOR) specials.insert("generator");
        if (b.style == 14) specials.insert("spinner");
        if (b.style == STYLE_WOBBLER) specials.insert("wobbler");
        if (hidden) specials.insert("hidden");
        if (b.Move() != 0) specials.insert("moving");
        if (b.layer >= 2 && zl_test::CountsTowardCompletion(b)) specials.insert("falling layers");
        // Placed after the inserts so that indestructible blocks and generators still count as
        // specials, though they add no blocks or hits.
        if (!zl_test::CountsTowardCompletion(b)) continue;
        d.blocks += 1;
        int hits = 1;
        if (b.style == 6 || b.style == 29) hits = 2;
        if (b.style == 59 || b.style == 60 || b.style == STYLE_EMITTER_2) hits = 3;
        // Hidden takes precedence over the style: a hidden block of style 59 counts 2 hits, not 3.
        d.hits += hidden ? 2 : hits;
    }
    d.specials = static_cast<double>(specials.size());
    return d;
}

TEST(LevelPacks, PackOneRisesFromAGentleStartToAHardFinale) {
    const LevelPack& first = GeneratedPacks().at(0);
    ASSERT_GE(first.levels.size(), 30u);
    // Each third of the pack asks more than the one before: more blocks, more hits, more kinds
    // of special block.
    const std::size_t third = first.levels.size() / 3;
    // With 32 levels a third is 10, so indices 0 to 9, 10 to 19 and 20 to 29 are compared and the
    // last two levels take no part. Stopping at 3 * third keeps i / third within 0 to 2.
    Demand thirds[3];
    for (std::size_t i = 0; i < 3 * third; ++i) {
        const Demand d = LevelDemand(first.levels[i]);
        Demand& t = thirds[i / third];
        // Each level adds its share, so the totals are averages per level.
        t.blocks += d.blocks / third;
        t.hits += d.hits / third;
        t.specials += d.specials / third;
    }
    // All three averages must grow strictly from one third to the next; a single level may still
    // ask less than the one before it.
    for (int t = 1; t < 3; ++t) {
        SCOPED_TRACE("third " + std::to_string(t + 1));
        EXPECT_GT(thirds[t].blocks, thirds[t - 1].blocks);
        EXPECT_GT(thirds[t].hits, thirds[t - 1].hits);
        EXPECT_GT(thirds[t].specials, thirds[t - 1].specials);
    }
    // Every pack ends on its hardest level.
    for (const LevelPack& pack : GeneratedPacks()) {
        SCOPED_TRACE(pack.folder);
        const Demand finale = LevelDemand(pack.levels.back());
        for (std::size_t i = 0; i + 1 < pack.levels.size(); ++i) {
            const Demand d = LevelDemand(pack.levels[i]);
            // Hits must be strictly fewer than in the finale, while an earlier level may tie with
            // it in kinds of special block.
            EXPECT_LT(d.hits, finale.hits) << pack.files[i];
            EXPECT_LE(d.specials, finale.specials) << pack.files[i];
        }
    }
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
    // Divides by three channels per pixel: regions that differ by 0.3 in one channel everywhere
    // give 0.1, and equal regions give 0.
    return sum / (3.0 * w * h);
}

// Draws each level afresh from its parsed record and compares it with the matching cell of the
// stored sheet, so a sheet that was not redrawn after a level changed can be noticed.
TEST(LevelPreviews, EachSheetShowsItsLevelsTransposedAndPlaceholdersBeyondThePack) {
    using namespace datagen::levels;
    for (const LevelPack& pack : GeneratedPacks()) {
        for (int sheet = 1; sheet <= kSheetsPerPack; ++sheet) {
            const std::string file = std::string(ZL_GAME_DIR) + "/LevelPack_" +
                                     std::to_string(pack.number) + "/levels/levels_" +
                                     std::to_string(sheet) + ".jpg";
            SCOPED_TRACE(file);
            // Starts at -1 so that the expectation of 0 below is met only if the reader has set
            // it.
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
                // Cell 3 of sheet 2 is index 20 + 3 = 23, which is level_24.bbl.
                const std::size_t level =
                    static_cast<std::size_t>((sheet - 1) * kLevelsPerSheet + i);
                drawingOf[static_cast<std::size_t>(i)] = -1;
                if (level >= pack.levels.size()) continue;
                // Taken before the new canvas is added, so it is the index that canvas will get.
                drawingOf[static_cast<std::size_t>(i)] = static_cast<int>(drawings.size());
                drawings.emplace_back(kThumbWidth, kThumbHeight, Rgb{});
                DrawLevelThumbnail(drawings.back(), 0, 0, pack.levels[level]);
            }
            // Drawn for full sheets too, where it serves as one more picture that no cell may
            // resemble more than its own.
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
                // JPEG is lossy, so the cell is held to a small mean difference instead of an
                // exact match.
                EXPECT_LT(own, 0.06) << "level " << level;
                // The limit alone could let two similar levels trade places, so the cell must also
                // be strictly closer to its own drawing than to each other one. Two levels on a
                // sheet with identical drawings would therefore fail. Empty cells share one
                // placeholder index, which the skip covers.
                for (int other = 0; other < static_cast<int>(drawings.size()); ++other) {
                    if (other == want) continue;
                    EXPECT_GT(Difference(*picture, x, y, drawings[static_cast<std::size_t>(other)],
                                         0, 0, kThumbWidth, kThumbHeight),
                              own)
                        << "the cell of level " << level << " looks more like another picture";
                }
            }
        }
    }
}

TEST(LevelPreviews, WritingThePacksTwiceGivesTheSameBytes) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ZL_TEST_OUTPUT_DIR) / "level_packs_twice";
    // Clears what a run that ended early may have left, since a failed ASSERT returns before the
    // cleanup at the end.
    fs::remove_all(root);
    const datagen::Context first{fs::path(ZL_SOURCE_DIR) / "assets", root / "a"};
    const datagen::Context second{fs::path(ZL_SOURCE_DIR) / "assets", root / "b"};
    ASSERT_TRUE(datagen::WriteLevels(first));
    ASSERT_TRUE(datagen::WriteLevels(second));
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(first.out)) {
        if (!e.is_regular_file()) continue;
        // The path below the output folder is the key that finds the same file in the second run
        // and in the game folder.
        const fs::path relative = fs::relative(e.path(), first.out);
        const auto a = ReadLevelBytes(e.path().string());
        const auto b = ReadLevelBytes((second.out / relative).string());
        // Both reads must succeed before the contents are dereferenced below.
        ASSERT_TRUE(a && b) << relative;
        EXPECT_TRUE(*a == *b) << relative << " differs between two runs";
        // The game folder holds the same files.
        const auto game = ReadLevelBytes((fs::path(ZL_GAME_DIR) / relative).string());
        // Ties the game folder to the current generator: a change in its output fails here until
        // the folder is written again. A file absent there fails as well, without being
        // dereferenced.
        EXPECT_TRUE(game && *game == *a) << relative << " differs from the game folder's";
        ++files;
    }
    // Without this, a run that wrote no files would pass, as the loop would have compared nothing.
    EXPECT_GT(files, 0);
    fs::remove_all(root);
}

}  // namespace
