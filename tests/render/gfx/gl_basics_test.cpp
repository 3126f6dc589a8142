// Blending, alpha test, colour key, texture transform and the sprite on the GL device, read
// back pixel by pixel.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gl_fixture.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_loader.h"

namespace gfxtest {
namespace {

using namespace gfx;

// Two triangles covering the pixel rectangle, clockwise on the screen.
void DrawRect(Device& d, float x0, float y0, float x1, float y1, Color c, float u0 = 0,
              float v0 = 0, float u1 = 1, float v1 = 1) {
    // Direct3D 9 puts pixel centres on whole coordinates, so the edges move back by half a pixel.
    // A rectangle from 64 to 192 then runs from 63.5 to 191.5 and covers pixels 64 to 191, with x1
    // and y1 themselves left out. An rhw of 1 marks the vertices as already projected.
    const ScreenVertex q[6] = {
        {x0 - 0.5f, y0 - 0.5f, 0.5f, 1, c, u0, v0}, {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, c, u1, v0},
        {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, c, u0, v1}, {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, c, u0, v1},
        {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, c, u1, v0}, {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, c, u1, v1},
    };
    d.SetFVF(kScreenFvf);
    // The count is in triangles, not vertices: 2 triangles use the 6 entries of q.
    d.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(ScreenVertex));
}

class GlBasics : public GlFixture {};

TEST_F(GlBasics, ClearAndUntexturedRectangle) {
    device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF204060, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::ZEnable, 0);
    // With culling off the result depends on coverage alone, not on the winding of the two
    // triangles.
    device->SetRenderState(RenderState::CullMode, Cull::None);
    DrawRect(*device, 64, 64, 192, 128, 0xFFFF8000);
    device->EndScene();
    Capture("clear_rect");
    EXPECT_PIXEL_NEAR(At(10, 10), 0x20, 0x40, 0x60, 1);
    EXPECT_PIXEL_NEAR(At(64, 64), 255, 128, 0, 1);    // first pixel inside
    EXPECT_PIXEL_NEAR(At(191, 127), 255, 128, 0, 1);  // last pixel inside
    // Column 192 and row 63 are the first ones outside, so an edge that is off by one pixel fails
    // here or at the inside corners above.
    EXPECT_PIXEL_NEAR(At(192, 100), 0x20, 0x40, 0x60, 1);
    EXPECT_PIXEL_NEAR(At(100, 63), 0x20, 0x40, 0x60, 1);
}

}  // namespace
}  // namespace gfxtest

namespace gfxtest {
namespace {

using namespace gfx;

// A colour over a known background with each blending pair the game uses.
TEST_F(GlBasics, BlendPairs) {
    struct Case {
        const char* name;
        Blend src, dest;
        Color color;
        int r, g, b;  // expected over the background (40, 80, 200)
    };
    // src (200, 100, 50), alpha 0x80 = 0.502.
    const float a = 128.0f / 255.0f;
    // Adds the source and destination parts and stops at 255, as the blender saturates. Red of the
    // first case is 200 * 0.502 + 40 * 0.498 = 120.3, so 120; blue of the second is 50 * 0.502 +
    // 200 = 225.
    auto mix = [](float s, float d) { return int(std::lround(std::min(255.0f, s + d))); };
    const Case cases[] = {
        {"SrcAlpha_InvSrcAlpha", Blend::SrcAlpha, Blend::InvSrcAlpha, 0x80C86432,
         mix(200 * a, 40 * (1 - a)), mix(100 * a, 80 * (1 - a)), mix(50 * a, 200 * (1 - a))},
        {"SrcAlpha_One", Blend::SrcAlpha, Blend::One, 0x80C86432, mix(200 * a, 40),
         mix(100 * a, 80), mix(50 * a, 200)},
        {"InvSrcAlpha_InvSrcColor", Blend::InvSrcAlpha, Blend::InvSrcColor, 0x80C86432,
         mix(200 * (1 - a), 40 * (1 - 200 / 255.0f)), mix(100 * (1 - a), 80 * (1 - 100 / 255.0f)),
         mix(50 * (1 - a), 200 * (1 - 50 / 255.0f))},
    };
    // Every pass clears the target and sets both blend factors again, so no case depends on the
    // one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->Clear(ClearFlags::Target, 0xFF2850C8, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, c.src);
        device->SetRenderState(RenderState::DestBlend, c.dest);
        DrawRect(*device, 32, 32, 224, 224, c.color);
        device->EndScene();
        Capture(std::string("blend_") + c.name);
        EXPECT_PIXEL_NEAR(At(128, 128), c.r, c.g, c.b, 2);
        // A pixel outside the rectangle has to keep the background that the expected sums start
        // from.
        EXPECT_PIXEL_NEAR(At(8, 8), 40, 80, 200, 1);
    }
}

TEST_F(GlBasics, AlphaTestKeepsOnlyPassingFragments) {
    device->Clear(ClearFlags::Target, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    // The reference is on the 0 to 255 scale, like the alpha byte of the vertex colours below.
    device->SetRenderState(RenderState::AlphaRef, 8);
    device->SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
    // Takes the alpha from the vertex colour alone, so the value tested is exactly the top byte
    // passed to DrawRect.
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    DrawRect(*device, 0, 0, 80, 256, 0x07FFFFFF);    // below the reference: dropped
    DrawRect(*device, 80, 0, 160, 256, 0x08FFFFFF);  // equal: kept
    DrawRect(*device, 160, 0, 256, 256, 0xFFFFFFFF);
    device->SetRenderState(RenderState::AlphaFunc, Cmp::Greater);
    DrawRect(*device, 0, 200, 256, 256, 0x08FF0000);  // not greater than 8: dropped
    device->EndScene();
    Capture("alpha_test");
    EXPECT_PIXEL_NEAR(At(40, 100), 0, 0, 0, 0);
    // The strip has an alpha of just 8 yet shows as full white: the alpha test drops or keeps a
    // fragment, and blending is not enabled here.
    EXPECT_PIXEL_NEAR(At(120, 100), 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(At(200, 100), 255, 255, 255, 0);
    // This pixel lies in the white strip and also under the red band, so it would turn red if
    // Greater let an equal alpha pass.
    EXPECT_PIXEL_NEAR(At(120, 230), 255, 255, 255, 0);
}

// Calls pixel(x, y) for an ARGB colour and stores it as the bytes R, G, B, A. For example
// 0xFF010000 becomes 1, 0, 0, 255.
image::Image MakeImage(uint32_t w, uint32_t h, auto pixel) {
    image::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t{w} * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t c = pixel(x, y);  // ARGB
            uint8_t* p = &img.rgba[(size_t{y} * w + x) * 4];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = uint8_t(c >> 24);
        }
    }
    return img;
}

// Point sampling gives each pixel the value of one texel, which lets the tests ask for exact
// colours. Linear filtering would mix neighbours along texel borders. This sets stage 0, the one
// the tests draw with.
void UsePointSampling(Device& d) {
    d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Point);
    d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Point);
}

TEST_F(GlBasics, ColourKeyMakesOpaqueBlackTransparent) {
    // Left half pure black, right half white; a near-black stripe stays.
    const auto img = MakeImage(16, 16, [](uint32_t x, uint32_t y) -> uint32_t {
        if (y >= 12) return 0xFF010000;
        return x < 8 ? 0xFF000000 : 0xFFFFFFFF;
    });
    // Both textures come from the same image, so any difference between the two halves of the
    // frame is due to the colour key.
    auto keyed = CreateTextureFromImage(*device, img, ColorKey::OpaqueBlack);
    auto plain = CreateTextureFromImage(*device, img, ColorKey::None);
    ASSERT_TRUE(keyed && plain);
    device->Clear(ClearFlags::Target, 0xFF00FF00, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Multiplies texture alpha by vertex alpha. The rectangles are drawn with alpha 255, so the
    // texture's own alpha decides what blending lets through.
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    UsePointSampling(*device);
    device->SetTexture(0, keyed.get());
    // The 16 x 16 image is stretched over 128 x 256 pixels, 8 across and 16 down per texel. Pixel
    // (32, 64) therefore shows texel (4, 4), which is black, and (32, 240) shows texel (4, 15) in
    // the near-black stripe.
    DrawRect(*device, 0, 0, 128, 256, 0xFFFFFFFF);
    device->SetTexture(0, plain.get());
    DrawRect(*device, 128, 0, 256, 256, 0xFFFFFFFF);
    device->EndScene();
    Capture("colour_key");
    EXPECT_PIXEL_NEAR(At(32, 64), 0, 255, 0, 0);  // keyed black: background shows
    EXPECT_PIXEL_NEAR(At(96, 64), 255, 255, 255, 0);
    EXPECT_PIXEL_NEAR(At(32, 240), 1, 0, 0, 0);  // not pure black: kept
    EXPECT_PIXEL_NEAR(At(160, 64), 0, 0, 0, 0);  // no key: black stays black
}

// Once drawn, a texture's texels live in GL only; a lock reads them back, so a lock that
// changes a few texels keeps the rest, and the next draw shows the change.
TEST_F(GlBasics, DrawnTextureKeepsNoCopyAndALockReadsItBack) {
    const auto img = MakeImage(
        16, 16, [](uint32_t x, uint32_t) -> uint32_t { return x < 8 ? 0xFFFF0000 : 0xFF0000FF; });
    auto texture = CreateTextureFromImage(*device, img, ColorKey::None);
    ASSERT_TRUE(texture);
    const auto draw = [&] {
        device->Clear(ClearFlags::Target, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(RenderState::ZEnable, 0);
        UsePointSampling(*device);
        device->SetTexture(0, texture.get());
        DrawRect(*device, 0, 0, 256, 256, 0xFFFFFFFF);
        device->EndScene();
    };
    draw();
    EXPECT_FALSE(texture->HoldsLevelData());
    EXPECT_TRUE(texture->LevelData(0).empty());

    LockedRect locked;
    ASSERT_TRUE(Succeeded(texture->LockRect(0, locked)));
    auto* texels = static_cast<uint32_t*>(locked.pBits);
    EXPECT_EQ(texels[0], 0xFFFF0000u);
    EXPECT_EQ(texels[15], 0xFF0000FFu);
    for (int y = 0; y < 16; ++y)
        texels[y * locked.Pitch / 4] = 0xFF00FF00;  // the first column turns green
    texture->UnlockRect(0);
    draw();
    Capture("texture_read_back");
    EXPECT_PIXEL_NEAR(At(4, 128), 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(At(64, 128), 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(At(200, 128), 0, 0, 255, 0);
}

// Once drawn, a mesh's write-only vertex buffer lives in GL only: draws go on from the GL copy,
// a lock reads it back and the next draw shows what the lock changed. A dynamic buffer, locked
// again and again, keeps its bytes.
TEST_F(GlBasics, DrawnStaticVertexBufferKeepsNoCopyAndALockReadsItBack) {
    const auto rect = [](Color c) {
        return std::vector<ScreenVertex>{
            {-0.5f, -0.5f, 0.5f, 1, c, 0, 0},  {127.5f, -0.5f, 0.5f, 1, c, 0, 0},
            {-0.5f, 127.5f, 0.5f, 1, c, 0, 0}, {-0.5f, 127.5f, 0.5f, 1, c, 0, 0},
            {127.5f, -0.5f, 0.5f, 1, c, 0, 0}, {127.5f, 127.5f, 0.5f, 1, c, 0, 0},
        };
    };
    const auto fill = [](VertexBuffer& vb, const std::vector<ScreenVertex>& vertices) {
        void* bytes = nullptr;
        ASSERT_TRUE(Succeeded(vb.Lock(0, 0, &bytes)));
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(ScreenVertex));
        vb.Unlock();
    };
    const uint32_t size = 6 * sizeof(ScreenVertex);
    auto mesh = device->CreateVertexBuffer(size, Usage::WriteOnly, kScreenFvf, Pool::Default);
    auto dynamic = device->CreateVertexBuffer(size, Usage::WriteOnly | Usage::Dynamic, kScreenFvf,
                                              Pool::Default);
    ASSERT_TRUE(mesh && dynamic);
    fill(*mesh, rect(0xFFFF0000));
    fill(*dynamic, rect(0xFF0000FF));
    const auto draw = [&](VertexBuffer& vb) {
        device->Clear(ClearFlags::Target, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, Cull::None);
        device->SetFVF(kScreenFvf);
        device->SetStreamSource(0, &vb, 0, sizeof(ScreenVertex));
        EXPECT_TRUE(Succeeded(device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2)));
        device->EndScene();
    };
    draw(*mesh);
    draw(*dynamic);
    EXPECT_FALSE(mesh->HoldsData());
    EXPECT_EQ(mesh->Size(), size);
    EXPECT_TRUE(dynamic->HoldsData());

    draw(*mesh);
    Capture("vertex_buffer_from_gl");
    EXPECT_PIXEL_NEAR(At(64, 64), 255, 0, 0, 0);
    void* bytes = nullptr;
    ASSERT_TRUE(Succeeded(mesh->Lock(sizeof(ScreenVertex), 0, &bytes)));
    const std::vector<ScreenVertex> red = rect(0xFFFF0000);
    EXPECT_EQ(std::memcmp(bytes, &red[1], 5 * sizeof(ScreenVertex)), 0) << "read back";
    auto* vertices = static_cast<ScreenVertex*>(bytes);
    for (int i = 0; i < 5; ++i)
        vertices[i].color = 0xFF00FF00;  // the first vertex stays red
    mesh->Unlock();
    draw(*mesh);
    Capture("vertex_buffer_read_back");
    EXPECT_PIXEL_NEAR(At(100, 100), 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(At(0, 0), 255, 0, 0, 2);  // the first vertex kept its colour
}

// A picture from a file is drawn from the texels read with it, not read again (here the file
// is gone by the draw), and once GL has its copy the texels here are freed.
TEST_F(GlBasics, FileTextureIsDrawnFromTheTexelsReadWithIt) {
    const std::string file = std::string(ZL_TEST_OUTPUT_DIR) + "/gfx_half_red_half_blue.png";
    std::string error;
    ASSERT_TRUE(image::WritePng(
        file,
        MakeImage(16, 16,
                  [](uint32_t x, uint32_t) -> uint32_t { return x < 8 ? 0xFFFF0000 : 0xFF0000FF; }),
        error))
        << error;
    auto texture = CreateTextureFromFile(*device, file, ColorKey::None);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->HoldsLevelData());
    std::remove(file.c_str());
    testing::internal::CaptureStderr();
    device->Clear(ClearFlags::Target, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::ZEnable, 0);
    UsePointSampling(*device);
    device->SetTexture(0, texture.get());
    DrawRect(*device, 0, 0, 256, 256, 0xFFFFFFFF);
    device->EndScene();
    Capture("file_texture_drawn");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_PIXEL_NEAR(At(64, 128), 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(At(200, 128), 0, 0, 255, 0);
    EXPECT_FALSE(texture->HoldsLevelData());
}

// A quad in clip-like coordinates (identity transforms) with texture coordinates 0..1.
struct MeshVertex {
    float x, y, z;
    float u, v;
};

TEST_F(GlBasics, TextureTransformSelectsOneAtlasCell) {
    // 8 x 8 cells of 8 x 8 texels, cell (column c, row r) coloured (32 c, 32 r, 128).
    const auto img = MakeImage(64, 64, [](uint32_t x, uint32_t y) {
        return MakeArgb(255, (x / 8) * 32, (y / 8) * 32, 128);
    });
    auto atlas = CreateTextureFromImage(*device, img, ColorKey::None);
    ASSERT_TRUE(atlas);
    // A triangle strip: top left, top right, bottom left, bottom right. With identity transforms,
    // half a unit either side of the centre covers about pixels 64 to 192.
    const MeshVertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0, 0},
                                {0.5f, 0.5f, 0.5f, 1, 0},
                                {-0.5f, -0.5f, 0.5f, 0, 1},
                                {0.5f, -0.5f, 0.5f, 1, 1}};
    Matrix cell{};  // SetTextureCell(1/8, column 3, row 5)
    // Two-component coordinates are multiplied as (u, v, 1), so the offset sits in the third row
    // and not the fourth. The quad's centre gives u = 0.5 / 8 + 3 / 8 = 0.4375, texel 28 of 64,
    // which is in column 3.
    cell._11 = cell._22 = 0.125f;
    cell._31 = 0.125f * 3;
    cell._32 = 0.125f * 5;
    cell._33 = cell._44 = 1.0f;
    device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, Cull::None);
    device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 TextureTransformFlags::Count2);
    device->SetTransform(TransformType::Texture0, cell);
    UsePointSampling(*device);
    device->SetTexture(0, atlas.get());
    device->SetFVF(Fvf::Xyz | Fvf::Tex1);
    device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(MeshVertex));
    device->EndScene();
    Capture("atlas_cell");
    // The outer probes sit close to two opposite corners of the quad, so a wrong scale or offset
    // would bring in a neighbouring cell there.
    for (auto [x, y] : {std::pair{66, 66}, std::pair{128, 128}, std::pair{189, 189}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_PIXEL_NEAR(At(x, y), 96, 160, 128, 0);
    }
    EXPECT_PIXEL_NEAR(At(20, 20), 0, 0, 0, 0);
}

TEST_F(GlBasics, RotatedTintedSprite) {
    // Left half white, right half green, 64 x 32.
    const auto img =
        MakeImage(64, 32, [](uint32_t x, uint32_t) { return x < 32 ? 0xFFFFFFFFu : 0xFF00FF00u; });
    auto texture = CreateTextureFromImage(*device, img, ColorKey::OpaqueBlack);
    ASSERT_TRUE(texture);
    Sprite sprite(*device);
    device->Clear(ClearFlags::Target, 0xFF000040, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::ZEnable, 1);
    ASSERT_TRUE(Succeeded(sprite.Begin()));
    const math::Vec2 scaling{1, 1}, centre{32, 16}, position{100, 100};
    // The rotation centre is relative to the sprite, so it lands at position + centre = (132,
    // 116). The 64 x 32 picture then covers about x 116 to 148 and y 84 to 148. The tint
    // multiplies the texels: white becomes (255, 128, 64) and green (0, 128, 0).
    sprite.Draw(texture.get(), nullptr, &scaling, &centre, math::kPi / 2, &position, 0xFFFF8040);
    const math::Vec2 small{0.5f, 0.5f}, corner{10, 200};
    const Rect right{32, 0, 64, 32};
    sprite.Draw(texture.get(), &right, &small, nullptr, 0, &corner, 0xFFFFFFFF);
    sprite.End();
    device->EndScene();
    Capture("sprite_rotated");
    // A quarter turn clockwise about (132, 116): the white half goes up, the green one down.
    EXPECT_PIXEL_NEAR(At(132, 90), 255, 128, 64, 1);
    EXPECT_PIXEL_NEAR(At(132, 140), 0, 128, 0, 1);
    EXPECT_PIXEL_NEAR(At(110, 116), 0, 0, 0x40, 0);    // was inside before turning
    EXPECT_PIXEL_NEAR(At(118, 110), 255, 128, 64, 1);  // a turned corner
    // The source rectangle at half size: 16 x 16 green pixels from (10, 200).
    EXPECT_PIXEL_NEAR(At(10, 200), 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(At(25, 215), 0, 255, 0, 0);
    EXPECT_PIXEL_NEAR(At(26, 208), 0, 0, 0x40, 0);
    // The sprite left the caller's states as they were.
    EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 1u);
    // Unlike ZEnable, set to 1 before Begin, this state is not touched by the test, so it must be
    // back at its initial 0.
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 0u);
}

// Sprites and glows drawn with the device's cheaper states of the same pixels and with their
// own: not one pixel differs, whether a sprite is opaque or translucent, on the pixel grid or
// off it, or a glow's alpha test drops what its blend would not have changed.
TEST_F(GlBasics, SpritesDrawTheSamePixelsWithTheDrawShortcuts) {
    const auto gradient = MakeImage(64, 48, [](uint32_t x, uint32_t y) {
        return 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | ((x ^ y) * 3 & 0xFF);
    });
    const auto spotted = MakeImage(32, 32, [](uint32_t x, uint32_t y) {
        return (x + y) % 5 == 0 ? 0xFF000000u : 0xC0FFC040u;  // black is keyed out
    });
    // Alpha rising across, from transparent columns on the left and in the middle.
    const auto rising = MakeImage(16, 4, [](uint32_t x, uint32_t y) {
        const uint32_t alpha = x < 3 || x == 8 ? 0 : x * 17 - y;
        return alpha << 24 | 0xE0A020u;
    });
    auto opaque = CreateTextureFromImage(*device, gradient, ColorKey::None);
    auto keyed = CreateTextureFromImage(*device, spotted, ColorKey::OpaqueBlack);
    auto ramp = CreateTextureFromImage(*device, rising, ColorKey::None);
    ASSERT_TRUE(opaque && keyed && ramp);
    auto draw = [&] {
        device->Clear(ClearFlags::Target, 0xFF203040, 1.0f, 0);
        device->BeginScene();
        Sprite sprite(*device);
        sprite.Begin();
        const math::Vec2 one{1, 1}, grown{1.5f, 1.25f};
        const math::Vec2 places[] = {{0, 0}, {100, 10}, {30.5f, 120}, {150, 150.25f}};
        sprite.Draw(opaque.get(), nullptr, &one, nullptr, 0, &places[0], 0xFFFFFFFF);
        sprite.Draw(opaque.get(), nullptr, &grown, nullptr, 0, &places[1], 0xFFFFFFFF);
        sprite.Draw(opaque.get(), nullptr, &one, nullptr, 0, &places[2], 0xFFFFFFFF);
        sprite.Draw(keyed.get(), nullptr, &one, nullptr, 0, &places[3], 0xFFFFFFFF);
        sprite.Draw(opaque.get(), nullptr, &one, nullptr, 0, &places[3], 0x80FF8040);
        sprite.End();
        // Glows added on top through an alpha test of alpha above 0, stretched so the filter
        // makes alphas of a fraction of a step next to the transparent texels; one over a
        // depth-tested background, which the test does not write.
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        device->SetRenderState(RenderState::DestBlend, Blend::One);
        device->SetRenderState(RenderState::AlphaTestEnable, 1);
        device->SetRenderState(RenderState::AlphaFunc, Cmp::Greater);
        device->SetRenderState(RenderState::AlphaRef, 0);
        device->SetRenderState(RenderState::ZWriteEnable, 0);
        device->SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
        device->SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
        device->SetTexture(0, ramp.get());
        DrawRect(*device, 20, 200, 236, 230, 0xFFFFFFFF);
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        DrawRect(*device, 60, 170, 250, 250, 0xC0FFFFFF, 0.1f, 0, 0.9f, 1);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
        device->SetRenderState(RenderState::AlphaTestEnable, 0);
        device->SetRenderState(RenderState::ZWriteEnable, 1);
        device->EndScene();
    };
    draw();  // the textures go to GL
    draw();
    Capture("sprite_shortcuts");
    const std::vector<uint32_t> cheaper = frame;
    device->SetDrawShortcuts(false);
    draw();
    Capture("sprite_no_shortcuts");
    ASSERT_EQ(frame.size(), cheaper.size());
    size_t differing = 0;
    for (size_t i = 0; i < frame.size(); ++i)
        differing += (frame[i] & 0xFFFFFF) != (cheaper[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u);
    EXPECT_PIXEL_NEAR(At(10, 11), 40, 55, 3, 0);  // the gradient's texel (10, 11)
}

}  // namespace
}  // namespace gfxtest
