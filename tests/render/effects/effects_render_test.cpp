// Explosions, an emitter and a floating message drawn on the GL device with the data set's
// particle sprites and bitmap font, kept as PNG in the test output folder and checked at a few
// pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "framework/font.h"
#include "platform/gfx/gl_device.h"
#include "platform/gfx/texture_loader.h"
#include "platform/image/image.h"
#include "platform/os/clock.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "support/os_support.h"
#include "support/render_support.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

class EffectsRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(device, nullptr) << error;
        clock.SetSeconds(50.0);
        g_FontObject.Construct();
        CFontContext c;
        c.device = [this] { return device.get(); };
        c.loadTexture = [](gfx::Device& d, const std::string& path, gfx::ImageInfo* info) {
            return gfx::CreateTextureFromFile(d, path, gfx::ColorKey::OpaqueBlack, info);
        };
        g_Font.SetContext(c);
        g_Font.LoadAll(false);
        ASSERT_NE(g_Font.m_pParticleSprites[0], nullptr);
        ASSERT_NE(g_Font.m_pBitmapFont, nullptr);
        g_ExplosionsObject.Construct();
        g_MessagesObject.Construct();
        SetEffectsScene({});
    }
    void TearDown() override {
        g_MessagesObject.Destroy();
        g_ExplosionsObject.Destroy();
        g_Font.ReleaseAll();
        g_FontObject.Destroy();
    }

    // The play camera: 220 units in front of the field, a quarter-pi field of view.
    void SetCamera() {
        math::Matrix view, projection;
        const math::Vec3 eye{0, 0, -220}, at{0, 0, 0}, up{0, 1, 0};
        math::MatrixLookAtLH(&view, &eye, &at, &up);
        math::MatrixPerspectiveFovLH(&projection, math::kPi / 4, 4.0f / 3.0f, 50.0f, 5000.0f);
        device->SetTransform(gfx::TransformType::View, view);
        device->SetTransform(gfx::TransformType::Projection, projection);
        viewProjection = view * projection;
    }

    // The pixel a world point lands on.
    void Project(const math::Vec3& p, int& x, int& y) const {
        math::Vec3 clip;
        math::Vec3TransformCoord(&clip, &p, &viewProjection);
        x = static_cast<int>((clip.x + 1.0f) * 0.5f * kWidth);
        y = static_cast<int>((1.0f - clip.y) * 0.5f * kHeight);
    }

    // Update steps of 0.02 s with the clock.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            clock.Advance(0.02);
            g_Explosions.Update(0.02f);
            g_Messages.Update(0.02f);
        }
    }

    void Capture(const std::string& name) {
        testsupport::CaptureBackBuffer(*device, frame, "effects_" + name);
    }

    // The brightest channel sum in a square around a pixel.
    int Brightest(int cx, int cy, int radius) const {
        int best = 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if (x < 0 || y < 0 || x >= int(kWidth) || y >= int(kHeight)) continue;
                const uint32_t c = frame[size_t(y) * kWidth + size_t(x)];
                best = std::max(best, int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF));
            }
        return best;
    }

    std::unique_ptr<gfx::GlDevice> device;
    os::VirtualClock clock;
    std::vector<uint32_t> frame;
    math::Matrix viewProjection;

private:
    // The game folder: its settings files and textures, as the game reads them.
    testsupport::ScopedWorkingFolder gameFolder{ZL_GAME_DIR};
    testsupport::ScopedMessageBoxSink silentBoxes;
    testsupport::ScopedClock clockInUse{clock};
};

TEST_F(EffectsRender, BurstsAndAnEmitterGlowOverTheField) {
    SetCamera();
    // An emitter is created at half the point where its particles belong: (40, -20, 0).
    g_Explosions.Create(device.get(), 20, -10, 0, 0xFF30A0FF, 4, 1);
    Run(0.8f);
    g_Explosions.Create(device.get(), -45, 20, 0, 0xFFFF6020, 0, 0);
    g_Explosions.Create(device.get(), 0, 25, 0, 0xFF00FF00, 12, 0);
    g_Explosions.Create(device.get(), -30, -35, 0, 0xFFFF00FF, 8, 2);
    Run(0.12f);

    device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    EXPECT_TRUE(g_Explosions.Render(device.get()));
    device->EndScene();
    Capture("bursts_and_emitter");

    int x, y;
    Project({-45, 20, 0}, x, y);
    EXPECT_GT(Brightest(x, y, 30), 200) << "the burst glows around its origin";
    Project({40, -20, 0}, x, y);
    EXPECT_GT(Brightest(x, y, 30), 150) << "the emitter's particles stand at twice its origin";
    Project({20, -10, 0}, x, y);
    EXPECT_LT(Brightest(x, y, 4), 60) << "not at the origin itself";
    EXPECT_EQ(Brightest(5, 5, 4), 0);
}

TEST_F(EffectsRender, AFloatingMessageFadesInOverTheScreen) {
    CFloatingMessage* shown = nullptr;
    g_Messages.Add(-1, 0, "Level 12", 0xFFFFD040, 1.0f, {200, 300, 0}, {350, 300, 0}, {200, 300, 0},
                   0.0f);
    shown = g_Messages.m_Messages.head->element;
    Run(0.5f);  // part of the way in, half faded in
    const float alpha = shown->alpha;
    EXPECT_GT(alpha, 50.0f);
    EXPECT_LT(alpha, 255.0f);

    device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF101820, 1.0f, 0);
    device->BeginScene();
    g_Messages.Draw();
    device->EndScene();
    Capture("floating_message");

    // The text stands to the right of its position, its glyphs about 61 pixels high.
    const int x = static_cast<int>(shown->position.x);
    const int y = static_cast<int>(shown->position.y);
    int lit = 0;
    for (int py = y; py < y + 60; ++py)
        for (int px = x; px < x + 300; ++px) {
            const uint32_t c = frame[size_t(py) * kWidth + size_t(px)];
            if (((c >> 16) & 0xFF) > 80) ++lit;
        }
    EXPECT_GT(lit, 500);
    EXPECT_LT(Brightest(x - 20, y + 30, 5), 80) << "nothing left of the text";
}

}  // namespace
