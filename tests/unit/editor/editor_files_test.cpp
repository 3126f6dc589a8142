// The editor's level files and bonuses: the distribution on saving, save and load through the
// game's reader and the editor's, file naming, switching levels and packs, a failed save.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "unit/editor/editor_fixture.h"

namespace {

// Checks what the editor writes to disk and reads back, using a temporary folder and the message
// boxes the fixture records. Bonuses are first spread directly with DistributeBonuses(), then
// through the keys, and then as part of a save. The save tests compare the file itself, the
// editor's reader and the game's reader, so a difference between the three shows up. The later
// tests fix which file F8 writes to: m_FileName decides that, not m_LevelIndex, and an empty name
// makes the save pick a free one.
class EditorFiles : public EditorFixture {
protected:
    // `n` one-cell blocks along the rows of layer 0, as Enter leaves them.
    static void AddPlainBlocks(int n) {
        for (int i = 0; i < n; ++i) {
            CBlock* b = g_EditorBlockField.AddBlock(0, 0, 0);
            // Block 23 goes to column 3, row 2. More than 100 blocks would run past the ten rows
            // of a new level.
            b->m_Cell = {static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f};
            b->m_Position = g_Field.CellCentre(b->m_Cell[0], b->m_Cell[1], 0.0f);
            // Marking the cells and raising the count are part of adding a block, and neither is
            // done by AddBlock alone for these tests.
            g_GameBlockField.OccupyBlockCells(*b);
            ++g_Editor.m_BlockCount;
        }
    }
    // The bonus of each block in list order, -1 for a block without one, so a whole distribution
    // can be compared at once.
    static std::vector<int32_t> Bonuses() {
        std::vector<int32_t> out;
        for (CBlock* b : Blocks())
            out.push_back(b->m_Bonus);
        return out;
    }
    // The file must exist and be readable, since the result is used without a check.
    std::vector<uint8_t> FileBytes(const std::string& relative) {
        return *ReadLevelBytes((folder.Root() / relative).string());
    }
    static std::string Folder() { return CEditor::CurrentFolder(); }
};

// The step is 30 blocks / 3 bonuses = 10, giving blocks 0, 10 and 20. The kinds take turns: 0,
// then 5, then 0 again because kind 5 has run out.
TEST_F(EditorFiles, BonusesAreSpreadEveryStepInRoundRobin) {
    g_Editor.NewLevel(true);
    AddPlainBlocks(30);
    g_Editor.m_BonusCounts[0] = 2;
    g_Editor.m_BonusCounts[5] = 1;
    g_Editor.m_BonusTotal = 3;
    g_Editor.DistributeBonuses();
    std::vector<int32_t> expected(30, -1);
    expected[0] = 0;
    expected[10] = 5;
    expected[20] = 0;
    EXPECT_EQ(Bonuses(), expected);
}

// The pinned block already uses up the single bonus of kind 13, so just the one of kind 2 is left
// to place, and it goes to block 0. The unpinned 4 on block 3 is wiped, because a distribution
// starts afresh apart from the pins.
TEST_F(EditorFiles, PinnedBonusesCountAgainstTheirKindAndStay) {
    g_Editor.NewLevel(true);
    AddPlainBlocks(20);
    Blocks()[7]->m_Bonus = 13 + CEditor::kPinnedBonus;
    Blocks()[3]->m_Bonus = 4;  // an earlier distribution goes
    g_Editor.m_BonusCounts[13] = 1;
    g_Editor.m_BonusCounts[2] = 1;
    g_Editor.m_BonusTotal = 2;
    g_Editor.DistributeBonuses();
    std::vector<int32_t> expected(20, -1);
    expected[7] = 13 + CEditor::kPinnedBonus;
    expected[0] = 2;
    EXPECT_EQ(Bonuses(), expected);
}

// The two special blocks are passed over without using up a bonus, so both bonuses of kind 9 still
// find a place.
TEST_F(EditorFiles, IndestructibleAndGeneratorBlocksTakeNoBonus) {
    g_Editor.NewLevel(true);
    AddPlainBlocks(4);
    Blocks()[0]->m_Style = STYLE_INDESTRUCTIBLE;
    Blocks()[1]->m_Style = STYLE_GENERATOR;
    g_Editor.m_BonusCounts[9] = 2;
    g_Editor.m_BonusTotal = 2;
    g_Editor.DistributeBonuses();
    EXPECT_EQ(Bonuses(), (std::vector<int32_t>{-1, -1, 9, 9}));
}

// With fewer free blocks than bonuses there is less than one block per bonus, and the spreading
// must still move on block by block. Kinds 1 and 3 each get their turn, and the second bonus of
// kind 1 is left out.
TEST_F(EditorFiles, MoreBonusesThanFreeBlocksFillEveryFreeBlock) {
    g_Editor.NewLevel(true);
    AddPlainBlocks(3);
    Blocks()[0]->m_Style = STYLE_INDESTRUCTIBLE;
    g_Editor.m_BonusCounts[1] = 2;
    g_Editor.m_BonusCounts[3] = 1;
    g_Editor.m_BonusTotal = 3;
    g_Editor.DistributeBonuses();  // two free blocks for three bonuses
    EXPECT_EQ(Bonuses(), (std::vector<int32_t>{-1, 1, 3}));
}

// F12 and F11 raise and lower the count of the selected kind, and Delete and Insert move the
// selection up and down. The cursor stays on the second block, so pinning acts on Blocks()[1].
TEST_F(EditorFiles, BonusKeysCountPinAndUnpin) {
    g_Editor.NewLevel(true);
    Press(KEY_ENTER);
    Press(KEY_RIGHT);
    Press(KEY_ENTER);
    // Two blocks can carry two bonuses, so the third press is ignored.
    Press(KEY_F12, 3);  // limited to the block count
    EXPECT_EQ(g_Editor.m_BonusCounts[0], 2);
    EXPECT_EQ(g_Editor.m_BonusTotal, 2);
    Press(KEY_F11);
    EXPECT_EQ(g_Editor.m_BonusTotal, 1);
    // The selection does not wrap: it stays at 0 here, and 40 presses of Delete stop at 28.
    Press(KEY_INSERT);
    EXPECT_EQ(g_Editor.m_SelectedBonus, 0);
    Press(KEY_DELETE, 40);
    EXPECT_EQ(g_Editor.m_SelectedBonus, 28);
    Press(KEY_INSERT, 15);  // kind 13
    // Pinning adds a bonus of the selected kind to the counts, and unpinning takes it off again,
    // so the total goes 1, 2, 1.
    Press(KEY_BACKSPACE);
    EXPECT_EQ(Blocks()[1]->m_Bonus, 13 + CEditor::kPinnedBonus);
    EXPECT_EQ(g_Editor.m_BonusCounts[13], 1);
    EXPECT_EQ(g_Editor.m_BonusTotal, 2);
    Press(KEY_F2);
    EXPECT_EQ(Blocks()[1]->m_Bonus, -1);
    EXPECT_EQ(g_Editor.m_BonusTotal, 1);
    Press(KEY_BACKSPACE);
    Press(KEY_F3);
    EXPECT_EQ(g_Editor.m_BonusCounts[13], 0);
    Press(KEY_F4);
    EXPECT_EQ(g_Editor.m_BonusTotal, 0);
    EXPECT_EQ(g_Editor.m_BonusCounts[0], 0);
}

// Builds a small level by keys alone, saves it, and follows it through the file parser and the
// game's own loader.
TEST_F(EditorFiles, SavedLevelPlaysInTheGameAsEdited) {
    // The save does not succeed in a folder that is missing, so it is made first.
    folder.MakeFolder("levels");
    g_Editor.NewLevel(true);
    // Sizes come before the blocks, because a size change resets the cursor.
    Press(KEY_U, 2);  // 12 columns
    Press(KEY_K);     // 11 rows
    Press(KEY_TAB, 3);
    Press(KEY_T, 2);
    // A red block with texture (3, 2), a hidden one, a see-through one, a moving one.
    Press(KEY_X, 2);
    Press(KEY_NUMPAD6, 3);
    Press(KEY_NUMPAD8, 2);
    Press(KEY_ENTER);
    // Puts the cursor back to plain texture and colour, so the red and the texture stay with the
    // first block.
    Press(KEY_NUMPAD5);
    Press(KEY_RIGHT);
    Press(KEY_Z, 2);
    Press(KEY_ENTER);
    Press(KEY_RIGHT);
    // The cursor is still hidden from the two presses of Z, and one step back makes it
    // see-through.
    Press(KEY_A);
    Press(KEY_ENTER);
    Press(KEY_NUMPAD5);
    Press(KEY_DOWN, 3);
    Press(KEY_ENTER);
    // The cursor is still on the block added at (2, 3, 0), so that block becomes the moving one.
    Press(KEY_M);
    // Selects kind 5, a kind easily told from the default 0 when the file is searched below.
    Press(KEY_DELETE, 5);
    Press(KEY_F12);
    Press(KEY_F8);
    // A failed save would have shown a message box.
    ASSERT_TRUE(boxes.empty());
    EXPECT_EQ(g_Editor.m_FileName, "level_1.bbl");
    EXPECT_EQ(g_Editor.m_FileCount, 1);
    // The hidden block is shown see-through again after the save.
    EXPECT_EQ(Blocks()[1]->m_Colour, 0x40FFFFFFu);

    // The raw record is checked before the game loads it, so a mistake in writing is not hidden by
    // a matching one in reading.
    const LevelParseResult file = ParseLevel(FileBytes("levels/level_1.bbl"));
    ASSERT_TRUE(file.ok) << file.error;
    EXPECT_EQ(file.record.columns, 12u);
    EXPECT_EQ(file.record.rows, 11u);
    EXPECT_EQ(file.record.backdrop, 3);
    EXPECT_EQ(file.record.floor, 2);
    ASSERT_EQ(file.record.blocks.size(), 4u);
    // Bright blocks first by texture key (both of key 23, in list order), then the rest.
    EXPECT_EQ(file.record.blocks[0].colour, 0xFFF7FFFFu);
    // The texture column is in the high half of the word and the row in the low half, so (3, 2) is
    // 0x00030002.
    EXPECT_EQ(file.record.blocks[0].textureWord, (3u << 16) + 2u);
    EXPECT_EQ(file.record.blocks[1].Move(), 1);
    // In the file the hidden block has alpha 0; the 0x40 seen in the editor must not be stored.
    EXPECT_EQ(file.record.blocks[2].colour, 0x00FFFFFFu);
    EXPECT_EQ(file.record.blocks[3].colour, 0x78FFFFFFu);
    int bonuses = 0;
    // The bonus may sit on whichever block the distribution chose, so the blocks are counted and
    // not indexed.
    for (const LevelBlock& b : file.record.blocks)
        bonuses += b.BonusKind() == 5 ? 1 : 0;
    EXPECT_EQ(bonuses, 1);

    ASSERT_EQ(g_GameFiles.LoadLevel(Folder(), 0), CGameFiles::LevelLoadResult::Loaded);
    EXPECT_EQ(BlockCount(), 4);
    EXPECT_EQ(g_Editor.m_Columns, 12);
    // The second block of the file is the moving one, and the loader keeps the file's order in its
    // list.
    const CBlock& moving = *g_GameBlockField.m_Blocks.head->next->element;
    EXPECT_EQ(moving.m_Moving, 1);
    EXPECT_EQ(moving.m_Cell, (math::Vec3{2, 3, 0}));

    // Saving again writes the same file.
    const std::vector<uint8_t> first = FileBytes("levels/level_1.bbl");
    Press(KEY_F8);
    EXPECT_EQ(FileBytes("levels/level_1.bbl"), first);
}

// The bonus field holds the kind plus 1 for a distributed bonus and the kind plus 30 for a pinned
// one, so 5 is read as kind 4 and 43 as kind 13 pinned. The loaded alpha of 0 turns into 0x40 for
// display.
TEST_F(EditorFiles, EditorReaderKeepsPinsAndShowsHiddenBlocks) {
    LevelRecord r = Level(14, 12, {{1, 1}, {2, 1}, {3, 1}});
    r.layers = 15;
    r.blocks[0].colour = 0x00FF0000;
    r.blocks[1].bonusField = 13 + 30;  // pinned kind 13
    r.blocks[2].bonusField = 1 + 4;    // distributed kind 4
    r.blocks[2].moveWord = 9;
    WriteLevel(1, r);
    // With false, NewLevel loads the file at m_LevelIndex instead of starting an empty level.
    g_Editor.NewLevel(false);
    EXPECT_EQ(g_Editor.m_FileName, "level_1.bbl");
    EXPECT_EQ(g_Editor.m_Columns, 14);
    EXPECT_EQ(g_Editor.m_Layers, 15);
    ASSERT_EQ(Blocks().size(), 3u);
    EXPECT_EQ(Blocks()[0]->m_Colour, 0x40FF0000u);
    EXPECT_EQ(Blocks()[0]->m_Hits, 2);
    EXPECT_EQ(Blocks()[1]->m_Bonus, 13 + CEditor::kPinnedBonus);
    EXPECT_EQ(Blocks()[2]->m_Bonus, 4);
    EXPECT_EQ(Blocks()[2]->m_Moving, 1);
    EXPECT_EQ(Blocks()[2]->m_Position, g_Field.CellCentre(3, 1, 0));
    EXPECT_EQ(g_Editor.m_BonusCounts[13], 1);
    // The counts are rebuilt from the blocks, and pinned and distributed bonuses both count.
    EXPECT_EQ(g_Editor.m_BonusTotal, 2);
    EXPECT_TRUE(EditorGridHolds());

    // Written back: the hidden block with alpha 0 again, the pin kept.
    Press(KEY_F8);
    const LevelParseResult file = ParseLevel(FileBytes("levels/level_1.bbl"));
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.record.blocks.size(), 3u);
    // Saving sorts the blocks, so they are looked for by value and not by index.
    bool hidden = false, pinned = false;
    for (const LevelBlock& b : file.record.blocks) {
        hidden = hidden || b.colour == 0x00FF0000;
        pinned = pinned || b.bonusField == 13 + 30;
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(pinned);
}

// Files 1, 2 and 5 leave a gap. The name must be the first free number, 3; one derived from the
// file count would be level_4.bbl.
TEST_F(EditorFiles, NewLevelTakesTheFirstFreeFileName) {
    for (int n : {1, 2, 5})
        WriteLevel(n, Level(10, 10, {{0, 0}}));
    g_Editor.NewLevel(true);
    EXPECT_EQ(g_Editor.m_FileCount, 3);
    Press(KEY_ENTER);
    Press(KEY_F8);
    EXPECT_EQ(g_Editor.m_FileName, "level_3.bbl");
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "levels/level_3.bbl"));
    EXPECT_EQ(g_Editor.m_FileCount, 4);
}

// The index may go one past the last file, where an empty level waits to be made. F5 then leads
// back from there to the last file.
TEST_F(EditorFiles, LevelKeysWalkThroughTheFolderInDirectoryOrder) {
    WriteLevel(1, Level(10, 10, {{0, 0}}));
    WriteLevel(2, Level(11, 10, {{0, 0}, {1, 0}}));
    g_Editor.NewLevel(false);
    EXPECT_EQ(g_Editor.m_FileName, "level_1.bbl");
    Press(KEY_F5);  // already the first
    EXPECT_EQ(g_Editor.m_LevelIndex, 0);
    Press(KEY_F6);
    EXPECT_EQ(g_Editor.m_FileName, "level_2.bbl");
    EXPECT_EQ(g_Editor.m_Columns, 11);
    EXPECT_EQ(Blocks().size(), 2u);
    EXPECT_TRUE(EditorGridHolds());
    // The size returns to 10 columns, so nothing of the 11-column level stays behind.
    Press(KEY_F6);  // past the last: an empty new level without a file
    EXPECT_EQ(g_Editor.m_LevelIndex, 2);
    EXPECT_TRUE(g_Editor.m_FileName.empty());
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(g_Editor.m_Columns, 10);
    EXPECT_TRUE(EditorGridHolds());
    Press(KEY_F5);
    EXPECT_EQ(g_Editor.m_FileName, "level_2.bbl");
}

// The packs have different widths, 13 and 10 columns, so the loaded level tells which folder was
// read. Three more presses go 1, 2, 3 and back to 0.
TEST_F(EditorFiles, PackKeyCyclesThroughTheFourPacks) {
    g_GameApp.m_PackFolders[1] = "second\\";
    WriteLevel(1, Level(13, 10, {{0, 0}}), "second");
    WriteLevel(1, Level(10, 10, {{0, 0}}));
    g_Editor.NewLevel(false);
    Press(KEY_F7);
    EXPECT_EQ(g_GameApp.m_PackIndex, 1);
    EXPECT_EQ(g_Editor.m_Columns, 13);
    EXPECT_EQ(g_Editor.m_FileCount, 1);
    Press(KEY_F7, 3);
    EXPECT_EQ(g_GameApp.m_PackIndex, 0);
}

TEST_F(EditorFiles, AFileItCannotReadIsToldAndNothingOfItIsTakenSoF8CannotWriteOverIt) {
    // The qualified ::WriteLevel turns a record into bytes, while the fixture's WriteLevel, which
    // hides it here, writes a numbered level file.
    std::vector<uint8_t> tooManyBlocks = ::WriteLevel(Level(10, 10, {{0, 0}}));
    // The block count starts at byte 12, low byte first: 0x1F41 is 8001, one more than the 20 x 20
    // x 20 = 8000 cells of the grid.
    tooManyBlocks[12] = 0x41;  // N = 8001
    tooManyBlocks[13] = 0x1F;
    LevelRecord badStyle = Level(10, 10, {{0, 0}});
    badStyle.blocks[0].style = 400;
    LevelRecord outside = Level(10, 10, {{0, 0}});
    outside.blocks[0].style = 74;  // two cells wide
    // Column 19 exists, but a block two cells wide there would need column 20 as well.
    outside.blocks[0].column = 19;
    struct Case {
        const char* what;
        std::function<void(const std::string& relative)> write;
    };
    // Wraps a byte sequence as a function that writes it later. The bytes are copied into it,
    // because the folder is cleared for each case before the file is written.
    const auto bytes = [this](std::vector<uint8_t> b) {
        return [this, b](const std::string& relative) { folder.WriteBytes(relative, b); };
    };
    const Case cases[] = {
        {"three bytes", bytes({1, 2, 3})},
        {"more blocks than the grid holds", bytes(tooManyBlocks)},
        {"a style beyond the table", bytes(::WriteLevel(badStyle))},
        {"a block running outside the grid", bytes(::WriteLevel(outside))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left its level_3.bbl behind, which would change the free name expected
        // below.
        std::filesystem::remove_all(folder.Root() / "levels");
        WriteLevel(1, Level(11, 12, {{0, 0}, {3, 4}}));
        c.write("levels/level_2.bbl");
        const auto badBefore = FileBytes("levels/level_2.bbl");
        // Stepping onto it from a loaded level: that level stays, with its own file.
        g_Editor.m_LevelIndex = 0;
        g_Editor.NewLevel(false);
        ASSERT_EQ(g_Editor.m_FileName, "level_1.bbl");
        // Clears earlier messages, so the count of one below belongs to this key press.
        boxes.clear();
        Press(KEY_F6);
        // The index has moved on to the unreadable file while the name, sizes and blocks are still
        // those of the first level.
        EXPECT_EQ(g_Editor.m_LevelIndex, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Could't load the level");
        EXPECT_EQ(boxes[0].caption, "Zephyrlode 2 Orvane");
        EXPECT_EQ(boxes[0].icon, os::MessageBoxIcon::Error);
        EXPECT_EQ(g_Editor.m_FileName, "level_1.bbl");
        EXPECT_EQ(g_Editor.m_Columns, 11);
        EXPECT_EQ(g_Editor.m_Rows, 12);
        EXPECT_EQ(Blocks().size(), 2u);
        EXPECT_TRUE(EditorGridHolds());
        // This save goes by the name and so lands in level_1.bbl, although the index points at the
        // second file. The byte comparison at the end of the case covers this press too.
        Press(KEY_F8);
        // Entering the editor on it: an empty field without a name; F8 makes a new file.
        g_Editor.m_LevelIndex = 1;
        g_Editor.NewLevel(false);
        EXPECT_TRUE(g_Editor.m_FileName.empty());
        EXPECT_TRUE(Blocks().empty());
        Press(KEY_ENTER);
        Press(KEY_F8);
        EXPECT_EQ(g_Editor.m_FileName, "level_3.bbl");
        EXPECT_EQ(FileBytes("levels/level_2.bbl"), badBefore) << "never written over";
    }
    // No file at the place: an empty field and no name, without a message.
    boxes.clear();
    // A missing file also makes LoadLevel return false, but it is the normal place for a new level
    // and so shows no message.
    g_Editor.m_LevelIndex = 9;
    EXPECT_FALSE(g_Editor.LoadLevel(Folder()));
    EXPECT_TRUE(g_Editor.m_FileName.empty());
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g_Editor.CountLevelFiles("nowhere\\"), 0);
}

// Both packs have a file called level_1.bbl. If the name stayed after the switch, F8 would put the
// first pack's level over the unreadable file of the second.
TEST_F(EditorFiles, APackWhoseFirstFileCannotBeReadKeepsThatFileSafeFromF8) {
    g_GameApp.m_PackFolders[1] = "second\\";
    WriteLevel(1, Level(11, 10, {{0, 0}, {1, 0}}));
    folder.WriteBytes("second/level_1.bbl", {1, 2, 3});
    g_Editor.m_LevelIndex = 0;
    g_Editor.NewLevel(false);
    ASSERT_EQ(g_Editor.m_FileName, "level_1.bbl");
    Press(KEY_F7);
    EXPECT_EQ(g_GameApp.m_PackIndex, 1);
    ASSERT_EQ(boxes.size(), 1u);
    // The name shown belonged to the first pack's folder: it is not this pack's file.
    EXPECT_TRUE(g_Editor.m_FileName.empty());
    // Without a name the save takes the first free one in the new pack's folder, where level_1.bbl
    // is already in use.
    Press(KEY_F8);
    EXPECT_EQ(FileBytes("second/level_1.bbl"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "second/level_2.bbl"));
    // The first pack's file must not change either, so its bytes are compared with a fresh
    // encoding of the same record.
    EXPECT_EQ(FileBytes("levels/level_1.bbl"), ::WriteLevel(Level(11, 10, {{0, 0}, {1, 0}})));
}

// Each coordinate is judged on its own: (4, 4294967295, 7) loses just its row and becomes (4, 0,
// 7). The 19s show that the last cell of the grid is still accepted. No message appears, unlike
// for a block whose size takes it outside.
TEST_F(EditorFiles, TheEditorsReaderTakesACellAbove19AsCell0) {
    struct Case {
        uint32_t column, row, layer;
        std::array<float, 3> cell;
    } cases[] = {{20, 0, 0, {0, 0, 0}},
                 {4, 4294967295u, 7, {4, 0, 7}},
                 {19, 19, 19, {19, 19, 19}},
                 {100, 20, 1000, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.row << " " << c.layer);
        // The level has its full size of 20 on each axis, so 19 is a cell inside it.
        LevelRecord record = Level(20, 20, {{0, 0}});
        record.layers = 20;
        record.blocks[0].column = c.column;
        record.blocks[0].row = c.row;
        record.blocks[0].layer = c.layer;
        WriteLevel(1, record);
        boxes.clear();
        g_Editor.m_LevelIndex = 0;
        ASSERT_TRUE(g_Editor.LoadLevel(Folder()));
        EXPECT_TRUE(boxes.empty());
        ASSERT_EQ(Blocks().size(), 1u);
        EXPECT_EQ(Blocks()[0]->m_Cell[0], c.cell[0]);
        EXPECT_EQ(Blocks()[0]->m_Cell[1], c.cell[1]);
        EXPECT_EQ(Blocks()[0]->m_Cell[2], c.cell[2]);
        EXPECT_TRUE(EditorGridHolds());
    }
}

// Saving spreads the bonuses before it writes, which here would wipe the 7 and place two of kind
// 1. After a failed write the bonuses must stand as they did before.
TEST_F(EditorFiles, FailedSaveShowsTheMessageAndChangesNothing) {
    g_Editor.NewLevel(true);
    AddPlainBlocks(4);
    Blocks()[2]->m_Bonus = 7;
    g_Editor.m_BonusCounts[1] = 2;
    g_Editor.m_BonusTotal = 2;
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(g_Editor.SaveLevel("missing/folder/"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could't load the level");
    EXPECT_EQ(boxes[0].caption, "Zephyrlode 2 Orvane");
    EXPECT_EQ(Bonuses(), (std::vector<int32_t>{-1, -1, 7, -1}));
    EXPECT_EQ(g_Editor.m_BonusTotal, 2);
    // The free name it tried is not taken: the level still has no file.
    EXPECT_TRUE(g_Editor.m_FileName.empty());
}

// Lowering a count with F11 leaves the bonus on the block, so a block can carry a kind whose count
// is already 0. Taking that bonus off again must stop at 0 instead of giving -1.
TEST_F(EditorFiles, UnpinningOrRepinningAfterLoweringACountNeverGoesBelowZero) {
    struct Case {
        const char* what;
        int32_t bonusOnBlock;  // before the count of kind 3 is lowered to 0 with F11
        int key;
        int32_t bonusAfter;
    } cases[] = {
        {"F3 on a pinned block", 3 + CEditor::kPinnedBonus, KEY_F3, -1},
        {"F2 on a pinned block", 3 + CEditor::kPinnedBonus, KEY_F2, -1},
        {"Backspace on a placed bonus", 3, KEY_BACKSPACE, 3 + CEditor::kPinnedBonus},
        {"Backspace on a pinned block", 3 + CEditor::kPinnedBonus, KEY_BACKSPACE,
         3 + CEditor::kPinnedBonus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Editor.NewLevel(true);
        Press(KEY_ENTER);
        Blocks()[0]->m_Bonus = c.bonusOnBlock;
        // The bonus was put on the block by hand, so the counts are rebuilt from the blocks: kind
        // 3 then stands at 1.
        g_Editor.m_BonusCounts.fill(0);
        g_Editor.CountBonuses();
        Press(KEY_DELETE, 3);  // kind 3
        Press(KEY_F11);
        // Confirms that F11 really acted on kind 3, without which the rest of the case would prove
        // nothing.
        ASSERT_EQ(g_Editor.m_BonusCounts[3], 0);
        Press(c.key);
        EXPECT_EQ(Blocks()[0]->m_Bonus, c.bonusAfter);
        // After unpinning nothing is left to count. After Backspace the block has one pinned
        // bonus, so the old one comes off with the count held at 0 and the new one makes it 1;
        // without that floor, -1 + 1 would give 0.
        const int32_t expected = c.bonusAfter >= 0 ? 1 : 0;
        EXPECT_EQ(g_Editor.m_BonusCounts[3], expected);
        EXPECT_EQ(g_Editor.m_BonusTotal, expected);
    }
}

}  // namespace
