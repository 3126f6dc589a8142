// The bitmap font's glyph table, text measuring and placement, the sprite helpers, the UI
// animators and the bouncing-value and texture-matrix utilities of g_Font.

#include "framework/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "font_fixture.h"
#include "framework/font_glyphs.h"

namespace fonttest {
namespace {

using gfx::RenderState;
using gfx::TextureStageState;

// --- Glyph table ---------------------------------------------------------------------------

TEST(FontGlyphs, TableHoldsOneFilledEntryPerCharacterThenEmptyOnes) {
    // Collects the codes seen so far; insert reports false in its second member when a code is
    // already there, which is how a duplicate entry shows up.
    std::set<int> codes;
    for (int i = 0; i < kFontGlyphEntries; ++i) {
        const CFontGlyph& g = g_FontGlyphs[i];
        if (i < kFontGlyphsFilled) {
            EXPECT_NE(g.code, 0) << i;
            EXPECT_TRUE(codes.insert(g.code).second) << "code " << g.code << " twice";
            EXPECT_EQ(g.height, kFontGlyphHeight) << i;
            EXPECT_GT(g.width, 0) << i;
        } else {
            EXPECT_EQ(g.code, 0);
            // The bitwise OR is 0 only when all four fields are 0, so one check covers the whole
            // empty cell.
            EXPECT_EQ(g.x | g.y | g.width | g.height, 0);
        }
    }
    EXPECT_EQ(codes.size(), 160u);
    EXPECT_EQ(FindFontGlyph('\0'), nullptr) << "code 0 never matches";
    EXPECT_EQ(FindFontGlyph('\''), nullptr);
    EXPECT_EQ(FindFontGlyph('|'), nullptr);
}

TEST(FontGlyphs, CapitalsShareTheirSmallLettersCells) {
    // Demands two different table entries that point at one cell, so a lookup that folded case by
    // itself would fail on ga != gb. Height is not compared because the table test already holds
    // it equal for all filled entries.
    auto same = [](unsigned char a, unsigned char b) {
        const CFontGlyph* ga = FindFontGlyph(a);
        const CFontGlyph* gb = FindFontGlyph(b);
        return ga != nullptr && gb != nullptr && ga != gb && ga->x == gb->x && ga->y == gb->y &&
               ga->width == gb->width;
    };
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        EXPECT_TRUE(same(c, static_cast<unsigned char>(c - 32))) << c;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end. Small letters lie 32 above their capitals here, 0xE0 to 0xC0 for example; the pair
    // 0xB8 and 0xA8 is only 16 apart and is checked by itself.
    for (int c = 0xE0; c <= 0xFF; ++c)
        EXPECT_TRUE(same(static_cast<unsigned char>(c), static_cast<unsigned char>(c - 32))) << c;
    EXPECT_TRUE(same(0xB8, 0xA8)) << "yo";
}

TEST(FontGlyphs, CellsLieInsideThePictureWithoutOverlapping) {
    std::set<std::pair<int, int>> seen;
    std::vector<CFontGlyph> cells;
    for (int i = 0; i < kFontGlyphsFilled; ++i) {
        const CFontGlyph& g = g_FontGlyphs[i];
        EXPECT_GE(g.x, 0);
        EXPECT_LE(g.x + g.width, 486) << g.code;
        EXPECT_LE(g.y + g.height, 184) << g.code;
        // Entries that share a cell are kept once, by their top left corner. Otherwise a capital
        // and its small letter would be compared with each other below and reported as
        // overlapping.
        if (seen.insert({g.x, g.y}).second) cells.push_back(g);
    }
    // The 160 filled entries less the 59 shared pairs (26 Latin, 32 Cyrillic and the one at 0xB8)
    // leave 101 cells, which is also the sum here. A new glyph with a cell of its own changes this
    // sum and the 160 above.
    EXPECT_EQ(cells.size(), 11u + 26u + 31u + 33u);
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const CFontGlyph& a = cells[i];
            const CFontGlyph& b = cells[j];
            // The comparisons are strict, so cells that merely touch pass: with one cell at x 0
            // and 17 wide and the next at x 17, 17 < 17 is false and there is no overlap.
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                 a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << a.code << " and " << b.code;
        }
}

// --- Measuring -----------------------------------------------------------------------------

TEST(FontText, WidthCountsOnlyCharactersWithGlyphs) {
    CFont font;
    EXPECT_EQ(font.GetTextWidth("Ab1"), 17 + 14 + 8);
    EXPECT_EQ(font.GetTextWidth("A'b|1\t"), 39) << "characters missing from the table count 0";
    // The space has a glyph 14 wide and therefore counts, unlike the tab above. It also ends the
    // hex escape before it; a hex digit directly after \xB8 would be read as part of the escape.
    EXPECT_EQ(font.GetTextWidth("\xC6\xB8 z"), 24 + 14 + 14 + 17) << "Cyrillic, space, Latin";
    EXPECT_EQ(font.GetTextWidth(""), 0);
    EXPECT_EQ(font.GetTextWidth(nullptr), 0);
}

TEST(FontText, TextRectangleIsCentredOrStartsAtX) {
    CFont font;
    gfx::Rect r;
    // Half of 39 is 19.5, so the left edge falls at 80.5 and is cut to 80, with the right edge 39
    // further on. The top is cut from 50.7 to 50 and the bottom lies one glyph height of 36 below
    // it.
    font.GetTextRect("Ab1", 100.0f, 50.7f, true, &r);  // 39 wide
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.right, 119);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.bottom, 86);
    font.GetTextRect("Ab1", 100.0f, 50.0f, false, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 139);
}

// --- Drawing -------------------------------------------------------------------------------

class FontDrawing : public FontFixture {
protected:
    // The base SetUp has to run first because loading goes through the context it installs.
    // LoadAndBegin then clears the recording, so draw 0 in each test is the first one the test
    // makes itself.
    void SetUp() override {
        FontFixture::SetUp();
        LoadAndBegin();
    }
};

TEST_F(FontDrawing, CentredTextStartsHalfItsScaledWidthLeftOfX) {
    font.DrawText("m", 100.0f, 20.0f, true, 2.0f, 1.5f, 0xFF00FF00);
    ASSERT_EQ(device.Draws().size(), 1u);
    const auto v = Vertices(0);
    // A glyph is two triangles, six vertices, with vertex 0 at its top left and vertex 5 at its
    // bottom right; the later drawing tests rely on this layout. Positions come out half a pixel
    // lower than asked, hence the 0.5 in each expected coordinate. The "m" is 21 by 36 texels, so
    // scales 2 and 1.5 make it 42 by 54.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 79.0f - 0.5f) << "100 - 21 x 2 x 0.5";
    EXPECT_FLOAT_EQ(v[0].y, 20.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[5].x, 79.0f + 42.0f - 0.5f) << "the glyph is scaled";
    EXPECT_FLOAT_EQ(v[5].y, 20.0f + 54.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[0].u, 169.0f / 512.0f);
    EXPECT_FLOAT_EQ(v[0].v, 40.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[5].u, 190.0f / 512.0f);
    EXPECT_FLOAT_EQ(v[5].v, 76.0f / 256.0f);
    EXPECT_EQ(v[0].color, 0xFF00FF00u);
}

TEST_F(FontDrawing, GlyphsAdvanceByTheirWidthAndUnknownCharactersAreSkipped) {
    font.DrawText("a'b", 10.0f, 0.0f, false, 1.0f, 1.0f, 0xFFFFFFFF);
    const auto v = Vertices(0);
    // The apostrophe has no glyph and adds neither vertices nor advance, so vertex 6 is already
    // the top left corner of the b.
    ASSERT_EQ(v.size(), 12u) << "two glyphs";
    EXPECT_FLOAT_EQ(v[0].x, 10.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[6].x, 27.0f - 0.5f) << "b follows a's 17 pixels directly";
}

TEST_F(FontDrawing, SpriteStatesSupersedeTheTextStatesAndTheTextLeavesItsStagesOff) {
    font.DrawText("x", 0, 0, false, 1, 1, 0x80FF0000);
    // This is the state captured at the moment of the draw. The checks on device further down read
    // what is left after DrawText has returned, and the two differ on purpose: DestBlend is
    // InvSrcAlpha while drawing and One afterwards.
    const gfx::DeviceState& s = device.Draws().at(0).state;
    EXPECT_EQ(s.textures[0], font.m_pBitmapFont.get());
    EXPECT_EQ(s.Get(RenderState::SrcBlend), static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    EXPECT_EQ(s.Get(RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    EXPECT_EQ(s.Get(0, TextureStageState::ColorOp),
              static_cast<uint32_t>(gfx::TextureOp::Modulate));
    EXPECT_EQ(s.Get(0, TextureStageState::AlphaOp),
              static_cast<uint32_t>(gfx::TextureOp::Modulate));
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::ColorOp),
              static_cast<uint32_t>(gfx::TextureOp::Disable));
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    // The text states were set before Begin and stay behind it (only the two above are reset).
    EXPECT_EQ(device.GetRenderState(RenderState::DestBlend),
              static_cast<uint32_t>(gfx::Blend::One));
}

TEST_F(FontDrawing, TitleLettersWaveInScaleAndHeight) {
    // Letter scales A = 0.8 (even letters) and B = 1.2 (odd letters), maximum 1.2.
    font.DrawTitleText("ab", 0.0f, 100.0f, false, 1.0f, 1.0f, 0xFFFFFFFF);
    const auto v = Vertices(0);
    ASSERT_EQ(v.size(), 12u);
    // The 0.4 is how far the letter's scale lies below the maximum, 1.2 - 0.8. It pushes the
    // letter right by 0.4 x 20.5 = 8.2 and down by 0.4 x 20 = 8. The b has scale 1.2, so both of
    // its extras are 0, and it follows at the unscaled width 17 rather than at 13.6.
    const float ax = 14.0f + 0.4f * (14.0f * 0.25f + 17.0f);  // 22.2
    EXPECT_NEAR(v[0].x, ax - 0.5f, 1e-4f);
    EXPECT_NEAR(v[0].y, 100.0f + 0.4f * 20.0f - 0.5f, 1e-4f);
    EXPECT_NEAR(v[5].x - v[0].x, 17.0f * 0.8f, 1e-4f) << "a at scale 0.8";
    EXPECT_NEAR(v[6].x, ax + 17.0f - 0.5f, 1e-4f) << "b: previous width, no extra at 1.2";
    EXPECT_NEAR(v[6].y, 100.0f - 0.5f, 1e-4f);
    EXPECT_NEAR(v[11].x - v[6].x, 14.0f * 1.2f, 1e-4f);
}

TEST_F(FontDrawing, FxTextTakesTheAnimatorsAlphaAndPulse) {
    font.m_Alpha = 200.7f;
    font.m_Pulse = 1.1f;
    font.m_OffsetX = 10.0f;
    font.m_OffsetY = 4.0f;
    font.DrawTextFx(true, true, "ab", 100.0f, 50.0f, true, 1.0f, 1.0f, 0x10203040);
    const auto v = Vertices(0);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, 0xC8203040u) << "alpha byte from the animator, truncated";
    // The text is 17 + 14 = 31 wide and is moved left by 0.55 of its pulsed width, not by half:
    // 100 - 18.755 + 11 = 92.245. The x offset is multiplied by the pulse but the y offset is not,
    // so y is simply 50 + 4.
    const float startX = 100.0f - 31.0f * 1.1f * 0.55f + 1.1f * 10.0f;
    EXPECT_NEAR(v[0].x, startX - 0.5f, 1e-4f);
    EXPECT_NEAR(v[0].y, 54.0f - 0.5f, 1e-4f);
    EXPECT_NEAR(v[6].x, startX + 17.0f * 1.1f - 0.5f, 1e-4f);

    device.ClearRecording();
    // The animator values set above are still in place, so this shows that with both flags off
    // they are ignored. The colour keeps its own alpha byte, and x is 100 - 34.1 = 65.9 from the
    // scale of 2 alone.
    font.DrawTextFx(false, false, "ab", 100.0f, 50.0f, true, 2.0f, 1.0f, 0x10203040);
    const auto plain = Vertices(0);
    EXPECT_EQ(plain[0].color, 0x10203040u);
    EXPECT_NEAR(plain[0].x, 100.0f - 31.0f * 2.0f * 0.55f - 0.5f, 1e-4f);
    EXPECT_NEAR(plain[0].y, 50.0f - 0.5f, 1e-4f);
}

TEST_F(FontDrawing, SpriteCellsSelectTheirRectangleOrTheWholeTexture) {
    gfx::Texture* atlas = font.m_pAtlas1.get();  // 64 x 64 here
    // The last two arguments are column and row: the cell starts at 2 x 16 = 32 across and 3 x 8 =
    // 24 down. Without cutting 16.9 to 16 the column would start at 33.8 and bleed into its
    // neighbour.
    font.DrawSpriteCell(atlas, 5.0f, 6.0f, 1.0f, 1.0f, 0xFFFFFFFF, 16.9f, 8.0f, 2, 3);
    auto v = Vertices(0);
    EXPECT_FLOAT_EQ(v[0].u, 32.0f / 64.0f) << "cell sizes truncated to 16 x 8";
    EXPECT_FLOAT_EQ(v[0].v, 24.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[5].u, 48.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[5].v, 32.0f / 64.0f);

    device.ClearRecording();
    // A width of 0 overrides the remaining cell arguments, so column 2 and row 3 have no effect
    // and all 64 texels are drawn, 128 pixels wide at scale 2.
    font.DrawSpriteCell(atlas, 5.0f, 6.0f, 2.0f, 2.0f, 0xFFFFFFFF, 0.0f, 8.0f, 2, 3);
    v = Vertices(0);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f) << "cell width 0: the whole texture";
    EXPECT_FLOAT_EQ(v[5].u, 1.0f);
    EXPECT_FLOAT_EQ(v[5].x, 5.0f + 128.0f - 0.5f);

    device.ClearRecording();
    const float pi = 3.14159265f;
    font.DrawSpriteCellRotated(atlas, 100.0f, 100.0f, 2.0f, 2.0f, 0xFFFFFFFF, 16.0f, 16.0f, 0, 0,
                               pi);
    v = Vertices(0);
    // Half a turn about the scaled cell's centre (16, 16) swaps the corners.
    EXPECT_NEAR(v[0].x, 100.0f + 32.0f - 0.5f, 1e-3f);
    EXPECT_NEAR(v[0].y, 100.0f + 32.0f - 0.5f, 1e-3f);
    EXPECT_NEAR(v[5].x, 100.0f - 0.5f, 1e-3f);

    device.ClearRecording();
    font.DrawSprite(nullptr, 0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_TRUE(device.Draws().empty()) << "a missing texture draws nothing";
}

TEST_F(FontDrawing, PanelCursorAndScrollbar) {
    font.DrawPanel(true, 0, 0, 1, 1, 0xFFFFFFFF);
    font.DrawPanel(false, 0, 0, 1, 1, 0xFFFFFFFF);
    ASSERT_EQ(device.Draws().size(), 2u);
    EXPECT_EQ(device.Draws()[0].state.textures[0], font.m_pPanelHighlighted.get());
    EXPECT_EQ(device.Draws()[1].state.textures[0], font.m_pPanel.get());

    device.ClearRecording();
    font.m_CursorPulse = 1.1f;
    // The shift is (1 - 1.1) x 25 = -2.5 on both axes, so the cursor moves up and left as it
    // grows. Its width is 64 x 2 x 1.1 = 140.8.
    font.DrawCursor(200.0f, 100.0f, 2.0f, 1.0f, 0xFFFFFFFF);
    auto v = Vertices(0);
    EXPECT_NEAR(v[0].x, 200.0f - 2.5f - 0.5f, 1e-4f) << "moved by (1 - pulse) x 25";
    EXPECT_NEAR(v[0].y, 100.0f - 2.5f - 0.5f, 1e-4f);
    EXPECT_NEAR(v[5].x - v[0].x, 64.0f * 2.2f, 1e-3f) << "scaled by scale x pulse";

    device.ClearRecording();
    font.DrawScrollbar(50.0f, 300.0f, 120.0f, 0.0f, 0xFFFFFFFF, 0.6f, 0.5f);
    ASSERT_EQ(device.Draws().size(), 2u) << "track and knob, one texture each";
    EXPECT_EQ(device.Draws()[0].state.textures[0], font.m_pScrollbar.get());
    EXPECT_EQ(device.Draws()[1].state.textures[0], font.m_pScrollbarPointer.get());
    // The knob is the second draw. Its x is the third argument, 120, and it sits 4 pixels above
    // the track's y of 300.
    v = Vertices(1);
    EXPECT_NEAR(v[0].x, 120.0f - 0.5f, 1e-4f);
    EXPECT_NEAR(v[0].y, 300.0f - 4.0f - 0.5f, 1e-4f);
}

// --- Animators -----------------------------------------------------------------------------

struct AnimatorCase {
    // Pointers to members let one test body cover each animated value together with its direction.
    // A row sets only its own pair; the other members run from their start values.
    const char* name;
    float CFont::*value;
    float CFont::*direction;
    float start, startDirection, step;
    float expected, expectedDirection;
};

class FontAnimator : public ::testing::TestWithParam<AnimatorCase> {};

TEST_P(FontAnimator, MovesAndTurnsAtItsBounds) {
    const AnimatorCase& c = GetParam();
    CFont font;
    font.*c.value = c.start;
    font.*c.direction = c.startDirection;
    font.Animate(c.step);
    EXPECT_NEAR(font.*c.value, c.expected, 1e-5f);
    EXPECT_EQ(font.*c.direction, c.expectedDirection);
}

// The rows fix the speeds as well as the bounds. In 0.1 s a letter scale moves 0.09, the pulse
// 0.01, the x offset 0.5 and the alpha 30. A step past a bound is cut to it and the direction
// flips: alpha 160 - 30 = 130 becomes 150 with direction 1.
INSTANTIATE_TEST_SUITE_P(Table, FontAnimator,
                         ::testing::Values(
                             // Letter scales move against their direction, between 0.8 and 1.2.
                             AnimatorCase{"letterA_turns_at_min", &CFont::m_LetterScaleA,
                                          &CFont::m_LetterDirA, 0.8f, 1.0f, 0.1f, 0.8f, -1.0f},
                             AnimatorCase{"letterA_grows", &CFont::m_LetterScaleA,
                                          &CFont::m_LetterDirA, 0.8f, -1.0f, 0.1f, 0.89f, -1.0f},
                             AnimatorCase{"letterB_turns_at_max", &CFont::m_LetterScaleB,
                                          &CFont::m_LetterDirB, 1.2f, -1.0f, 0.1f, 1.2f, 1.0f},
                             AnimatorCase{"pulse_grows", &CFont::m_Pulse, &CFont::m_PulseDir, 1.0f,
                                          1.0f, 0.1f, 1.01f, 1.0f},
                             AnimatorCase{"pulse_turns_at_max", &CFont::m_Pulse, &CFont::m_PulseDir,
                                          1.19f, 1.0f, 0.2f, 1.2f, -1.0f},
                             AnimatorCase{"offset_x_falls", &CFont::m_OffsetX, &CFont::m_OffsetXDir,
                                          15.0f, -1.0f, 0.1f, 14.5f, -1.0f},
                             AnimatorCase{"offset_x_turns_at_0", &CFont::m_OffsetX,
                                          &CFont::m_OffsetXDir, 0.2f, -1.0f, 0.1f, 0.0f, 1.0f},
                             AnimatorCase{"offset_y_turns_at_8", &CFont::m_OffsetY,
                                          &CFont::m_OffsetYDir, 7.9f, 1.0f, 0.1f, 8.0f, -1.0f},
                             AnimatorCase{"alpha_never_above_255", &CFont::m_Alpha,
                                          &CFont::m_AlphaDir, 255.0f, 1.0f, 0.1f, 255.0f, -1.0f},
                             AnimatorCase{"alpha_falls", &CFont::m_Alpha, &CFont::m_AlphaDir,
                                          255.0f, -1.0f, 0.1f, 225.0f, -1.0f},
                             AnimatorCase{"alpha_turns_at_150", &CFont::m_Alpha, &CFont::m_AlphaDir,
                                          160.0f, -1.0f, 0.1f, 150.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<AnimatorCase>& p) {
                             // This becomes part of the test's name, so GoogleTest needs it to be
                             // unique and made of letters, digits and underscores only.
                             return p.param.name;
                         });

TEST(FontAnimators, StartValuesAndEveryValueStaysInItsRange) {
    CFont font;
    EXPECT_EQ(font.m_Alpha, 255.0f) << "a start of 256 would wrap the alpha byte to 0";
    // 2000 steps of 0.037 s cover 74 seconds, many full swings of each value, with steps that
    // seldom land on a bound exactly. ASSERT stops at the first value out of range instead of
    // repeating the failure for each later step.
    for (int i = 0; i < 2000; ++i) {
        font.Animate(0.037f);
        ASSERT_GE(font.m_LetterScaleA, 0.8f);
        ASSERT_LE(font.m_LetterScaleA, 1.2f);
        ASSERT_GE(font.m_LetterScaleB, 0.8f);
        ASSERT_LE(font.m_LetterScaleB, 1.2f);
        ASSERT_GE(font.m_Pulse, 1.0f);
        ASSERT_LE(font.m_Pulse, 1.2f);
        ASSERT_GE(font.m_OffsetX, 0.0f);
        ASSERT_LE(font.m_OffsetX, 15.0f);
        ASSERT_GE(font.m_OffsetY, 0.0f);
        ASSERT_LE(font.m_OffsetY, 8.0f);
        ASSERT_GE(font.m_Alpha, 150.0f);
        ASSERT_LE(font.m_Alpha, 255.0f);
        ASSERT_EQ(font.m_CursorPulse, 1.0f) << "no pulse while the menu does not ask for it";
    }
}

TEST(FontAnimators, CursorPulsesWhileAskedAndDecaysToExactlyOne) {
    CFont font;
    // The pulse grows by 0.2 per second: 0.25 s gives 1.05, and another 0.5 s would give 1.15,
    // which is cut to 1.1 and turns the direction.
    font.m_bCursorPulsing = true;
    font.Animate(0.25f);
    EXPECT_NEAR(font.m_CursorPulse, 1.05f, 1e-6f);
    font.Animate(0.5f);
    EXPECT_FLOAT_EQ(font.m_CursorPulse, 1.1f) << "bounded by 1.1";
    EXPECT_EQ(font.m_CursorPulseDir, -1.0f);

    font.m_bCursorPulsing = false;
    font.Animate(0.1f);
    EXPECT_NEAR(font.m_CursorPulse, 1.08f, 1e-6f) << "decays at 0.2 per second";
    // Seven more steps would carry 1.08 down to 0.94, so the value has to be held at 1. The
    // comparison is exact because DrawCursor shifts by (1 - pulse) x 25, and any remainder would
    // leave the resting cursor off its place. The direction is set back to 1 so that the next
    // pulse starts by growing.
    for (int i = 0; i < 7; ++i)
        font.Animate(0.1f);
    EXPECT_EQ(font.m_CursorPulse, 1.0f) << "exactly 1.0";
    EXPECT_EQ(font.m_CursorPulseDir, 1.0f);
}

// --- Utilities -----------------------------------------------------------------------------

TEST(FontUtilities, PingPongTurnsAtItsBounds) {
    float speed = 1.0f, value = 0.07f;
    // The arguments are direction, low, high, speed, value and time step. Here 0.07 + 0.18 x 0.1 =
    // 0.088 passes the top and is cut to 0.08; the next call takes 0.018 off again. The variable
    // called speed carries only the sign.
    CFont::PingPong(speed, -0.08f, 0.08f, 0.18f, value, 0.1f);
    EXPECT_FLOAT_EQ(value, 0.08f);
    EXPECT_EQ(speed, -1.0f);
    CFont::PingPong(speed, -0.08f, 0.08f, 0.18f, value, 0.1f);
    EXPECT_NEAR(value, 0.062f, 1e-6f);
    value = -0.07f;
    CFont::PingPong(speed, -0.08f, 0.08f, 0.18f, value, 0.1f);
    EXPECT_FLOAT_EQ(value, -0.08f);
    EXPECT_EQ(speed, 1.0f);
}

TEST(FontUtilities, PingPongCountedShrinksItsTopAndCountsDown) {
    int count = 0;
    float speed = 1.0f, value = 0.5f;
    CFont::PingPongCounted(count, speed, 0.0f, 1.0f, 1.0f, value, 1.0f);
    EXPECT_EQ(value, 0.5f) << "nothing at count 0";

    count = 2;
    // With 2 left the top is 1 x 2 x 2 = 4, so 0.5 + 5 is cut to 4. The next call goes to -1, is
    // cut to 0 and spends one count, which would lower the following top to 1.
    CFont::PingPongCounted(count, speed, 0.0f, 1.0f, 5.0f, value, 1.0f);
    EXPECT_EQ(value, 4.0f) << "the top is high x count squared";
    EXPECT_EQ(speed, -1.0f);
    CFont::PingPongCounted(count, speed, 0.0f, 1.0f, 5.0f, value, 1.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(speed, 1.0f);
    EXPECT_EQ(count, 1) << "each return to the bottom spends one";
}

TEST(FontUtilities, BounceStepFallsBouncesAndStops) {
    math::Vec3 dir{0.0f, 0.0f, 1.0f};
    int left = 0;
    float height = 0.5f;
    CFont::BounceStep(2.0f, 1, left, dir, 0, 0, -1, 1, height, 0.1f);
    EXPECT_EQ(height, 0.5f) << "no bounces left: nothing changes";
    EXPECT_EQ(dir, (math::Vec3{0.0f, 0.0f, 1.0f}));

    left = 1;
    height = 0.1f;
    // A positive z means falling. The step would take the height from 0.1 to below the ground, so
    // it is held at 0, the z direction is turned and the last bounce is spent.
    CFont::BounceStep(2.0f, 1, left, dir, 0, 0, 0, 0, height, 0.1f);
    EXPECT_EQ(height, 0.0f);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(dir, (math::Vec3{0.0f, 0.0f, -1.0f}));

    // Rising (z below 1) the pull bends the direction; the speed shrinks with the bounces left.
    left = 2;
    height = 1.0f;
    dir = {0.0f, 0.0f, -1.0f};
    // With 2 of 4 bounces left the speed is 4 x 2 / 4 = 2. The pull adds 1 x 2 x 0.1 = 0.2 to z
    // before the height moves, so the rise uses 0.8 and gives 1.16; moving first would give 1.2.
    // No ground is touched, so no bounce is spent.
    CFont::BounceStep(4.0f, 4, left, dir, 0.0f, 0.0f, 1.0f, 2.0f, height, 0.1f);
    EXPECT_NEAR(dir.z, -0.8f, 1e-6f);
    EXPECT_NEAR(height, 1.0f + 0.1f * 2.0f * 0.8f, 1e-6f);
    EXPECT_EQ(left, 2);
}

TEST(FontUtilities, TextureCellMatrixSelectsOneAtlasCell) {
    const math::Matrix m = TextureCellMatrix(0.125f, 0.25f, 3.0f, 2.0f);
    // The offsets are cell index times cell size, 3 x 0.125 and 2 x 0.25. They stand in the third
    // row because Direct3D treats a two-component texture coordinate as (u, v, 1), so that row
    // does the shifting.
    const float expected[16] = {0.125f, 0, 0, 0, 0, 0.25f, 0, 0, 0.375f, 0.5f, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((&m._11)[i], expected[i]) << i;
}

TEST_F(FontDrawing, TextureMatrixHelpersSetStageZerosTransform) {
    // One size serves both axes here: 5 x 0.125 = 0.625 and 7 x 0.125 = 0.875.
    font.SetTextureCell(0.125f, 5.0f, 7.0f);
    const math::Matrix& t = device.GetTransform(gfx::TransformType::Texture0);
    EXPECT_EQ(t._11, 0.125f);
    EXPECT_EQ(t._22, 0.125f);
    EXPECT_EQ(t._31, 0.625f);
    EXPECT_EQ(t._32, 0.875f);
    EXPECT_EQ(t._12, 0.0f);

    math::Matrix m = math::MatrixIdentity();
    // The caller's matrix carries the scroll from call to call: 0.5 x 0.2 is added twice to give
    // 0.2, and -0.25 x 0.2 twice to give -0.1. SetTextureScale then changes only the diagonal and
    // keeps that scroll.
    font.ScrollTextureTransform(m, 0.5f, -0.25f, 99.0f, 0.2f);
    font.ScrollTextureTransform(m, 0.5f, -0.25f, 99.0f, 0.2f);
    EXPECT_FLOAT_EQ(device.GetTransform(gfx::TransformType::Texture0)._31, 0.2f);
    EXPECT_FLOAT_EQ(device.GetTransform(gfx::TransformType::Texture0)._32, -0.1f);
    font.SetTextureScale(4.0f, m);
    EXPECT_EQ(device.GetTransform(gfx::TransformType::Texture0)._11, 4.0f);
    EXPECT_EQ(device.GetTransform(gfx::TransformType::Texture0)._22, 4.0f);
    EXPECT_FLOAT_EQ(device.GetTransform(gfx::TransformType::Texture0)._31, 0.2f);
}

// --- Shadows -------------------------------------------------------------------------------

TEST(FontShadows, WhoCastsWhichShadow) {
    CShadowCaster c;
    EXPECT_FALSE(FlyingObjectShadow(6, 0, 0, 100, 100, c)) << "type 6 casts none";
    for (int type : {4, 7, 8})
        EXPECT_FALSE(FlyingObjectShadow(type, 0, 0, 100, 100, c)) << type;
    // The field reaches 100 to either side of the centre, so 101 and -101 each lie just outside,
    // one test per axis.
    EXPECT_FALSE(FlyingObjectShadow(1, 101, 0, 100, 100, c)) << "outside the field";
    EXPECT_FALSE(FlyingObjectShadow(1, 0, -101, 100, 100, c));
    ASSERT_TRUE(FlyingObjectShadow(0, 10, 20, 100, 100, c));
    EXPECT_EQ(c.y, 12.0f) << "a rocket's shadow sits 8 lower";
    EXPECT_EQ(c.scaleX, 0.25f);
    EXPECT_EQ(c.scaleY, 2.0f);
    ASSERT_TRUE(FlyingObjectShadow(3, 10, 20, 100, 100, c));
    EXPECT_EQ(c.scaleX, 0.3f);
    EXPECT_FALSE(BallShadow(false, false, 0, 0, c)) << "a ball out of play casts none";
    // The first flag decides whether there is a shadow at all, the second picks its size: 0.85
    // when set, 0.6 when not.
    ASSERT_TRUE(BallShadow(true, true, 0, 0, c));
    EXPECT_EQ(c.scaleX, 0.85f);
    ASSERT_TRUE(BallShadow(true, false, 0, 0, c));
    EXPECT_EQ(c.scaleY, 0.6f);
    EXPECT_EQ(BonusShadow(0, 0, 2.0f, 0.5f).scaleX, 1.0f);
    EXPECT_EQ(MixerShadow(0, 0).scaleX, 0.75f);
}

TEST_F(FontDrawing, ShadowsDrawEachCasterUnderTheRotatedScene) {
    std::vector<math::Matrix> worlds;
    CShadowSources sources;
    sources.balls = [](std::vector<CShadowCaster>& out) { out.push_back({1, 2, 0.6f, 0.6f}); };
    sources.mixers = [](std::vector<CShadowCaster>& out) { out.push_back(MixerShadow(-5, 7)); };
    sources.sceneRotation = [] { return math::Vec3{0.3f, 0.2f, 0.1f}; };
    // The states are checked inside the callback because they hold only while the shadows are
    // drawn; after DrawShadows the texture is unbound and blending is off again, as the last
    // checks show. The world matrix is stored for the same reason.
    sources.drawShadowModel = [&](gfx::Device& d) {
        worlds.push_back(d.GetTransform(gfx::TransformType::World));
        EXPECT_EQ(d.GetTexture(0), font.m_pShadow.get());
        EXPECT_EQ(d.GetRenderState(RenderState::SrcBlend),
                  static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
        EXPECT_EQ(d.GetRenderState(RenderState::DestBlend),
                  static_cast<uint32_t>(gfx::Blend::InvSrcColor));
        EXPECT_EQ(d.GetRenderState(RenderState::AlphaBlendEnable), 1u);
    };
    font.SetShadowSources(sources);
    font.DrawShadows(&device);
    // One entry per caster, balls before mixers, so worlds[1] belongs to the mixer at (-5, 7).
    ASSERT_EQ(worlds.size(), 2u);
    math::Matrix s, t, r, expected;
    math::MatrixScaling(&s, 0.75f, 0.75f, 1.0f);
    math::MatrixTranslation(&t, -5.0f, 7.0f, 3.0f);
    math::MatrixRotationYawPitchRoll(&r, 0.3f, 0.2f, 0.1f);
    // With row vectors the leftmost matrix acts first: the model is scaled, moved to its caster at
    // depth 3 and only then turned with the scene. Rotating before the move would tilt each shadow
    // in place instead of swinging it round with the field. The rotation's x, y and z serve as
    // yaw, pitch and roll.
    math::MatrixMultiply(&expected, &s, &t);
    math::MatrixMultiply(&expected, &expected, &r);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR((&worlds[1]._11)[i], (&expected._11)[i], 1e-5f) << i;
    EXPECT_EQ(device.GetTexture(0), nullptr);
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 0u);
}

}  // namespace
}  // namespace fonttest
