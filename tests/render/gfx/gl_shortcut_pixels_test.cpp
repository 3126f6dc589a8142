// Draws that the GL device draws with cheaper states give the pixels of their own states: each
// case is drawn with the shortcuts and without them, and not one pixel may differ.

#include <cstring>
#include <functional>
#include <vector>

#include "gl_fixture.h"
#include "support/device_support.h"

namespace gfxtest {
namespace {

using namespace gfx;

// Fills a level of the texture texel by texel.
void FillLevel(Texture& t, uint32_t level, const std::function<uint32_t(uint32_t, uint32_t)>& at) {
    LockedRect r;
    ASSERT_TRUE(Succeeded(t.LockRect(level, r)));
    for (uint32_t y = 0; y < t.LevelHeight(level); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch);
        for (uint32_t x = 0; x < t.LevelWidth(level); ++x)
            row[x] = at(x, y);
    }
    t.UnlockRect(level);
}

// A rectangle of two screen triangles whose corners lie at (x0, y0) and (x1, y1) exactly.
void DrawQuad(Device& d, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, Color c = 0xFFFFFFFF) {
    const ScreenVertex q[6] = {
        {x0, y0, 0.5f, 1, c, u0, v0}, {x1, y0, 0.5f, 1, c, u1, v0}, {x0, y1, 0.5f, 1, c, u0, v1},
        {x0, y1, 0.5f, 1, c, u0, v1}, {x1, y0, 0.5f, 1, c, u1, v0}, {x1, y1, 0.5f, 1, c, u1, v1},
    };
    d.SetFVF(kScreenFvf);
    d.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(ScreenVertex));
}

// The sprite's states, over a target without depth.
void SpriteStates(Device& d) {
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetRenderState(RenderState::CullMode, Cull::None);
    testsupport::SpriteStates(d);
}

class GlShortcutPixels : public GlFixture {
protected:
    // The frame `draw` makes (after a first time that takes the textures to GL), with the
    // shortcuts on and off; the count of pixels that differ.
    size_t Differing(const std::string& name, const std::function<void()>& draw) {
        auto frameOf = [&](bool shortcuts, const std::string& suffix) {
            device->SetDrawShortcuts(shortcuts);
            for (int pass = 0; pass < 2; ++pass) {
                device->Clear(ClearFlags::Target, 0xFF203040, 1.0f, 0);
                device->BeginScene();
                SpriteStates(*device);
                draw();
                device->EndScene();
            }
            Capture("shortcut_" + name + suffix);
            return frame;
        };
        const std::vector<uint32_t> cheaper = frameOf(true, "");
        const std::vector<uint32_t> own = frameOf(false, "_own");
        size_t differing = 0;
        for (size_t i = 0; i < own.size(); ++i)
            differing += (own[i] & 0xFFFFFF) != (cheaper[i] & 0xFFFFFF);
        return differing;
    }

    // Texels of full alpha alternating black and white, so any filtering shows.
    static uint32_t Checker(uint32_t x, uint32_t y) {
        return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    }
};

TEST_F(GlShortcutPixels, CheaperStatesGiveThePixelsOfTheirOwn) {
    auto checker = device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed);
    FillLevel(*checker, 0, Checker);
    // Opaque on top, translucent a level down.
    auto fading = device->CreateTexture(64, 64, 2, 0, Format::A8R8G8B8, Pool::Managed);
    FillLevel(*fading, 0, [](uint32_t, uint32_t) { return 0xFFFF8040u; });
    FillLevel(*fading, 1, [](uint32_t, uint32_t) { return 0x4040FF80u; });
    // Opaque on every level.
    auto solid = device->CreateTexture(64, 64, 2, 0, Format::A8R8G8B8, Pool::Managed);
    FillLevel(*solid, 0, Checker);
    FillLevel(*solid, 1, [](uint32_t, uint32_t) { return 0xFF808080u; });
    ASSERT_TRUE(checker && fading && solid);

    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"mip_level_with_alpha",
         [&] {
             // Drawn at half size the lower level shows, and its alpha blends.
             device->SetSamplerState(0, SamplerState::MipFilter, TextureFilter::Point);
             device->SetTexture(0, fading.get());
             DrawQuad(*device, 9.5f, 9.5f, 41.5f, 41.5f, 0, 0, 1, 1);
             device->SetTexture(0, solid.get());
             DrawQuad(*device, 59.5f, 9.5f, 91.5f, 41.5f, 0, 0, 1, 1);
         }},
        {"wireframe",
         [&] {
             // On the pixel grid, but a line samples where it crosses the pixel.
             device->SetTexture(0, checker.get());
             device->SetRenderState(RenderState::FillMode, FillMode::Wireframe);
             DrawQuad(*device, 9.5f, 9.5f, 73.5f, 73.5f, 0, 0, 1, 1);
             device->SetRenderState(RenderState::FillMode, FillMode::Point);
             DrawQuad(*device, 99.5f, 9.5f, 163.5f, 73.5f, 0, 0, 1, 1);
             device->SetRenderState(RenderState::FillMode, FillMode::Solid);
         }},
        {"grid_edges",
         [&] {
             // Texel centres on pixel centres from a quarter pixel in, off the left and top
             // of the target: wrapped twice round, then clamped beyond the last texel.
             device->SetTexture(0, checker.get());
             device->SetSamplerState(0, SamplerState::AddressU, TextureAddress::Wrap);
             device->SetSamplerState(0, SamplerState::AddressV, TextureAddress::Wrap);
             DrawQuad(*device, -20.25f, -7.75f, 107.75f, 56.25f, 0.25f / 64, -0.25f / 64,
                      2 + 0.25f / 64, 1 - 0.25f / 64);
             device->SetSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
             device->SetSamplerState(0, SamplerState::AddressV, TextureAddress::Clamp);
             DrawQuad(*device, 120.25f, 100.25f, 248.25f, 228.25f, -31.25f / 64, -32.25f / 64,
                      96.75f / 64, 95.75f / 64);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Differing(c.name, c.draw), 0u);
    }
}

// Texel and pixel slopes that differ by less than a hundred-thousandth still drift a hundredth
// of a texel across a wide quad, which filtering shows.
TEST_F(GlShortcutPixels, AWideQuadThatDriftsOffTheGridStaysFiltered) {
    PresentParameters params = device->GetPresentParameters();
    params.BackBufferWidth = 1024;
    params.BackBufferHeight = 8;
    ASSERT_TRUE(Succeeded(device->Reset(params)));
    auto texture = device->CreateTexture(1024, 8, 1, 0, Format::A8R8G8B8, Pool::Managed);
    FillLevel(*texture, 0, Checker);
    const float start = 0.0009f / 1024, drift = 0.0101f / 1024;
    EXPECT_EQ(Differing("drift",
                        [&] {
                            device->SetTexture(0, texture.get());
                            DrawQuad(*device, -0.5f, -0.5f, 1023.5f, 7.5f, start, 0,
                                     1 + start + drift, 1);
                        }),
              0u);
}

}  // namespace
}  // namespace gfxtest
