/*
 * Loads level files from a scratch folder through g_GameFiles and checks what arrives in the
 * global field, editor, machine, camera and block objects. Sound files are mostly written from a
 * LevelRecord; odd or damaged ones are built word by word with OneBlockWords and LevelBytes. A
 * load has three outcomes: Loaded, NoSuchLevel without a message, and Corrupt with one message box
 * and no change of state. As the globals keep their contents between loads, tests that load
 * repeatedly either clear the block field or compare state summaries. The last test goes the other
 * way, from a block to a file and back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "platform/os/crt_rand.h"
#include "platform/os/message_box.h"
#include "support/level_load_objects.h"
#include "support/os_support.h"
#include "unit/field/grid_invariant.h"
#include "unit/field/level_bytes.h"
#include "unit/scratch_folder.h"

namespace {

class LevelLoading : public ::testing::Test {
protected:
    void WriteLevel(const std::string& name, const std::vector<uint8_t>& bytes) {
        m_Folder.WriteBytes("pack/" + name, bytes);
    }
    void WriteLevel(const std::string& name, const LevelRecord& record) {
        // The leading :: is needed: inside the class the member overloads hide the free function
        // that turns a record into bytes.
        WriteLevel(name, ::WriteLevel(record));
    }
    // The index counts from 0 and the file names from 1, so index 0 reads level_1.bbl.
    CGameFiles::LevelLoadResult Load(int index = 0) {
        return g_GameFiles.LoadLevel("pack/", index);
    }
    // Collects the blocks in list order, which the tests rely on as file order. The field keeps
    // the blocks, so the pointers hold only as long as they stay in it.
    std::vector<CBlock*> Blocks() {
        std::vector<CBlock*> blocks;
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
            blocks.push_back(node->element);
        return blocks;
    }
    // One block loaded from a one-block file.
    CBlock& LoadOne(const OneBlockWords& file) {
        // Emptied first, so that the one block found below can only come from this file. The
        // returned reference therefore holds only until the next call.
        g_GameBlockField.Clear();
        WriteLevel("level_1.bbl", file.Bytes());
        EXPECT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
        EXPECT_EQ(Blocks().size(), 1u);
        // The checks above do not stop the helper; at() throws if the load failed instead of
        // reading from an empty vector.
        return *Blocks().at(0);
    }

    // Everything a level load may change, as text.
    std::string StateSummary() {
        // Text, so that one comparison covers everything and a failure shows which value moved.
        // The random state belongs in it because a successful load seeds the generator.
        std::ostringstream s;
        s << "field " << g_Field.m_HalfWidth << " " << g_Field.m_HalfHeight << " "
          << g_Field.m_ScaleX << " " << g_Field.m_ScaleY << " " << g_Field.m_BackdropIndex << " "
          << g_Field.m_FloorIndex << " top " << g_Field.m_Walls[0].m_Position[1] << "\n";
        s << "editor " << g_Editor.m_Columns << " " << g_Editor.m_Rows << " " << g_Editor.m_Layers
          << "\n";
        s << "machine " << g_Machine.m_Position[0] << " " << g_Machine.m_Position[1] << "\n";
        s << "camera " << g_GameProgress.m_BaseCameraDistance << " rand " << os::RandState()
          << "\n";
        s << "generators " << g_GameBlockField.m_GeneratorCount << "\n";
        for (CBlock* b : Blocks()) {
            s << "block " << b->m_Style << " " << b->m_Cell[0] << "," << b->m_Cell[1] << ","
              << b->m_Cell[2] << " hits " << b->m_Hits << "\n";
        }
        // A cell taken by a block reads 10 and a free one 0, so the sum shows cells taken or freed
        // by a load that should have changed nothing.
        int occupied = 0;
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 20; ++r)
                for (int l = 0; l < 20; ++l)
                    occupied += g_GameBlockField.GridCell(c, r, l);
        s << "grid " << occupied << "\n";
        return s.str();
    }

    ScratchFolder m_Folder;
    testsupport::LevelLoadObjects m_Objects;
    std::vector<os::MessageBoxCall> m_Boxes;
    // Declared after m_Boxes, which its callback writes to: members are built in this order and
    // destroyed in reverse, so the vector outlives the sink.
    testsupport::ScopedMessageBoxSink m_Sink{
        [this](const os::MessageBoxCall& call) { m_Boxes.push_back(call); }};
};

TEST_F(LevelLoading, SetsLayoutLooksSizesMachineCameraAndBlocks) {
    LevelRecord r;
    r.columns = 10;
    r.rows = 10;
    r.layers = 4;
    r.backdrop = 7;
    r.floor = 12;
    r.blocks = {{0, 0, 0, 0, 0, 0xFFFFFFFF, 0, 10}, {9, 9, 2, 165, 0, 0xFF00FF00, 0, 10}};
    r.blocks[1].column = 7;  // three columns wide: 7..9
    r.blocks[1].row = 7;
    WriteLevel("level_1.bbl", r);
    // A known state, so that the seeding by the load can be seen below.
    os::SetRandState(12345);

    ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
    EXPECT_FLOAT_EQ(g_Field.m_HalfWidth, 62.0f);
    EXPECT_FLOAT_EQ(g_Field.m_HalfHeight, 56.0f);
    EXPECT_FLOAT_EQ(g_Field.m_Walls[CField::WALL_BOTTOM].m_Position[1], -50.5f);
    EXPECT_EQ(g_Field.m_BackdropIndex, 7);
    EXPECT_EQ(g_Field.m_FloorIndex, 12);
    EXPECT_EQ(g_Editor.m_Columns, 10);
    EXPECT_EQ(g_Editor.m_Rows, 10);
    EXPECT_EQ(g_Editor.m_Layers, 4);
    // 1.4 - 56 + 12.5 = -42.1, which is 8.4 above the bottom wall at -50.5.
    EXPECT_EQ(g_Machine.m_Position, (math::Vec3{0.0f, 1.4f - 56.0f + 12.5f, 0.0f}));
    EXPECT_FLOAT_EQ(g_GameProgress.m_BaseCameraDistance, 8 * 10 + 91 + 8);
    EXPECT_NE(os::RandState(), 12345u) << "the generator is seeded from the clock";

    const std::vector<CBlock*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->m_Position, (math::Vec3{-54, 51, 0}));
    EXPECT_EQ(blocks[1]->m_Cell, (math::Vec3{7, 7, 2}));
    // Cell and position refer to the block's first cell, top left, and not to the middle of its 3
    // x 3 cells; the half size tells how far it reaches.
    EXPECT_EQ(blocks[1]->m_Position, g_Field.CellCentre(7, 7, 2));
    EXPECT_EQ(blocks[1]->m_HalfSize, (math::Vec3{18, 9, 3}));
    EXPECT_EQ(blocks[1]->m_Kind, 69);
    EXPECT_EQ(blocks[1]->m_Colour, 0xFF00FF00u);
    // The far corner of the 3 x 3 block is taken, while the layer behind it stays free, as the
    // block is one layer deep.
    EXPECT_EQ(g_GameBlockField.GridCell(9, 9, 2), 10);
    EXPECT_EQ(g_GameBlockField.GridCell(9, 9, 3), 0);
    EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
    EXPECT_TRUE(m_Boxes.empty());

    // The removal frees the cells again.
    for (CBlock* b : blocks) {
        g_GameBlockField.FreeBlockCells(*b);
        // The flag goes together with the cells. Checking after each block shows that freeing one
        // leaves the cells of the other alone.
        b->m_InGrid = 0;
        EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
    }
}

TEST_F(LevelLoading, HitsAndPassesByStyleAndHiddenState) {
    struct Case {
        int style;
        bool hidden;
        int hits, passes;
    };
    // A hidden block has 2 hits whatever its style would give: style 60 has 2 hits but still 3
    // passes. The styles with 50 hits keep them when hidden.
    const Case cases[] = {
        {0, false, 1, 1},    {0, true, 2, 1},    {6, false, 2, 2},   {6, true, 2, 2},
        {29, false, 2, 2},   {59, false, 3, 3},  {60, true, 2, 3},   {66, false, 3, 3},
        {15, false, 1, 2},   {15, true, 2, 2},   {63, false, 50, 1}, {63, true, 50, 1},
        {80, false, 50, 2},  {81, true, 50, 2},  {83, false, 50, 2}, {84, true, 50, 2},
        {164, false, 50, 2}, {164, true, 50, 2}, {88, false, 1, 2},  {91, false, 1, 2},
        {97, false, 1, 2},   {98, false, 1, 2},  {100, false, 1, 2}, {136, false, 1, 2},
        {137, false, 1, 2},  {151, false, 1, 2}, {158, false, 1, 2}, {163, false, 1, 2},
        {298, false, 1, 2},  {302, true, 2, 2},  {61, false, 1, 1},  {82, false, 1, 1},
    };
    LevelRecord r;
    r.columns = r.rows = r.layers = 20;
    int i = 0;
    for (const Case& c : cases) {
        LevelBlock b;
        // Ten blocks to a line, 2 columns and 5 rows apart, so that the multi-cell styles do not
        // overlap: case 13 goes to column 6, row 5, and the last one, case 31, to column 2, row
        // 15.
        b.column = static_cast<uint32_t>(2 * (i % 10));
        b.row = static_cast<uint32_t>(5 * (i / 10));
        b.style = static_cast<uint16_t>(c.style);
        // Alpha 0 in the file is what marks a block as hidden.
        b.colour = c.hidden ? 0x00FFFFFF : 0xFF808080;
        r.blocks.push_back(b);
        ++i;
    }
    WriteLevel("level_1.bbl", r);
    ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
    const std::vector<CBlock*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), std::size(cases));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        SCOPED_TRACE(::testing::Message()
                     << "style " << cases[k].style << (cases[k].hidden ? " hidden" : ""));
        EXPECT_EQ(blocks[k]->m_Hits, cases[k].hits);
        EXPECT_EQ(blocks[k]->m_Passes, cases[k].passes);
        EXPECT_EQ(blocks[k]->m_Kind, FindBlockStyle(cases[k].style)->kind);
        EXPECT_EQ(blocks[k]->m_Rotation, FindBlockStyle(cases[k].style)->rotation);
        EXPECT_EQ(blocks[k]->m_HalfSize, FindBlockStyle(cases[k].style)->halfSize);
    }
    // The two blocks of style 164, one visible and one hidden. The indexes below are places in the
    // case table: 16 is the first 164, 30 is style 61, 12 to 14 are styles 80, 81 and 83.
    EXPECT_EQ(g_GameBlockField.m_GeneratorCount, 2);
    EXPECT_FLOAT_EQ(blocks[16]->m_SpawnTimer, 3.5f) << "a generator waits one period";
    EXPECT_EQ(blocks[30]->m_Material.Specular, (gfx::ColorValue{1, 1, 1, 0}))
        << "explosive blocks shine white";
    EXPECT_EQ(blocks[12]->m_Move, (math::Vec3{-1, 0, 0})) << "pusher 80 is pushed left";
    EXPECT_EQ(blocks[13]->m_Move, (math::Vec3{1, 0, 0})) << "pusher 81 is pushed right";
    EXPECT_EQ(blocks[14]->m_SwitchMaterial.Diffuse, (gfx::ColorValue{1, 0, 0, 1}));
    EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
}

TEST_F(LevelLoading, AFullGridAndBlocksReachingTheLastCellsLoad) {
    LevelRecord r;
    r.columns = r.rows = r.layers = 20;
    // 20 x 20 x 20 = 8000 blocks, the largest count a file may have; 9000 is refused as corrupt in
    // a later test.
    for (uint32_t c = 0; c < 20; ++c)
        for (uint32_t row = 0; row < 20; ++row)
            for (uint32_t l = 0; l < 20; ++l)
                r.blocks.push_back({c, row, l, 0, 0, 0xFFFFFFFF, 0, 10});
    WriteLevel("level_1.bbl", r);
    ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
    EXPECT_EQ(Blocks().size(), 8000u);
    EXPECT_EQ(g_GameBlockField.GridCell(19, 19, 19), 10);
    EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
    g_GameBlockField.UpdateFalling(0.0f);  // nothing falls in a full grid; it recounts
    EXPECT_EQ(g_GameBlockField.m_BlocksLeft, 8000) << "every block counts until a ball hits one";

    g_GameBlockField.Clear();
    // Both blocks end on the last cell: the first covers columns and layers 17 to 19, the second
    // layers 8 to 11 and rows 8 to 11 in column 19.
    r.blocks = {{17, 19, 17, 166, 0, 0xFFFFFFFF, 0, 10},  // 3 columns, 1 row, 3 layers
                {19, 8, 8, 310, 0, 0xFFFFFFFF, 0, 10}};   // 1 column, 4 rows, 4 layers
    WriteLevel("level_1.bbl", r);
    ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
    EXPECT_EQ(g_GameBlockField.GridCell(19, 19, 19), 10);
    EXPECT_EQ(g_GameBlockField.GridCell(19, 11, 11), 10);
    EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
}

TEST_F(LevelLoading, BonusFieldsGiveTheBonusKind) {
    struct Case {
        uint32_t field;
        int bonus;
    };
    // Field 0 means no bonus. 1 to 29 give the kind as field - 1, and 30 to 58 give the same kinds
    // again as field - 30, so 35 is kind 5. From 59 on there is no bonus.
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{29, 28}, Case{30, 0}, Case{35, 5},
                          Case{58, 28}, Case{59, -1}, Case{70, -1}, Case{0xFFFF, -1}}) {
        OneBlockWords file;
        // The bonus field is the high half of the word and the style the low half; style 2 has to
        // survive even the field 0xFFFF.
        file.styleWord = (c.field << 16) + 2;
        const CBlock& b = LoadOne(file);
        EXPECT_EQ(b.m_Bonus, c.bonus) << "field " << c.field;
        EXPECT_EQ(b.m_Style, 2);
    }
}

TEST_F(LevelLoading, TextureWordGivesCellAtlasAndWater) {
    struct Case {
        uint32_t word;
        int column, row, alt, water;
    };
    // The high half is the texture column. The low half is the row, plus 100 for the other atlas:
    // 104 is row 4 with m_AltAtlas set. Column 87 marks water with either atlas, and its neighbour
    // 86 does not.
    for (const Case& c : {Case{(3u << 16) + 104, 3, 4, 1, 0}, Case{(3u << 16) + 4, 3, 4, 0, 0},
                          Case{(87u << 16) + 0, 87, 0, 0, 1}, Case{(87u << 16) + 100, 87, 0, 1, 1},
                          Case{(86u << 16) + 2, 86, 2, 0, 0}}) {
        OneBlockWords file;
        file.textureWord = c.word;
        const CBlock& b = LoadOne(file);
        SCOPED_TRACE(c.word);
        EXPECT_EQ(b.m_TexCell[0], c.column);
        EXPECT_EQ(b.m_TexCell[1], c.row);
        EXPECT_EQ(b.m_AltAtlas, c.alt);
        EXPECT_EQ(b.m_Water, c.water);
        EXPECT_EQ(b.m_TextureWord, static_cast<int32_t>(c.word));
    }
}

TEST_F(LevelLoading, IndestructibleStyleIsWhiteOnTheStripAndNeverHidden) {
    OneBlockWords file;
    file.styleWord = 63;
    // Alpha 0 would hide a block of another style and leave it 2 hits; this style turns opaque
    // white and keeps its 50.
    file.colour = 0x00123456;
    file.textureWord = (5u << 16) + 3;
    const CBlock& b = LoadOne(file);
    EXPECT_EQ(b.m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(b.m_Material.Diffuse, (gfx::ColorValue{1, 1, 1, 1}));
    // Only the column from the file is replaced, 5 by the fixed one; the row 3 is kept.
    EXPECT_EQ(b.m_TexCell[0], TEXTURE_COLUMN_INDESTRUCTIBLE);
    EXPECT_EQ(b.m_TexCell[1], 3);
    EXPECT_EQ(b.m_Hits, 50);
    EXPECT_EQ(b.m_Kind, BLOCK_KIND_INDESTRUCTIBLE);
}

TEST_F(LevelLoading, MoveWords) {
    struct Case {
        const char* name;
        uint32_t style, moveWord;
        bool withMoves;
        math::Vec3 move;
        int moving;
    };
    // The move is the word minus 10, so 11 is one to the right and 0 is -10. Words above 110 give
    // no move. Other values are kept in m_Move, but only a step of 1 or -1 sets a block moving,
    // and only a block of one cell. A pusher's own direction replaces the one in the file.
    const Case cases[] = {
        {"right", 0, 11, true, {1, 0, 0}, 1},
        {"left", 0, 9, true, {-1, 0, 0}, 1},
        {"none", 0, 10, true, {0, 0, 0}, 0},
        {"two_stays_without_moving", 0, 12, true, {2, 0, 0}, 0},
        {"hundred_stays", 0, 110, true, {100, 0, 0}, 0},
        {"above_hundred_is_none", 0, 111, true, {0, 0, 0}, 0},
        {"huge_is_none", 0, 0xFFFFFFFF, true, {0, 0, 0}, 0},
        {"word_zero_is_minus_ten", 0, 0, true, {-10, 0, 0}, 0},
        {"old_form", 0, 11, false, {0, 0, 0}, 0},
        {"multi_cell_does_not_move", 74, 11, true, {1, 0, 0}, 0},
        {"pusher_direction_wins", 80, 11, true, {-1, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneBlockWords file;
        file.styleWord = c.style;
        file.moveWord = c.moveWord;
        // The old form of the file ends before the move array, so the move word 11 is not written
        // at all.
        file.withMoves = c.withMoves;
        const CBlock& b = LoadOne(file);
        EXPECT_EQ(b.m_Move, c.move);
        EXPECT_EQ(b.m_Moving, c.moving);
    }
}

TEST_F(LevelLoading, CorruptFilesChangeNothingAndSayCouldntLoadTheLevel) {
    // A valid level in place first, so that any change would show.
    LevelRecord valid;
    valid.columns = 12;
    valid.rows = 14;
    valid.layers = 2;
    valid.backdrop = 3;
    valid.floor = 4;
    valid.blocks = {{1, 2, 1, 164, 0, 0xFFFFFFFF, 0, 10}};
    WriteLevel("level_1.bbl", valid);
    ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
    // Taken after the valid load; each corrupt file below has to leave exactly this text.
    const std::string before = StateSummary();

    auto with = [](auto change) {
        OneBlockWords f;
        // Size and looks differ from the valid level, so a load that applied the header before
        // finding the damage would show in the summary.
        f.columns = 20;
        f.looks = (9u << 16) + 9;
        change(f);
        return f.Bytes();
    };
    // 17 bytes end inside the fifth word of the header, which is 20 bytes long.
    auto truncated = [](std::vector<uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"empty", {}},
        {"truncated_header", truncated(OneBlockWords{}.Bytes(), 17)},
        {"n_past_the_end", with([](OneBlockWords& f) { f.count = 3; })},
        {"n_above_8000", with([](OneBlockWords& f) { f.count = 9000; })},
        {"block_past_row_19", with([](OneBlockWords& f) {
             // Rows 17 to 20 would be needed, one more than the grid has. The next case does the
             // same with two columns from column 19.
             f.styleWord = 142;  // four rows
             f.row = 17;
         })},
        {"block_past_column_19", with([](OneBlockWords& f) { f.column = 19, f.styleWord = 74; })},
        {"style_400", with([](OneBlockWords& f) { f.styleWord = 400; })},
        {"rows_0", with([](OneBlockWords& f) { f.rows = 0; })},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        m_Boxes.clear();
        WriteLevel("level_1.bbl", bytes);
        EXPECT_EQ(Load(), CGameFiles::LevelLoadResult::Corrupt);
        EXPECT_EQ(StateSummary(), before);
        // One box for each failed load; the assertion also guards the access to the first entry
        // below.
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0].text, "Could't load the level");
        EXPECT_EQ(m_Boxes[0].caption, kGameTitle);
        EXPECT_EQ(m_Boxes[0].icon, os::MessageBoxIcon::Error);
    }
}

// A level file that is there but cannot be read is no missing level: the player is told.
TEST_F(LevelLoading, ALevelFileThatCannotBeReadIsToldAsCorrupt) {
    struct Fault {
        const char* what;
        std::function<void(const std::filesystem::path& file)> make;
    };
    std::vector<Fault> faults = {
        {"a folder of that name",
         [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
        {"larger than any level",
         [](const std::filesystem::path& file) {
             // Four bytes above 16 MiB, so the size alone has to be enough to refuse the file.
             std::ofstream(file, std::ios::binary) << std::string((16u << 20) + 4, '\0');
         }},
    };
    if (::geteuid() != 0) {  // the superuser reads every file
        faults.push_back({"no permission", [](const std::filesystem::path& file) {
                              std::ofstream(file, std::ios::binary) << std::string(20, '\1');
                              std::filesystem::permissions(file, std::filesystem::perms::none);
                          }});
    }
    // level_1 and level_3 make the count 2, so index 1 passes the count test.
    WriteLevel("level_1.bbl", LevelRecord{});
    WriteLevel("level_3.bbl", LevelRecord{});
    const std::filesystem::path file = m_Folder.Root() / "pack" / "level_2.bbl";
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        ASSERT_EQ(Load(0), CGameFiles::LevelLoadResult::Loaded);
        // Taken anew in each round, because the load just before it seeds the random state from
        // the clock.
        const std::string before = StateSummary();
        fault.make(file);
        m_Boxes.clear();
        EXPECT_EQ(Load(1), CGameFiles::LevelLoadResult::Corrupt);
        EXPECT_EQ(StateSummary(), before);
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0].text, "Could't load the level");
        // The rights are given back and the file or folder removed, so that the next fault can use
        // the same name.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(file);
    }
}

TEST_F(LevelLoading, OutOfRangeLooksBonusAndPartialMovesAreClamped) {
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        int backdrop, floor, bonus;
        math::Vec3 move;
    };
    // A sound file with backdrop 4, floor 5 and bonus field 3, which is kind 2; each case spoils
    // one value and the others have to come through.
    OneBlockWords base;
    base.looks = (4u << 16) + 5;
    base.styleWord = 3u << 16;
    auto words = [&](auto change) {
        OneBlockWords f = base;
        change(f);
        return f.Words();
    };
    // Two blocks, with each array holding two words except the last: only one move word follows.
    std::vector<uint32_t> partial = {10,         10, 10, 2, (4u << 16) + 5, 0,        1,
                                     0,          0,  0,  0, 3u << 16,       3u << 16, 0xFFFFFFFF,
                                     0xFFFFFFFF, 0,  0,  11};
    // A value out of range falls back alone: backdrop 11 and floor 16 become 0, bonus field 70
    // becomes none. An incomplete move array is ignored as a whole, so even the first block, whose
    // word 11 is there, does not move.
    const Case cases[] = {
        {"backdrop_11", words([](OneBlockWords& f) { f.looks = (11u << 16) + 5; }), 0, 5, 2, {}},
        {"floor_16", words([](OneBlockWords& f) { f.looks = (4u << 16) + 16; }), 4, 0, 2, {}},
        {"bonus_70", words([](OneBlockWords& f) { f.styleWord = 70u << 16; }), 4, 5, -1, {}},
        {"partial_move_array", partial, 4, 5, 2, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_GameBlockField.Clear();
        m_Boxes.clear();
        WriteLevel("level_1.bbl", LevelBytes(c.words));
        ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
        EXPECT_EQ(g_Field.m_BackdropIndex, c.backdrop);
        EXPECT_EQ(g_Field.m_FloorIndex, c.floor);
        ASSERT_FALSE(Blocks().empty());
        EXPECT_EQ(Blocks()[0]->m_Bonus, c.bonus);
        EXPECT_EQ(Blocks()[0]->m_Move, c.move);
        // Unlike damage to the structure, these values are put right without telling the player.
        EXPECT_TRUE(m_Boxes.empty());
        EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
    }
}

TEST_F(LevelLoading, MissingLevelsAreTheEndOfThePackAndSayNothing) {
    LevelRecord r;
    WriteLevel("level_1.bbl", r);
    WriteLevel("level_3.bbl", r);
    EXPECT_EQ(Load(0), CGameFiles::LevelLoadResult::Loaded);
    EXPECT_EQ(Load(1), CGameFiles::LevelLoadResult::NoSuchLevel) << "level_2.bbl is missing";
    EXPECT_EQ(Load(2), CGameFiles::LevelLoadResult::NoSuchLevel) << "only two files: index 2 "
                                                                    "fails the count test";
    EXPECT_EQ(Load(-1), CGameFiles::LevelLoadResult::NoSuchLevel);
    EXPECT_EQ(g_GameFiles.LoadLevel("pack\\", 0), CGameFiles::LevelLoadResult::Loaded)
        << "the game's backslash folders work";

    // A folder without levels and a folder that does not exist give the same silent answer.
    m_Folder.MakeFolder("empty");
    EXPECT_EQ(g_GameFiles.LoadLevel("empty/", 0), CGameFiles::LevelLoadResult::NoSuchLevel);
    EXPECT_EQ(g_GameFiles.LoadLevel("absent/", 0), CGameFiles::LevelLoadResult::NoSuchLevel);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(LevelLoading, IsLastLevelCountsTheLevelFiles) {
    WriteLevel("level_1.bbl", LevelRecord{});
    // If this file were counted, the pack would have two levels and level 1 would not be the last.
    m_Folder.Write("pack/notes.txt", "not a level");
    EXPECT_TRUE(g_GameFiles.IsLastLevel("pack/", 1));
    EXPECT_FALSE(g_GameFiles.IsLastLevel("pack/", 0));
    EXPECT_FALSE(g_GameFiles.IsLastLevel("pack/", -3));
    WriteLevel("level_2.bbl", LevelRecord{});
    EXPECT_FALSE(g_GameFiles.IsLastLevel("pack/", 1));
    EXPECT_TRUE(g_GameFiles.IsLastLevel("pack/", 2));
    // The number counts from 1 and is compared with the count of level files; an absent folder has
    // none, so level 1 is already past the end.
    EXPECT_TRUE(g_GameFiles.IsLastLevel("absent/", 1));
}

TEST_F(LevelLoading, EditorBlocksSaveAndLoadBack) {
    CBlock block;
    block.m_Cell = {4, 5, 1};
    block.m_Style = 84;
    block.m_Bonus = 33;  // kind 4 pinned by the author
    block.m_Colour = 0xFF204060;
    block.m_TexCell[0] = 6;
    block.m_TexCell[1] = 2;
    block.m_AltAtlas = 1;
    block.m_Move = {-1, 0, 0};
    // Each word is the inverse of what the load reads: the bonus is stored plus 1 (33 as 34), the
    // row plus 100 for the other atlas (2 as 102) and the move plus 10 (-1 as 9).
    const LevelBlock saved = CGameFiles::LevelBlockFromBlock(block);
    EXPECT_EQ(saved.StyleWord(), (34u << 16) + 84);
    EXPECT_EQ(saved.textureWord, (6u << 16) + 102);
    EXPECT_EQ(saved.moveWord, 9u);

    LevelRecord r;
    r.blocks = {saved};
    // No level has been written in this test yet, so the folder has to be made before saving.
    m_Folder.MakeFolder("pack");
    ASSERT_TRUE(CGameFiles::SaveLevelFile("pack/level_1.bbl", r));
    ASSERT_EQ(Load(), CGameFiles::LevelLoadResult::Loaded);
    const CBlock& loaded = *Blocks().at(0);
    EXPECT_EQ(loaded.m_Cell, block.m_Cell);
    // The round trip does not give back 33: field 34 lies in the second range, and 34 - 30 is kind
    // 4.
    EXPECT_EQ(loaded.m_Bonus, 4);
    EXPECT_EQ(loaded.m_TexCell[1], 2);
    EXPECT_EQ(loaded.m_AltAtlas, 1);
}

}  // namespace
