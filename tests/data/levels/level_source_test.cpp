// The level-source compiler: what a good source becomes, and a clear "file:line" message for
// every kind of mistake an author makes.

#include <gtest/gtest.h>

#include <string>

#include "datagen/levels/level_source.h"
#include "field/block_style.h"

namespace {

using datagen::levels::CompileLevelSource;

constexpr const char* kGood = R"(# a comment
name Good Level
size 4 3 2
backdrop 7
floor 12
key A plain colour FF112233 texture 3 4 atlas2 bonus life
key P 74 colour 00FF00       # two columns wide
key H 6 colour 445566 hidden
key g plain colour 80FF00 glass move right
key S solid
key w plain water

layer 0
APP.
..Sg
H...
layer 1
w...
....
..A.
bonus 27 at 3 1 0
)";

// Blocks come out layer by layer, row by row and left to right: A, P, S, g and H from layer 0,
// then w and A from layer 1, seven in all.
TEST(LevelSource, CompilesHeaderLegendAndGridsIntoBlocksInGridOrder) {
    const auto result = CompileLevelSource(kGood, "good.txt");
    ASSERT_TRUE(result.ok) << result.errors.front();
    const LevelRecord& r = result.level.record;
    EXPECT_EQ(result.level.name, "Good Level");
    EXPECT_EQ(r.columns, 4u);
    EXPECT_EQ(r.rows, 3u);
    EXPECT_EQ(r.layers, 2u);
    EXPECT_EQ(r.backdrop, 7);
    EXPECT_EQ(r.floor, 12);
    ASSERT_EQ(r.blocks.size(), 7u);

    const LevelBlock& a = r.blocks[0];
    EXPECT_EQ(a.style, 0);
    EXPECT_EQ(a.colour, 0xFF112233u);
    // The texture column 3 sits in the upper 16 bits; the lower half holds 104 for row 4 together
    // with atlas2.
    EXPECT_EQ(a.textureWord, (3u << 16) + 104u);
    // The key asks for the life bonus, kind 13, and pinning adds 30, so the field holds 43.
    EXPECT_EQ(a.bonusField, 13 + 30);  // pinned, as an author pins in the editor

    const LevelBlock& p = r.blocks[1];  // one block for both cells of the two-column style
    EXPECT_EQ(p.style, 74);
    EXPECT_EQ(p.column, 1u);
    EXPECT_EQ(p.colour, 0xFF00FF00u);  // six digits: opaque

    EXPECT_EQ(r.blocks[2].style, STYLE_INDESTRUCTIBLE);
    const LevelBlock& g = r.blocks[3];
    // The key gives six digits, but glass puts 0x78 in the top byte where P, without it, gets
    // 0xFF.
    EXPECT_EQ(g.colour, 0x7880FF00u);
    EXPECT_EQ(g.moveWord, 11u);
    // The bonus line gives column 3, row 1, layer 0, which is where g stands; 27 + 30 makes 57.
    EXPECT_EQ(g.bonusField, 27 + 30);  // the single placement
    // Hidden leaves the top byte at zero and keeps the colour digits.
    EXPECT_EQ(r.blocks[4].colour, 0x00445566u);
    EXPECT_EQ(r.blocks[4].row, 2u);
    EXPECT_EQ(r.blocks[5].TextureColumn(), static_cast<uint32_t>(TEXTURE_COLUMN_WATER));
    EXPECT_EQ(r.blocks[5].layer, 1u);
    // A bonus in the key applies to each block drawn with it, so this second A carries the same 43
    // as the first.
    EXPECT_EQ(r.blocks[6].bonusField, 13 + 30);
}

TEST(LevelSource, ReportsMistakesWithFileAndLine) {
    struct Case {
        const char* source;
        const char* message;  // the start of the first error
    };
    // Line numbers count from 1. A bad row is reported at its own line, a layer with too few rows
    // at its layer line, and a missing layer or a level with nothing to finish at the size line.
    // Style 110 covers 2 x 2 cells, so its case fails because the second row lacks the second A.
    const Case cases[] = {
        {"size 3 1 1\nkey A plain\nlayer 0\nAB.\n", "bad.txt:4: 'B' at column 1 is not a key"},
        {"size 3 1 1\nkey A plain\nlayer 0\nAA\n", "bad.txt:4: row 0 of layer 0 has 2 cells"},
        {"size 3 2 1\nkey A plain\nlayer 0\nAAA\n", "bad.txt:3: layer 0 needs 2 rows, found 1"},
        {"size 3 1 2\nkey A plain\nlayer 0\nAAA\n", "bad.txt:1: layer 1 is missing"},
        {"size 21 1 1\n", "bad.txt:1: columns must be a number from 1 to 20"},
        {"size 3 1 1\nkey A plain\nkey A solid\n", "bad.txt:3: key 'A' is defined twice"},
        {"size 3 1 1\nkey A bricky\n", "bad.txt:2: unknown style 'bricky'"},
        {"size 3 1 1\nkey A 237\n", "bad.txt:2: style 237 is the crate"},
        {"size 3 1 1\nkey A 312\n", "bad.txt:2: unknown style '312'"},
        {"size 3 1 1\nkey A plain colour 12345\n", "bad.txt:2: colour takes RRGGBB"},
        {"size 3 1 1\nkey A plain bonus 29\n", "bad.txt:2: bonus takes a bonus name"},
        {"size 3 1 1\nkey A 74 move left\n", "bad.txt:2: only one-cell blocks can move"},
        {"size 3 1 1\nkey A solid hidden\n", "bad.txt:2: a solid block cannot be hidden"},
        {"size 3 1 1\nkey A plain texture 8 0\n", "bad.txt:2: the texture column must be"},
        {"size 3 1 1\nkey A 74\nlayer 0\n..A\n",
         "bad.txt:4: block 'A' at column 2 covers 2 x 1 x 1"},
        {"size 3 2 1\nkey A 110\nlayer 0\nAA.\nA..\n",
         "bad.txt:4: block 'A' at column 0 covers 2 x 2 x 1"},
        {"size 3 1 1\nkey S solid\nlayer 0\nS.S\n",
         "bad.txt:1: the level has no block that counts"},
        {"size 3 1 1\nkey A plain\nlayer 0\nA..\nbonus life at 2 0 0\n",
         "bad.txt:5: no block stands at column 2"},
        {"backdrop 11\n", "bad.txt:1: the backdrop must be a number from 0 to 10"},
        {"layer 0\n", "bad.txt:1: the size must come before the first layer"},
        {"colour red\n", "bad.txt:1: unknown line 'colour'"},
    };
    for (const Case& c : cases) {
        const auto result = CompileLevelSource(c.source, "bad.txt");
        EXPECT_FALSE(result.ok) << c.source;
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(result.errors.empty()) << c.source;
        // Searching backwards from position 0 can match only at the start, so 0 means the error
        // begins with the wanted text. Further errors after the first are not compared.
        EXPECT_EQ(result.errors.front().rfind(c.message, 0), 0u)
            << "got: " << result.errors.front() << "\nwanted: " << c.message;
    }
}

TEST(LevelSource, StyleNamesMatchTheirCodes) {
    EXPECT_EQ(datagen::levels::StyleFromWord("solid"), STYLE_INDESTRUCTIBLE);
    EXPECT_EQ(datagen::levels::StyleFromWord("generator"), STYLE_GENERATOR);
    EXPECT_EQ(datagen::levels::StyleFromWord("pusher-left"), STYLE_PUSHER_LEFT);
    EXPECT_EQ(datagen::levels::StyleFromWord("switch-right"), STYLE_SWITCH_RIGHT);
    // The number in the word is one higher than the one in the constant.
    EXPECT_EQ(datagen::levels::StyleFromWord("emitter3"), STYLE_EMITTER_2);
    // A style may also be given by its code. 311 is accepted here, while the cases above show 312
    // refused as unknown.
    EXPECT_EQ(datagen::levels::StyleFromWord("311"), 311);
    EXPECT_EQ(datagen::levels::StyleFromWord("-1"), -1);
}

}  // namespace
