/*
 * Checks the level format from both sides: records are written to bytes and parsed back, and
 * hand-built word lists are parsed to see what is accepted, put right or refused. A file is five
 * header words followed by one array per block field, so the expected bytes and the size sums
 * below follow that layout. Parsing gives a result holding a success flag, an error text, the
 * record, a list of adjustments and whether a move array was read. The last tests cover the block
 * order used for saving and the reading and writing of files on disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <string>

#include "field/level_record.h"
#include "unit/field/level_bytes.h"

namespace {

// The values sit at the edges of what the parser takes unchanged, because the round trip needs a
// record that causes no adjustment. Backdrop 10 and floor 15 are kept where 11 and 16 are reset,
// style 311 is one below the first refused style, and bonus field 58 is kept. The second block
// stands in the last cell of the 12 x 9 x 3 level.
LevelRecord SampleRecord() {
    LevelRecord r;
    r.columns = 12;
    r.rows = 9;
    r.layers = 3;
    r.backdrop = 10;
    r.floor = 15;
    r.blocks = {
        {0, 0, 0, 0, 0, 0xFFFFFFFF, 0, 10},
        {11, 8, 2, 311, 58, 0x00123456, LevelBlock::MakeTextureWord(7, 7, true), 11},
        {3, 4, 0, 165, 1, 0x88FFFFFF, LevelBlock::MakeTextureWord(87, 0, false), 9},
        {5, 1, 1, 63, 30, 0x40FF0000, LevelBlock::MakeTextureWord(86, 3, false), 12},
    };
    return r;
}

TEST(LevelRecord, WriteThenParseThenWriteIsByteForByte) {
    const LevelRecord record = SampleRecord();
    const std::vector<uint8_t> bytes = WriteLevel(record);
    // Seven words per block plus five for the header, four bytes each: 4 blocks give (28 + 5) * 4
    // = 132 bytes.
    ASSERT_EQ(bytes.size(), (7 * record.blocks.size() + 5) * 4);

    const LevelParseResult parsed = ParseLevel(bytes);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.hasMoveArray);
    EXPECT_TRUE(parsed.adjustments.empty());
    EXPECT_EQ(parsed.record, record);
    // Comparing the bytes again catches a value that both directions get wrong in a way the record
    // comparison would not show.
    EXPECT_EQ(WriteLevel(parsed.record), bytes);
}

TEST(LevelRecord, WriterLaysOutHeaderAndArraysLittleEndian) {
    LevelRecord r;
    r.columns = 20;
    r.rows = 1;
    r.layers = 2;
    r.backdrop = 3;
    r.floor = 5;
    // The file holds one array per field, not one run per block, so these two blocks come out as
    // columns 1, 4, then rows 2, 5, then layers 3, 6. The bonus field shares a word with the
    // style, bonus in the high half: 7 and 84 become (7 << 16) + 84.
    r.blocks = {{1, 2, 3, 84, 7, 0xAABBCCDD, (4u << 16) + 105, 11},
                {4, 5, 6, 0, 0, 0xFFFFFFFF, 0, 10}};
    const std::vector<uint8_t> expected = LevelBytes({20, 1, 2, 2, (3u << 16) + 5,  //
                                                      1, 4, 2, 5, 3, 6,             //
                                                      (7u << 16) + 84, 0,           //
                                                      0xAABBCCDD, 0xFFFFFFFF,       //
                                                      (4u << 16) + 105, 0,          //
                                                      11, 10});
    EXPECT_EQ(WriteLevel(r), expected);
}

TEST(LevelRecord, BlockWordAccessors) {
    LevelBlock b;
    // The column is in the high half. The low half is the row, with 100 added for the second
    // atlas, so 104 reads as row 4 with AltAtlas true.
    b.textureWord = (3u << 16) + 104;
    EXPECT_EQ(b.TextureColumn(), 3u);
    EXPECT_EQ(b.TextureRow(), 4u);
    EXPECT_TRUE(b.AltAtlas());
    struct Bonus {
        uint16_t field;
        int kind;
        bool pinned;
    };
    // Field 0 means no bonus and gives kind -1. Fields 1 to 29 are kind + 1, and 30 to 58 are kind
    // + 30 with the bonus pinned, so 35 is kind 5 pinned. The cases take both ends of each range,
    // where an off-by-one would show.
    for (const Bonus& c : {Bonus{0, -1, false}, Bonus{1, 0, false}, Bonus{29, 28, false},
                           Bonus{30, 0, true}, Bonus{35, 5, true}, Bonus{58, 28, true}}) {
        b.bonusField = c.field;
        EXPECT_EQ(b.BonusKind(), c.kind) << c.field;
        EXPECT_EQ(b.BonusPinned(), c.pinned) << c.field;
    }
    // The move is stored with 10 added, which keeps a move of -1 from being a negative word; 10
    // itself stands for no move.
    b.moveWord = 9;
    EXPECT_EQ(b.Move(), -1);
}

TEST(LevelRecord, OldSixArrayFormHasNoMoves) {
    OneBlockWords file;
    file.withMoves = false;
    file.styleWord = 5;
    const LevelParseResult parsed = ParseLevel(file.Bytes());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_FALSE(parsed.hasMoveArray);
    // Without the seventh array each block must get the word 10. A 0 here would read as a move of
    // -10.
    EXPECT_EQ(parsed.record.blocks.at(0).moveWord, 10u);
    EXPECT_EQ(parsed.record.blocks.at(0).style, 5);
}

TEST(LevelRecord, EmptyLevelAndTrailingBytes) {
    std::vector<uint8_t> bytes = LevelBytes({1, 1, 1, 0, 0});
    bytes.push_back(0xEE);  // not a whole word: ignored
    const LevelParseResult parsed = ParseLevel(bytes);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.record.blocks.empty());
}

// One damaged file and a fragment of the error it must cause. A fragment is enough to prove that
// the right check refused the file while leaving the rest of the wording free.
struct CorruptCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* errorPart;  // null: accepted with an adjustment
};

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<CorruptCase> CorruptCases() {
    // Starts from a fresh valid one-block file for each case and changes it before turning it into
    // bytes, so a refusal can only come from the field named in the case.
    auto with = [](auto change) {
        OneBlockWords file;
        change(file);
        return file.Bytes();
    };
    // The limits are tested just outside: 19 bytes is one short of the 20-byte header, 8001 is one
    // above the block limit, and 21 is one above the largest level side. The style 400 case also
    // carries a bonus in the high half, and the error must still name 400, not the whole word.
    return {
        {"empty", {}, "header"},
        {"truncated_header", Truncated(OneBlockWords{}.Bytes(), 19), "header"},
        {"negative_count", with([](OneBlockWords& f) { f.count = 0xFFFFFFFF; }), "block count"},
        {"count_above_8000", with([](OneBlockWords& f) { f.count = 8001; }), "block count"},
        {"count_past_the_end", with([](OneBlockWords& f) { f.count = 2; }), "announces"},
        {"zero_columns", with([](OneBlockWords& f) { f.columns = 0; }), "level size"},
        {"21_rows", with([](OneBlockWords& f) { f.rows = 21; }), "level size"},
        {"21_layers", with([](OneBlockWords& f) { f.layers = 21; }), "level size"},
        {"style_312", with([](OneBlockWords& f) { f.styleWord = 312; }), "style 312"},
        {"style_400", with([](OneBlockWords& f) { f.styleWord = (3u << 16) + 400; }), "style 400"},
        {"column_20", with([](OneBlockWords& f) { f.column = 20; }), "grid"},
        {"huge_layer", with([](OneBlockWords& f) { f.layer = 0xFFFFFFFF; }), "grid"},
        // Style 165 covers 3 rows: from row 18 it runs past row 19.
        {"block_past_row_19", with([](OneBlockWords& f) {
             f.styleWord = 165;
             f.row = 18;
         }),
         "grid"},
    };
}

TEST(LevelRecord, CorruptFilesAreRejectedWithAReason) {
    for (const CorruptCase& c : CorruptCases()) {
        SCOPED_TRACE(c.name);
        const LevelParseResult parsed = ParseLevel(c.bytes);
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
}

// Unlike bad sizes, styles or cells, a bad backdrop, floor or bonus does not refuse the file. The
// value becomes 0, its neighbours stay as they were, and an adjustment is recorded.
TEST(LevelRecord, OutOfRangeLooksAndBonusesArePutRight) {
    struct Case {
        const char* name;
        OneBlockWords file;
        uint16_t backdrop, floor, bonusField;
        bool hasMoves;
    };
    // The base file has backdrop 4, floor 6 and bonus 7, all different from 0, so a reset shows up
    // and so does a value reset by mistake.
    auto file = [](auto change) {
        OneBlockWords f;
        f.looks = (4u << 16) + 6;
        f.styleWord = 7u << 16;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"valid", file([](OneBlockWords&) {}), 4, 6, 7, true},
        {"backdrop_11", file([](OneBlockWords& f) { f.looks = (11u << 16) + 6; }), 0, 6, 7, true},
        {"floor_16", file([](OneBlockWords& f) { f.looks = (4u << 16) + 16; }), 4, 0, 7, true},
        {"bonus_70", file([](OneBlockWords& f) { f.styleWord = 70u << 16; }), 4, 6, 0, true},
        {"bonus_58", file([](OneBlockWords& f) { f.styleWord = 58u << 16; }), 4, 6, 58, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelParseResult parsed = ParseLevel(c.file.Bytes());
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.record.backdrop, c.backdrop);
        EXPECT_EQ(parsed.record.floor, c.floor);
        EXPECT_EQ(parsed.record.blocks.at(0).bonusField, c.bonusField);
        // The two cases whose values are in range must leave the list empty; the other three must
        // each report a change.
        EXPECT_EQ(parsed.adjustments.empty(),
                  std::string(c.name).starts_with("valid") || std::string(c.name) == "bonus_58");
    }
}

TEST(LevelRecord, PartialMoveArrayIsIgnored) {
    // Two blocks, six arrays, and one word of the move array.
    std::vector<uint32_t> words = {10, 10, 10, 2, 0,          0,          1, 0, 0,
                                   0,  0,  0,  0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 11};
    const LevelParseResult parsed = ParseLevel(LevelBytes(words));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_FALSE(parsed.hasMoveArray);
    // The one move word present, 11, belongs to this block but must not be used: the array counts
    // as a whole or not at all.
    EXPECT_EQ(parsed.record.blocks.at(0).moveWord, 10u);
    EXPECT_EQ(parsed.adjustments.size(), 1u);
}

// The editor's block order: bright blocks (0x88FFFFFF and above) first by texture key
// row x 10 + column, then the others in list order with see-through alphas saved as hidden.
TEST(LevelRecord, ArrangeForSaveOrdersBrightBlocksByTextureKeyThenTheOthers) {
    // The id goes into the column because the arranging step reorders blocks but leaves columns
    // alone, so the columns of the saved list spell out the order.
    auto block = [](uint32_t id, uint32_t colour, uint32_t column, uint32_t row, bool alt) {
        LevelBlock b;
        b.column = id;  // identifies the block
        b.colour = colour;
        b.textureWord = LevelBlock::MakeTextureWord(column, row, alt);
        return b;
    };
    LevelRecord r;
    r.blocks = {
        block(0, 0x88FFFFFE, 0, 0, false),   // just below bright: second pass
        block(1, 0xFFFFFFFF, 4, 2, false),   // key 24
        block(2, 0x00FFFFFF, 0, 0, false),   // hidden: second pass, alpha stays 0
        block(3, 0xFFFFFFFF, 3, 2, true),    // key 23, second atlas
        block(4, 0x88FFFFFF, 3, 2, false),   // key 23, after block 3 (list order)
        block(5, 0x40FFFFFF, 0, 0, false),   // shown see-through: saved hidden
        block(6, 0xFFFFFFFF, 7, 17, false),  // key 177: no atlas cell, still written once
        block(7, 0x41FFFFFF, 1, 0, false),   // alpha 0x41 is kept
        block(8, 0xFFFFFFFF, 87, 0, false),  // water, key 87
    };
    const LevelRecord saved = ArrangeLevelForSave(r);
    std::vector<uint32_t> order;
    for (const LevelBlock& b : saved.blocks)
        order.push_back(b.column);
    // The bright blocks have keys 23, 23, 24, 87 and 177, giving ids 3, 4, 1, 8, 6. The atlas is
    // not part of the key, so 3 and 4 tie and keep their list order. The remaining ids 0, 2, 5, 7
    // follow as listed.
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 4, 1, 8, 6, 0, 2, 5, 7}));
    EXPECT_EQ(saved.blocks[7].colour, 0x00FFFFFFu) << "alpha 0x40 saved as 0";
    EXPECT_EQ(saved.blocks[8].colour, 0x41FFFFFFu);
    EXPECT_EQ(saved.blocks[0].textureWord, r.blocks[3].textureWord);
    EXPECT_EQ(ArrangeLevelForSave(saved), saved) << "saving twice gives the same file";
}

TEST(LevelRecord, WriteLevelBytesReplacesTheFile) {
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path =
        ::testing::TempDir() + "zl_level_write_test_" + std::to_string(::getpid()) + ".bbl";
    const std::vector<uint8_t> first = WriteLevel(SampleRecord());
    ASSERT_TRUE(WriteLevelBytes(path, first));
    // The second level is only 20 bytes against 132 for the first, so any tail left over from the
    // longer file would make the comparison fail.
    const std::vector<uint8_t> second = LevelBytes({1, 1, 1, 0, 0});
    ASSERT_TRUE(WriteLevelBytes(path, second));
    EXPECT_EQ(ReadLevelBytes(path), second);
    EXPECT_FALSE(WriteLevelBytes("/nonexistent-folder/level_1.bbl", second));
    EXPECT_FALSE(ReadLevelBytes("/nonexistent-folder/level_1.bbl").has_value());
    std::remove(path.c_str());
}

}  // namespace
