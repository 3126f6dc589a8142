// Which draws the GL device draws with cheaper states of the same pixels: an alpha test that
// drops only what the blend leaves unchanged, and on the screen a blend of fragments of full
// alpha and linear filtering at texel centres.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gfx/gl_draw_shortcut.h"
#include "platform/gfx/recording_device.h"
#include "support/device_support.h"

namespace {

using namespace gfx;

// Builds six-vertex sprite quads in memory, passes them with the device's current states to
// gl::CheaperDraw and compares the states that come back with the expected ones; no draw is
// issued. The fixture sets up the sprite's usual states, a test changes some of them, and Try
// reports which states the draw would end up with. The alpha test, the blend and the filter are
// decided separately, so a test that expects no shortcut must first give each of the three a
// reason to stay. These 256 by 256 parameters serve the recording device.
PresentParameters Params() {
    PresentParameters p;
    p.BackBufferWidth = 256;
    p.BackBufferHeight = 256;
    p.BackBufferFormat = Format::X8R8G8B8;
    return p;
}

// The members follow the order that kSpriteFvf declares: position with rhw, diffuse colour, one
// pair of texture coordinates. Change both together, because the vertices are handed on as raw
// bytes.
struct SpriteVertex {
    float x, y, z, rhw;
    Color color;
    float u, v;
};
constexpr uint32_t kSpriteFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;

// A quad of the texture as the sprite makes it: scaled, moved, shifted by half a pixel.
std::vector<SpriteVertex> Quad(float x, float y, float scale, Color color, float size = 64) {
    // At scale 1 the default 64 pixels match the 64 texels of the fixture's texture. With x = 10
    // the left edge lies at 9.5, so the pixel centred on 10 reads u = 0.5/64, the middle of texel
    // 0.
    const float w = size * scale, h = size * scale;
    auto at = [&](float px, float py, float u, float v) {
        return SpriteVertex{x + px - 0.5f, y + py - 0.5f, 0, 1, color, u, v};
    };
    // Two triangles share the diagonal from top right to bottom left. The last vertex, index 5, is
    // the far corner and belongs to the second triangle alone; a later test relies on that.
    return {at(0, 0, 0, 0), at(w, 0, 1, 0), at(0, h, 0, 1),
            at(0, h, 0, 1), at(w, 0, 1, 0), at(w, h, 1, 1)};
}

class DrawShortcut : public ::testing::Test {
protected:
    void SetUp() override {
        texture = device.CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed);
        ASSERT_NE(texture, nullptr);
        testsupport::SpriteStates(device);
        // Set after SpriteStates so that clamping holds whatever that call chose.
        device.SetSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
        device.SetSamplerState(0, SamplerState::AddressV, TextureAddress::Clamp);
        device.SetTexture(0, texture.get());
    }

    // The states the draw would use, whether or not a shortcut was taken. pointSampled needs both
    // the min and the mag filter to be Point, so one of them alone does not count.
    struct Outcome {
        bool shortcut;
        bool blends;
        bool alphaTests;
        bool pointSampled;
    };
    // Asks for a shortcut under the device's present states. The call only points into the
    // caller's vector, which must live until this returns; a temporary passed as the argument
    // does.
    Outcome Try(const std::vector<SpriteVertex>& vertices, bool textureOpaque,
                uint32_t fvf = kSpriteFvf) {
        DrawCall call;
        call.type = PrimitiveType::TriangleList;
        call.primitiveCount = static_cast<uint32_t>(vertices.size() / 3);
        call.fvf = fvf;
        call.stride = sizeof(SpriteVertex);
        call.vertices = reinterpret_cast<const uint8_t*>(vertices.data());
        call.vertexCount = static_cast<uint32_t>(vertices.size());
        DeviceState cheaper;
        const bool taken = gl::CheaperDraw(device.State(), call, textureOpaque, cheaper);
        // The cheaper state is read only when the shortcut was taken; otherwise the device's own
        // state describes the draw.
        const DeviceState& s = taken ? cheaper : device.State();
        return {taken, s.IsOn(RenderState::AlphaBlendEnable), s.IsOn(RenderState::AlphaTestEnable),
                s.Get(0, SamplerState::MinFilter) == uint32_t(TextureFilter::Point) &&
                    s.Get(0, SamplerState::MagFilter) == uint32_t(TextureFilter::Point)};
    }

    RecordingDevice device{Params()};
    // Owned by the fixture, as the device is given a bare pointer. Declared after the device, so
    // it is destroyed first.
    std::unique_ptr<Texture> texture;
};

TEST_F(DrawShortcut, AnOpaqueQuadOnThePixelGridIsNeitherBlendedNorFiltered) {
    const Outcome o = Try(Quad(10, 20, 1.0f, 0xFFFFFFFF), true);
    EXPECT_TRUE(o.shortcut);
    EXPECT_FALSE(o.blends);
    EXPECT_FALSE(o.alphaTests);
    EXPECT_TRUE(o.pointSampled);
}

TEST_F(DrawShortcut, EachReasonKeepsItsOwnState) {
    struct Case {
        const char* name;
        std::vector<SpriteVertex> quad;
        bool textureOpaque;
        bool blends;
        bool pointSampled;
    };
    // The colour's top byte is its alpha, so 0x80FFFFFF is translucent even over an opaque
    // texture. Starting at 10.5 puts pixel centres on texel edges, where linear filtering mixes
    // neighbours, and a scale of 1.5 spreads 64 texels over 96 pixels.
    const Case cases[] = {
        {"translucent texture", Quad(10, 20, 1.0f, 0xFFFFFFFF), false, true, true},
        {"translucent colour", Quad(10, 20, 1.0f, 0x80FFFFFF), true, true, true},
        {"between pixels", Quad(10.5f, 20, 1.0f, 0xFFFFFFFF), true, false, false},
        {"scaled", Quad(10, 20, 1.5f, 0xFFFFFFFF), true, false, false},
        {"both", Quad(10.25f, 20, 0.95f, 0x40FFFFFF), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sprite's alpha test drops only what its blend leaves as it is.
        Outcome o = Try(c.quad, c.textureOpaque);
        EXPECT_TRUE(o.shortcut);
        EXPECT_EQ(o.blends, c.blends);
        EXPECT_FALSE(o.alphaTests);
        EXPECT_EQ(o.pointSampled, c.pointSampled);
        // Written depth keeps the test where the blend does not go.
        device.SetRenderState(RenderState::ZEnable, 1);
        device.SetRenderState(RenderState::ZWriteEnable, 1);
        o = Try(c.quad, c.textureOpaque);
        // Depth testing goes off again so that the next case's first Try may drop the alpha test.
        // Depth writing stays on, which has no effect without the test.
        device.SetRenderState(RenderState::ZEnable, 0);
        // With depth written, a shortcut remains only if the blend or the filter can go. For
        // "both" neither can, so the draw is left alone.
        EXPECT_EQ(o.shortcut, !c.blends || c.pointSampled);
        EXPECT_EQ(o.blends, c.blends);
        // Where the blend goes, each fragment has alpha 255 and passes "greater than 0", so the
        // test can go even though depth is written.
        EXPECT_EQ(o.alphaTests, c.blends);
        EXPECT_EQ(o.pointSampled, c.pointSampled);
    }
}

TEST_F(DrawShortcut, AnAlphaTestGoesWhereItDropsOnlyWhatTheBlendLeavesAsItIs) {
    struct Case {
        const char* name;
        Cmp func;
        uint32_t ref;
        Blend src, dest;
        bool depthTest, depthWrite;
        bool dropped;
    };
    // The test can go if it rejects alpha 0 alone and the blend then keeps the target: source
    // times 0 plus the target times 1. At least 8 also rejects alpha 7, which would still show
    // faintly. One as source factor adds colour even at alpha 0, and Zero as destination factor
    // clears the target. Written depth would let an invisible fragment hide later ones.
    const Case cases[] = {
        {"the sprite's", Cmp::Greater, 0, Blend::SrcAlpha, Blend::InvSrcAlpha, false, false, true},
        {"not equal to 0", Cmp::NotEqual, 0, Blend::SrcAlpha, Blend::InvSrcAlpha, false, false,
         true},
        {"at least 1, added", Cmp::GreaterEqual, 1, Blend::SrcAlpha, Blend::One, false, false,
         true},
        {"depth tested, not written", Cmp::Greater, 0, Blend::SrcAlpha, Blend::One, true, false,
         true},
        {"depth written with no test", Cmp::Greater, 0, Blend::SrcAlpha, Blend::One, false, true,
         true},
        {"the font's, at least 8", Cmp::GreaterEqual, 8, Blend::SrcAlpha, Blend::InvSrcAlpha, false,
         false, false},
        {"above 1", Cmp::Greater, 1, Blend::SrcAlpha, Blend::InvSrcAlpha, false, false, false},
        {"less than 255", Cmp::Less, 255, Blend::SrcAlpha, Blend::InvSrcAlpha, false, false, false},
        {"added whole", Cmp::Greater, 0, Blend::One, Blend::One, false, false, false},
        {"over nothing", Cmp::Greater, 0, Blend::SrcAlpha, Blend::Zero, false, false, false},
        {"depth written", Cmp::Greater, 0, Blend::SrcAlpha, Blend::InvSrcAlpha, true, true, false},
    };
    // Off the pixel grid and translucent: no other shortcut applies.
    const auto quad = Quad(10.5f, 20, 1.0f, 0x80FFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetRenderState(RenderState::AlphaFunc, c.func);
        device.SetRenderState(RenderState::AlphaRef, c.ref);
        device.SetRenderState(RenderState::SrcBlend, c.src);
        device.SetRenderState(RenderState::DestBlend, c.dest);
        device.SetRenderState(RenderState::ZEnable, c.depthTest ? 1 : 0);
        device.SetRenderState(RenderState::ZWriteEnable, c.depthWrite ? 1 : 0);
        const Outcome o = Try(quad, false);
        EXPECT_EQ(o.shortcut, c.dropped);
        EXPECT_EQ(o.alphaTests, !c.dropped);
        EXPECT_TRUE(o.blends);
        // Transformed vertices go the same way.
        EXPECT_EQ(Try(quad, false, Fvf::Xyz | Fvf::Normal | Fvf::Tex1).alphaTests, !c.dropped);
    }
}

TEST_F(DrawShortcut, StatesThatWouldShowTheDifferenceKeepTheDrawAsItIs) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below must not capture anything.
        void (*set)(Device&);
    };
    // Each case pairs a reason to keep the blend with a reason to keep the filter, since either
    // one going would count as a shortcut.
    const Case cases[] = {
        {"an alpha test that 255 fails, mip levels",
         [](Device& d) {
             d.SetRenderState(RenderState::AlphaFunc, Cmp::Equal);
             d.SetRenderState(RenderState::AlphaRef, 128);
             d.SetSamplerState(0, SamplerState::MipFilter, TextureFilter::Linear);
         }},
        {"another blend, point sampling already",
         [](Device& d) {
             // With One as destination factor, a fragment of alpha 255 is added to the target
             // instead of replacing it, so the blend matters even for opaque fragments.
             d.SetRenderState(RenderState::DestBlend, Blend::One);
             d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Point);
         }},
        {"a border colour",
         [](Device& d) {
             // An opaque texture says nothing about the alpha of the border colour.
             d.SetSamplerState(0, SamplerState::AddressU, TextureAddress::Border);
             d.SetSamplerState(0, SamplerState::MipFilter, TextureFilter::Linear);
         }},
        {"the texture factor's alpha with mip levels",
         [](Device& d) {
             // The alpha now depends on the texture factor, so an opaque texture and opaque vertex
             // colours no longer settle it.
             d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::TFactor);
             d.SetSamplerState(0, SamplerState::MipFilter, TextureFilter::Point);
         }},
        {"a texture transform with anisotropy",
         [](Device& d) {
             d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg2);
             d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Specular);
             // A transform changes the coordinates after the vertices, so their u and v no longer
             // show where texels are sampled.
             d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                    TextureTransformFlags::Count2);
             d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Anisotropic);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the sprite's states back before each case, so that one case's changes do not stand
        // in for the next one's reason.
        SetUp();
        // Written depth keeps the sprite's alpha test.
        device.SetRenderState(RenderState::ZEnable, 1);
        device.SetRenderState(RenderState::ZWriteEnable, 1);
        c.set(device);
        EXPECT_FALSE(Try(Quad(10, 20, 1.0f, 0xFFFFFFFF), true).shortcut);
    }
}

TEST_F(DrawShortcut, PointSamplingNeedsFilledTrianglesWithEveryCornerOnTheGrid) {
    // A quad of `width` pixels at `x` showing `texels` texels across: one to one unless the
    // counts differ.
    auto wide = [](float x, float width, float texels) {
        auto q = Quad(x, 20, 1.0f, 0xFFFFFFFF);
        for (SpriteVertex& v : q) {
            // Only the right-hand vertices have a non-zero u, so these alone move to the new
            // width. For 1024 texels their u becomes 16, as the texture is 64 wide.
            if (v.u != 0) v.x = x - 0.5f + width;
            v.u *= texels / 64;
        }
        return q;
    };
    struct Case {
        const char* name;
        std::vector<SpriteVertex> quad;
        FillMode fill;
        bool pointSampled;
    };
    // A shortfall of 0.01 texel over 1024 pixels is already refused, so the corner check is
    // tighter than that. A quad partly outside the target still qualifies.
    const Case cases[] = {
        {"wide and exact", wide(10, 1024, 1024), FillMode::Solid, true},
        {"wide, a hundredth of a texel short", wide(10, 1024, 1023.99f), FillMode::Solid, false},
        {"off the target's corner", Quad(-30, -7, 1.0f, 0xFFFFFFFF), FillMode::Solid, true},
        {"wireframe", Quad(10, 20, 1.0f, 0xFFFFFFFF), FillMode::Wireframe, false},
        {"point fill", Quad(10, 20, 1.0f, 0xFFFFFFFF), FillMode::Point, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.SetRenderState(RenderState::FillMode, c.fill);
        EXPECT_EQ(Try(c.quad, true).pointSampled, c.pointSampled);
    }
}

TEST_F(DrawShortcut, OnlyScreenTrianglesQualifyForTheBlendAndTheFilter) {
    // Written depth holds the alpha test in place, so the shortcut can only come from the blend or
    // the filter.
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::ZWriteEnable, 1);
    // The same bytes read as transformed vertices.
    EXPECT_FALSE(
        Try(Quad(10, 20, 1.0f, 0xFFFFFFFF), true, Fvf::Xyz | Fvf::Normal | Fvf::Tex1).shortcut);
    // A quad whose far corner leaves the grid.
    auto bent = Quad(10, 20, 1.0f, 0xFFFFFFFF);
    // The second triangle now covers 57.6 texels over 64 pixels while the first still fits the
    // grid, so checking the first triangle alone would wrongly accept the quad.
    bent[5].u = 0.9f;
    // Passing a texture that is not opaque keeps the blend, which leaves the filter as the only
    // candidate.
    const Outcome o = Try(bent, false);
    EXPECT_FALSE(o.shortcut);
}

}  // namespace
