// The GL device on a shown window: drawn straight into the window while the window is the
// back buffer's size, through the offscreen framebuffer and its scaled copy otherwise, with the
// same picture either way. Each test has an X server of its own: what a window shows is read
// from the screen, where another test's window must not lie over it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "integration/x/x_session.h"
#include "integration/x/x_window_pixels.h"
#include "platform/gfx/gl_device.h"
#include "support/render_support.h"

namespace gfxtest {
namespace {

using namespace gfx;

struct ScreenVertex {
    float x, y, z, rhw;
    Color color;
};
constexpr uint32_t kScreenFvf = Fvf::XyzRhw | Fvf::Diffuse;

void DrawRect(Device& d, float x0, float y0, float x1, float y1, float z, Color c) {
    const ScreenVertex q[6] = {
        {x0, y0, z, 1, c}, {x1, y0, z, 1, c}, {x0, y1, z, 1, c},
        {x0, y1, z, 1, c}, {x1, y0, z, 1, c}, {x1, y1, z, 1, c},
    };
    d.SetFVF(kScreenFvf);
    d.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(ScreenVertex));
}

// Depth test, a blend that reads the destination alpha (1 without alpha in the back buffer)
// and an edge that blends half-covered colours.
void DrawScene(Device& d, uint32_t width, uint32_t height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    d.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF204060, 1.0f, 0);
    d.BeginScene();
    d.SetRenderState(RenderState::CullMode, Cull::None);
    d.SetRenderState(RenderState::ZEnable, 1);
    DrawRect(d, w * 0.1f, h * 0.1f, w * 0.6f, h * 0.6f, 0.3f, 0xFFFF8000);
    DrawRect(d, w * 0.3f, h * 0.3f, w * 0.9f, h * 0.9f, 0.6f, 0xFF00C0FF);  // partly behind
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, Blend::DestAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvDestAlpha);
    DrawRect(d, w * 0.05f, h * 0.7f, w * 0.45f, h * 0.95f, 0.5f, 0x40FFFFFF);
    d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    DrawRect(d, w * 0.55f, h * 0.05f, w * 0.95f, h * 0.25f, 0.5f, 0x80FF0000);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0);
    d.EndScene();
}

std::vector<uint32_t> ReadBack(GlDevice& device, const std::string& name) {
    std::vector<uint32_t> frame;
    testsupport::CaptureBackBuffer(device, frame, "gfx_window_" + name);
    return frame;
}

class GlWindowTarget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ok()) << "no virtual X server (Xvfb)";
        setenv("DISPLAY", server.Name().c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        device.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Open(int windowWidth, int windowHeight, uint32_t width, uint32_t height) {
        GlDevice::ChooseWindowPixelFormat();
        window = SDL_CreateWindow("gl window target", 0, 0, windowWidth, windowHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        PresentParameters params;
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
        params.BackBufferFormat = Format::X8R8G8B8;
        params.Windowed = true;
        params.EnableAutoDepthStencil = true;
        params.AutoDepthStencilFormat = Format::D24S8;
        params.PresentationInterval = PresentInterval::Immediate;
        std::string error;
        device = GlDevice::Create(window, params, &error);
        ASSERT_NE(device, nullptr) << error;
    }

    // Lets SDL see what the X server did to the window.
    static void PumpEvents() {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    xtest::XServer server;
    SDL_Window* window = nullptr;
    std::unique_ptr<GlDevice> device;
};

TEST_F(GlWindowTarget, AWindowOfTheBackBuffersSizeIsDrawnIntoWithThePictureOfTheCopy) {
    constexpr uint32_t kW = 240, kH = 180;
    Open(kW, kH, kW, kH);
    ASSERT_TRUE(device->DrawsIntoWindow());
    DrawScene(*device, kW, kH);
    const auto direct = ReadBack(*device, "direct");

    device->SetDrawIntoWindow(false);
    ASSERT_FALSE(device->DrawsIntoWindow());
    DrawScene(*device, kW, kH);
    const auto copied = ReadBack(*device, "copied");
    ASSERT_EQ(direct.size(), copied.size());
    EXPECT_TRUE(direct == copied) << "the window's back buffer draws another picture";
    // Destination alpha read 1: the white rectangle replaced what was under it.
    EXPECT_EQ(direct[size_t(kH * 0.8f) * kW + size_t(kW * 0.2f)] & 0xFFFFFF, 0xFFFFFFu);

    device->SetDrawIntoWindow(true);
    ASSERT_TRUE(device->DrawsIntoWindow());
    DrawScene(*device, kW, kH);
    ASSERT_EQ(device->Present(), Result::Ok);
    EXPECT_TRUE(device->DrawsIntoWindow());
    // What was presented is what a read-back after the present gives, and what the window shows.
    EXPECT_TRUE(ReadBack(*device, "presented") == copied);
    EXPECT_TRUE(ReadWindow(window, kW, kH) == copied);
}

TEST_F(GlWindowTarget, AWindowOfAnotherSizeShowsTheBackBufferScaledAndFollowsAResize) {
    constexpr uint32_t kW = 160, kH = 120;
    Open(320, 320, kW, kH);
    ASSERT_FALSE(device->DrawsIntoWindow());
    DrawScene(*device, kW, kH);
    const auto picture = ReadBack(*device, "small");
    ASSERT_EQ(device->Present(), Result::Ok);
    EXPECT_FALSE(device->DrawsIntoWindow());
    EXPECT_TRUE(ReadBack(*device, "small_presented") == picture);
    // Twice the size, centred between black bars of 40 rows.
    const auto shown = ReadWindow(window, 320, 320);
    EXPECT_EQ(shown[size_t(20) * 320 + 160] & 0xFFFFFF, 0u);
    EXPECT_EQ(shown[size_t(300) * 320 + 160] & 0xFFFFFF, 0u);
    EXPECT_EQ(shown[size_t(40 + 2 * 6) * 320 + 2 * 6] & 0xFFFFFF, picture[6 * kW + 6] & 0xFFFFFF);
    EXPECT_EQ(shown[size_t(40 + 2 * 60) * 320 + 2 * 40] & 0xFFFFFF,
              picture[60 * kW + 40] & 0xFFFFFF);

    // Once the window is the back buffer's size the next frame goes straight into it, and
    // back to the copy when it grows again.
    SDL_SetWindowSize(window, kW, kH);
    PumpEvents();
    ASSERT_EQ(device->Present(), Result::Ok);
    EXPECT_TRUE(device->DrawsIntoWindow());
    DrawScene(*device, kW, kH);
    EXPECT_TRUE(ReadBack(*device, "resized") == picture);
    ASSERT_EQ(device->Present(), Result::Ok);
    EXPECT_TRUE(ReadWindow(window, kW, kH) == picture);

    SDL_SetWindowSize(window, 200, 150);
    PumpEvents();
    ASSERT_EQ(device->Present(), Result::Ok);
    EXPECT_FALSE(device->DrawsIntoWindow());
    DrawScene(*device, kW, kH);
    EXPECT_TRUE(ReadBack(*device, "grown") == picture);
}

TEST_F(GlWindowTarget, AResetToTheWindowsSizeDrawsIntoIt) {
    Open(200, 100, 100, 50);
    EXPECT_FALSE(device->DrawsIntoWindow());
    PresentParameters params = device->GetPresentParameters();
    params.BackBufferWidth = 200;
    params.BackBufferHeight = 100;
    ASSERT_EQ(device->Reset(params), Result::Ok);
    EXPECT_TRUE(device->DrawsIntoWindow());
    DrawScene(*device, 200, 100);
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> frame;
    ASSERT_TRUE(device->ReadBackBuffer(frame, w, h));
    EXPECT_EQ(w, 200u);
    EXPECT_EQ(h, 100u);
    EXPECT_EQ(frame[size_t(20) * 200 + 40] & 0xFFFFFF, 0xFF8000u);
}

}  // namespace
}  // namespace gfxtest
