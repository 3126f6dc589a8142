// font.png against the glyph table of the bitmap font: every glyph has ink in its own cell and
// no ink lies outside the cells (it would show at the edge of a neighbouring glyph).

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "datagen/image/codec.h"

namespace {

// A glyph's box in pixels, with x and y at its upper left corner; the height is the same for all
// and so is not stored.
struct Cell {
    std::string glyph;
    int x, y, width;
};

// The cells by row of the picture, as "glyph x/width"; 36 pixels high each.
std::vector<Cell> GlyphTable() {
    // The number in front is the top y of the row. Rows are 36 apart, equal to the cell height, so
    // they touch without overlapping.
    const std::pair<int, const char*> rows[] = {
        {4,
         "0 1/14, 1 18/8, 2 31/13, 3 45/13, 4 60/14, 5 75/12, 6 89/14, 7 105/14, 8 119/13, "
         "9 133/14, space 148/14"},
        {40,
         "a 0/17, b 18/14, c 33/13, d 47/15, e 63/12, f 75/12, g 88/16, h 105/15, i 122/8, "
         "j 130/10, k 143/15, l 158/10, m 169/21, n 192/17, o 211/16, p 228/14, q 243/16, "
         "r 261/14, s 276/13, t 289/12, u 302/15, v 318/16, w 336/24, x 360/17, y 377/16, "
         "z 394/17"},
        {76,
         "~ 1/18, grave 20/8, ! 33/6, @ 41/24, quote 68/10, # 80/20, $ 101/16, ; 117/9, "
         "% 129/25, ^ 155/17, : 173/7, & 181/17, ? 200/14, * 216/11, ( 228/8, ) 239/8, "
         "- 250/9, _ 260/18, = 280/18, + 301/19, / 321/14, backslash 336/14, [ 353/7, "
         "] 361/7, { 371/11, } 383/12, comma 397/8, . 407/7, < 417/18, > 437/19, "
         "copyright 457/24"},
        {112,
         "a 0/17, be 17/15, ve 34/15, ge 51/14, de 66/17, ye 84/13, yo 99/14, zhe 114/24, "
         "ze 139/15, i 156/15, short-i 174/15, ka 192/15, el 208/17, em 226/21, en 249/16, "
         "o 266/16, pe 284/15, er 302/15, es 317/16, te 334/13, u 348/15, ef 364/19, "
         "kha 383/16, tse 400/18, che 419/14, sha 435/22, shcha 460/26"},
        {148, "soft 2/15, yery 18/21, hard 40/19, e 59/16, yu 77/23, ya 101/15"},
    };
    std::vector<Cell> cells;
    for (const auto& [y, text] : rows) {
        std::stringstream in(text);
        std::string item;
        // Commas split the items and blanks end the glyph name, so those two glyphs, like a few
        // others, are spelled as words.
        while (std::getline(in, item, ',')) {
            std::stringstream fields(item);
            Cell c{};
            char slash = 0;
            // For "1 18/8" this reads glyph "1", x 18, the slash into a throwaway character, then
            // width 8. The glyph "/" works too, because a blank follows it.
            fields >> c.glyph >> c.x >> slash >> c.width;
            c.y = y;
            cells.push_back(c);
        }
    }
    return cells;
}

// Reads the picture anew for each test. A failed ASSERT in SetUp keeps the test body from running,
// so the tests can count on m_Pixels being loaded.
class FontSheet : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto p = datagen::image::ReadImageFile(
            std::filesystem::path(ZL_GAME_DIR) / "graphics/textures/font.png", &error);
        ASSERT_TRUE(p) << error;
        m_Pixels = *p;
    }
    // Alpha is the fourth byte of a pixel. The coordinates are not checked, so callers must stay
    // inside the picture.
    int Alpha(int x, int y) const {
        return m_Pixels.rgba[(static_cast<size_t>(y) * m_Pixels.width + x) * 4 + 3];
    }
    datagen::image::Pixels8 m_Pixels;
};

TEST_F(FontSheet, HasTheTableSizeAndHundredAndOneCells) {
    EXPECT_EQ(m_Pixels.width, 512);
    EXPECT_EQ(m_Pixels.height, 256);
    // The rows hold 11, 26, 31, 27 and 6 glyphs, 101 together; an item lost while editing the
    // table is noticed here.
    EXPECT_EQ(GlyphTable().size(), 101u);
}

TEST_F(FontSheet, EveryGlyphHasInkInItsCellAndSpaceHasNone) {
    for (const Cell& c : GlyphTable()) {
        int ink = 0;
        for (int y = c.y; y < c.y + 36; ++y) {
            for (int x = c.x; x < c.x + c.width; ++x)
                ink += Alpha(x, y) > 128 ? 1 : 0;
        }
        if (c.glyph == "space") {
            EXPECT_EQ(ink, 0);
        } else {
            // Asks for at least 5 pixels above half alpha, so a few specks do not pass for a
            // glyph.
            EXPECT_GT(ink, 4) << "glyph " << c.glyph << " at " << c.x << ", " << c.y;
        }
    }
}

TEST_F(FontSheet, NoInkOutsideTheCells) {
    // One flag per picture pixel, so a stray pixel can be found without searching the cells for
    // each one.
    std::vector<bool> inside(static_cast<size_t>(m_Pixels.width) * m_Pixels.height, false);
    for (const Cell& c : GlyphTable()) {
        for (int y = c.y; y < c.y + 36; ++y) {
            for (int x = c.x; x < c.x + c.width; ++x) {
                inside[static_cast<size_t>(y) * m_Pixels.width + x] = true;
            }
        }
    }
    int stray = 0;
    for (int y = 0; y < m_Pixels.height; ++y) {
        for (int x = 0; x < m_Pixels.width; ++x) {
            // Stricter than the ink tests: even the faintest alpha counts, since a soft edge
            // outside its cell would be drawn with a neighbour.
            if (!inside[static_cast<size_t>(y) * m_Pixels.width + x] && Alpha(x, y) != 0) ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
}

TEST_F(FontSheet, GlyphsAreWhiteWithAlphaCoverage) {
    for (size_t i = 0; i < m_Pixels.rgba.size(); i += 4) {
        // The colour of a fully transparent pixel is not tested, as it does not show.
        if (m_Pixels.rgba[i + 3] == 0) continue;
        ASSERT_EQ(m_Pixels.rgba[i], 255);
        ASSERT_EQ(m_Pixels.rgba[i + 1], 255);
        ASSERT_EQ(m_Pixels.rgba[i + 2], 255);
    }
}

TEST_F(FontSheet, GlyphsShareOneBaseline) {
    // The lowest ink row of letters without descenders is the same in every cell of a row.
    auto bottom = [&](const Cell& c) {
        // Scans upwards from the last row of the cell, so the first hit is the lowest ink. The
        // result is relative to the cell's top, which makes rows at different heights comparable;
        // -1 means no ink.
        for (int y = c.y + 35; y >= c.y; --y) {
            for (int x = c.x; x < c.x + c.width; ++x) {
                if (Alpha(x, y) > 128) return y - c.y;
            }
        }
        return -1;
    };
    const std::vector<Cell> cells = GlyphTable();
    // Index 11 is the first entry of the second row, because the digits and the space take 0 to
    // 10. Adding a glyph to the first row shifts it.
    const int reference = bottom(cells[11]);  // A
    for (const Cell& c : cells) {
        // Only the rows of digits and Latin letters are compared.
        if (c.y != 40 && c.y != 4) continue;
        // The space has no ink and would give -1; q and j are exempt from the shared line.
        if (c.glyph == "space" || c.glyph == "q" || c.glyph == "j") continue;
        // One pixel of play: with a reference of 28, bottoms from 27 to 29 pass.
        EXPECT_NEAR(bottom(c), reference, 1) << "glyph " << c.glyph;
    }
}

}  // namespace
