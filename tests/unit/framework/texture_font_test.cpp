/*
 * Tests a bitmap text font from the character mapping and the rasterizer up to the recorded draws.
 * The font works in two stages: BuildGlyphAtlas paints the glyphs into a managed texture, then
 * CreateDrawResources makes the vertex buffer and state blocks that a device reset requires to be
 * released. The fixture runs both and opens a scene, so a test can draw at once and inspect the
 * vertices and the state held with each draw. Expected positions are derived from the glyph
 * rectangles, not from fixed pixel numbers, so they hold for whichever installed font is used.
 */
#include "framework/texture_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font/cp1251.h"
#include "platform/font/rasterizer.h"
#include "platform/gfx/recording_device.h"

namespace {

using gfx::RenderState;

// The width of 1024 is also the basis of the expected position in the centring test.
gfx::PresentParameters Params() {
    gfx::PresentParameters p;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = gfx::Format::X8R8G8B8;
    p.EnableAutoDepthStencil = true;
    p.AutoDepthStencilFormat = gfx::Format::D16;
    return p;
}

// A text font on a recording device, with its atlas and draw resources.
class TextureFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gfx::Succeeded(font.BuildGlyphAtlas(&device)));
        ASSERT_TRUE(gfx::Succeeded(font.CreateDrawResources()));
        device.BeginScene();
        device.ClearRecording();
    }
    // A glyph's rectangle is in texture coordinates and includes the spacing on both sides. With
    // an atlas 256 wide, a spacing of 4 and a rectangle from 0 to 0.0625, the cell is 16 pixels
    // and the advance 16 - 8 = 8.
    float GlyphPixelWidth(unsigned char c) const {
        const auto& r = *font.GlyphRect(c);
        return (r[2] - r[0]) * static_cast<float>(font.AtlasWidth()) - 2.0f * font.Spacing();
    }

    // Declared before the font, so the font is destroyed while its device still exists.
    gfx::RecordingDevice device{Params()};
    CTextureFont font{"Times New Roman", 14};
};

TEST(Cp1251, MapsCyrillicAndSigns) {
    EXPECT_EQ(font::Cp1251ToUnicode('A'), U'A');
    EXPECT_EQ(font::Cp1251ToUnicode(0xC0), U'\u0410');  // А
    EXPECT_EQ(font::Cp1251ToUnicode(0xFF), U'\u044F');  // я
    EXPECT_EQ(font::Cp1251ToUnicode(0xA8), U'\u0401');  // Ё
    EXPECT_EQ(font::Cp1251ToUnicode(0xB8), U'\u0451');  // ё
    EXPECT_EQ(font::Cp1251ToUnicode(0xA9), U'\u00A9');
    EXPECT_EQ(font::Cp1251ToUnicode(0xB9), U'\u2116');
}

TEST(FontRasterizer, TimesNewRomanResolvesToAMetricCompatibleSerif) {
    std::string error;
    auto r = font::Rasterizer::Open("Times New Roman", 19, false, false, error);
    ASSERT_NE(r, nullptr) << error;
    // Liberation Serif where Times New Roman itself is not installed.
    EXPECT_TRUE(r->FamilyName() == "Times New Roman" || r->FamilyName() == "Liberation Serif")
        << r->FamilyName();
    EXPECT_GT(r->Extent('W').width, r->Extent('i').width);
    EXPECT_GT(r->Extent(0xC6).width, 0) << "Cyrillic Ж has a glyph";
    EXPECT_EQ(r->Extent('\n').width, 0) << "control characters advance nothing";
    EXPECT_EQ(r->Extent('x').height, r->Ascent() + r->Descent());
}

TEST_F(TextureFontTest, AtlasHoldsEveryGlyphInsideItself) {
    EXPECT_EQ(font.AtlasWidth(), font.AtlasHeight()) << "both sides double together";
    EXPECT_GE(font.AtlasWidth(), 128u);
    // A power of two has a single bit set, so it shares no bit with the number below it: 256 & 255
    // is 0.
    EXPECT_EQ((font.AtlasWidth() & (font.AtlasWidth() - 1)), 0u) << "a power of two";
    ASSERT_NE(font.Atlas(), nullptr);
    EXPECT_EQ(font.Atlas()->GetFormat(), gfx::Format::A4R4G4B4);
    EXPECT_EQ(font.Atlas()->GetPool(), gfx::Pool::Managed);
    EXPECT_GT(font.Spacing(), 0);
    for (int b = 0; b < 256; ++b) {
        const auto* r = font.GlyphRect(static_cast<unsigned char>(b));
        // Bytes 0x7F to 0xA0 have no rectangle. Control characters below 0x20 do have one,
        // although they advance nothing.
        const bool inSet = b <= 0x7E || b >= 0xA1;
        ASSERT_EQ(r != nullptr, inSet) << "byte " << b;
        if (!inSet) continue;
        EXPECT_GE((*r)[0], 0.0f) << b;
        EXPECT_LE((*r)[2], 1.0f) << b;
        EXPECT_LT((*r)[1], (*r)[3]) << b;
        EXPECT_LE((*r)[3], 1.0f) << b;
    }
    // The glyph of Ж has covered texels, painted as white with alpha.
    const auto& r = *font.GlyphRect(0xC6);
    const uint32_t w = font.AtlasWidth();
    const auto& texels = font.Atlas()->LevelData(0);
    const int pitch = font.Atlas()->LevelPitch(0);
    int covered = 0;
    bool allWhite = true;
    // The atlas is square, so its width serves to scale the vertical coordinates as well.
    for (uint32_t y = static_cast<uint32_t>(r[1] * w); y < static_cast<uint32_t>(r[3] * w); ++y)
        for (uint32_t x = static_cast<uint32_t>(r[0] * w); x < static_cast<uint32_t>(r[2] * w);
             ++x) {
            uint16_t t;
            // The pitch is in bytes and a texel takes two. Alpha is the top four bits and colour
            // the lower twelve, so 0x3FFF is partly covered white: coverage goes into alpha alone.
            std::memcpy(&t, &texels[y * pitch + x * 2], 2);
            if (t != 0) {
                ++covered;
                allWhite = allWhite && (t & 0x0FFF) == 0x0FFF;
            }
        }
    EXPECT_GT(covered, 20);
    EXPECT_TRUE(allWhite);
}

TEST_F(TextureFontTest, MeasuresRowsAndSkipsBytesOutsideTheSet) {
    CTextSize empty;
    ASSERT_TRUE(gfx::Succeeded(font.MeasureText("", &empty)));
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(empty.cy, 0) << "an empty text is one row high";

    CTextSize one, two, withOutside;
    font.MeasureText("Level", &one);
    font.MeasureText("Level\nLevel 2", &two);
    // The literal is split because a hex escape takes as many hex digits as follow, and the "e"
    // would become part of \x98.
    font.MeasureText(
        "Le\x80v\x98"
        "el",
        &withOutside);
    // The widths are added as floats and cut to an integer once at the end; rounding each glyph
    // separately could give another total.
    EXPECT_EQ(one.cx, static_cast<int>(GlyphPixelWidth('L') + GlyphPixelWidth('e') * 2 +
                                       GlyphPixelWidth('v') + GlyphPixelWidth('l')));
    EXPECT_EQ(two.cy, 2 * empty.cy);
    EXPECT_GT(two.cx, one.cx) << "the widest row counts";
    EXPECT_EQ(withOutside.cx, one.cx);
    EXPECT_EQ(font.MeasureText(nullptr, &one), gfx::Result::Fail);
    EXPECT_EQ(font.MeasureText("x", nullptr), gfx::Result::Fail);
}

TEST_F(TextureFontTest, DrawsInBatchesOfFiftyCharactersAndRestoresTheCallersState) {
    // Both states are set to the opposite of what the font uses, so that a missing restore would
    // show.
    device.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    device.SetRenderState(RenderState::ZEnable, 1u);
    const std::string text(60, 'w');
    ASSERT_TRUE(gfx::Succeeded(font.DrawText(10, 20, 0xFFFFFF00, text.c_str())));
    // A glyph is two triangles. The 60 characters split into 50, giving 100 triangles, and 10,
    // giving 20.
    ASSERT_EQ(device.Draws().size(), 2u);
    EXPECT_EQ(device.Draws()[0].primitiveCount, 100u);
    EXPECT_EQ(device.Draws()[1].primitiveCount, 20u);
    // This is the state captured when the draw was made; the device itself is asked further down,
    // after DrawText has returned.
    const auto& s = device.Draws()[0].state;
    EXPECT_EQ(s.textures[0], font.Atlas());
    EXPECT_EQ(s.fvf, CTextureFont::kVertexFvf);
    EXPECT_EQ(s.Get(RenderState::ZEnable), 0u) << "drawn over everything without flag 4";
    EXPECT_EQ(s.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(s.Get(RenderState::AlphaRef), 8u);
    EXPECT_EQ(s.Get(0, gfx::SamplerState::MagFilter),
              static_cast<uint32_t>(gfx::TextureFilter::Point));
    // The caller's states come back.
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
}

TEST_F(TextureFontTest, GlyphQuadsStartAtThePenAndSpacesDrawNothing) {
    ASSERT_TRUE(gfx::Succeeded(font.DrawText(100, 50, 0x80FF0000, "a b", D3DFONT_FILTERED)));
    ASSERT_EQ(device.Draws().size(), 1u);
    const auto& draw = device.Draws()[0];
    EXPECT_EQ(draw.primitiveCount, 4u) << "two glyphs, the space draws nothing";
    EXPECT_EQ(draw.state.Get(0, gfx::SamplerState::MinFilter),
              static_cast<uint32_t>(gfx::TextureFilter::Linear));
    // A vertex is read as seven 32-bit values. The fifth holds the colour as an integer, so its
    // bits are copied out instead of being used as a float.
    float v[7];
    std::memcpy(v, draw.vertices.data() + CTextureFont::kVertexStride, sizeof v);  // top-left
    // The quad begins one spacing left of the pen, because the cell includes its margin, and half
    // a pixel up and left, which lines texels up with pixels in Direct3D 9. With a spacing of 4, x
    // would be 95.5.
    EXPECT_FLOAT_EQ(v[0], 100.0f - font.Spacing() - 0.5f);
    EXPECT_FLOAT_EQ(v[1], 49.5f);
    EXPECT_FLOAT_EQ(v[2], 0.9f);
    uint32_t colour;
    std::memcpy(&colour, &v[4], 4);
    EXPECT_EQ(colour, 0x80FF0000u);
    // The second glyph starts one advance of "a" and one of the space further on.
    std::memcpy(v, draw.vertices.data() + 7 * CTextureFont::kVertexStride, sizeof v);
    // Vertex 7 is the top-left corner of the second quad: six vertices for the first glyph, then
    // index 1 again.
    EXPECT_FLOAT_EQ(v[0],
                    100.0f - font.Spacing() - 0.5f + GlyphPixelWidth('a') + GlyphPixelWidth(' '));
}

TEST_F(TextureFontTest, CentringUsesTheFirstLine) {
    ASSERT_TRUE(
        gfx::Succeeded(font.DrawText(0, 0, 0xFFFFFFFF, "ab\nlonger line", D3DFONT_CENTERED_X)));
    float x;
    std::memcpy(&x, device.Draws()[0].vertices.data() + CTextureFont::kVertexStride, 4);
    const float lineWidth = GlyphPixelWidth('a') + GlyphPixelWidth('b');
    // The second line is wider but does not count. If "ab" were 20 pixels wide, the pen would
    // start at (1024 - 20) / 2 = 502, and the quad lies left of that by the spacing and half a
    // pixel.
    EXPECT_NEAR(x, (1024.0f - lineWidth) * 0.5f - font.Spacing() - 0.5f, 1e-3f);
}

TEST_F(TextureFontTest, DepthTestOnlyWithItsStyleFlag) {
    CTextureFont depthFont("Times New Roman", 14, D3DFONT_ZENABLE);
    ASSERT_TRUE(gfx::Succeeded(depthFont.BuildGlyphAtlas(&device)));
    ASSERT_TRUE(gfx::Succeeded(depthFont.CreateDrawResources()));
    // The scene opened by SetUp is still running, so only the recording has to be emptied.
    device.ClearRecording();
    depthFont.DrawText(0, 0, 0xFFFFFFFF, "z");
    ASSERT_EQ(device.Draws().size(), 1u);
    EXPECT_EQ(device.Draws()[0].state.Get(RenderState::ZEnable), 1u);
}

TEST_F(TextureFontTest, DrawResourcesAreReleasedForAResetAndMadeAgain) {
    EXPECT_GT(device.DefaultPoolObjects(), 0);
    EXPECT_EQ(device.Reset(Params()), gfx::Result::InvalidCall)
        << "the vertex buffer and state blocks block a reset";
    font.ReleaseDrawResources();
    EXPECT_EQ(device.DefaultPoolObjects(), 0);
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "x"), gfx::Result::Fail)
        << "no drawing without draw resources";
    // The scene is closed before the reset and opened again after it. The atlas needs no
    // rebuilding, since it is in the managed pool.
    device.EndScene();
    ASSERT_TRUE(gfx::Succeeded(device.Reset(Params())));
    ASSERT_TRUE(gfx::Succeeded(font.CreateDrawResources()));
    device.BeginScene();
    device.ClearRecording();
    EXPECT_TRUE(gfx::Succeeded(font.DrawText(0, 0, 0xFFFFFFFF, "x")));
    EXPECT_EQ(device.Draws().size(), 1u);

    font.ReleaseDrawResources();
    // Releasing the atlas also makes the font forget its device, so drawing fails even before draw
    // resources matter.
    font.ReleaseGlyphAtlas();
    EXPECT_EQ(font.DrawText(0, 0, 0xFFFFFFFF, "x"), gfx::Result::Fail) << "no device";
}

TEST(TextureFont, ShrinksToTheDevicesLargestTexture) {
    gfx::DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 256;
    gfx::RecordingDevice small(Params(), caps);
    CTextureFont big("DejaVu Sans", 48);
    ASSERT_TRUE(gfx::Succeeded(big.BuildGlyphAtlas(&small)));
    EXPECT_EQ(big.AtlasWidth(), 256u);
    EXPECT_LT(big.TextScale(), 1.0f);
    // The drawn size stays that of the requested font.
    CTextureFont unbounded("DejaVu Sans", 48);
    // The same font on a device with default limits needs more than 256, which shows that the
    // limit caused the smaller atlas and the scale below 1.
    gfx::RecordingDevice large(Params());
    ASSERT_TRUE(gfx::Succeeded(unbounded.BuildGlyphAtlas(&large)));
    EXPECT_GT(unbounded.AtlasWidth(), 256u);
}

}  // namespace
