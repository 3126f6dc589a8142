// Screenshots of the editor view on the GL device with the game's own data: the first level of
// the main pack in the editor with the cursor cube and the on-screen help
// (editor_view.png in the test output folder).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "field/backdrop.h"
#include "field/block_field.h"
#include "field/field.h"
#include "framework/texture_font.h"
#include "game/game_app.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;

// Sets up the game's globals by hand, without its main loop, and draws single frames offscreen. A
// test shoots two frames and counts the differing pixels in chosen rectangles.
class EditorScreenshot : public ::testing::Test {
protected:
    // A failed ASSERT here leaves SetUp early and skips the test body, but GoogleTest still runs
    // TearDown, which therefore has to cope with a half-built fixture.
    void SetUp() override {
        previousSink = os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
        previousDir = fs::current_path();
        // The game's data is opened by relative paths, so this comes before the resources are
        // loaded.
        fs::current_path(ZL_GAME_DIR);
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(1024, 768, &error);
        ASSERT_NE(device, nullptr) << error;
        objects = std::make_unique<ScenePreviewObjects>();
        // A plain pointer: the fixture keeps ownership, and TearDown clears it before the device
        // is destroyed.
        g_GameApp.m_pDevice = device.get();
        g_GameApp.m_BackBufferDesc.Width = 1024;
        g_GameApp.m_BackBufferDesc.Height = 768;
        ASSERT_TRUE(LoadScenePreviewResources());
        g_pTextFont = std::make_unique<CTextureFont>("Times New Roman", 14, 0);
        ASSERT_TRUE(gfx::Succeeded(g_pTextFont->BuildGlyphAtlas(device.get())));
        ASSERT_TRUE(gfx::Succeeded(g_pTextFont->CreateDrawResources()));
        // As the menu enters the editor.
        g_GameApp.ReadLevelPackSettings();
        g_GameApp.m_GameState = GAME_STATE_EDITOR;
        g_CameraDistance = -300.0f;
        g_SceneYaw = 0.0f;
        // A quarter of pi, so the camera looks at the field at 45 degrees.
        g_ScenePitch = 0.7853982f;
        g_SceneRoll = 0.0f;
        g_Editor.ApplyCursorColour();
    }

    // Whatever was made with the device is released before the device itself, and the folder and
    // message sink are restored last. The camera values are globals that outlive the fixture, so
    // they are reset for later tests.
    void TearDown() override {
        g_pTextFont.reset();
        g_Editor.Release();
        ReleaseScenePreviewResources();
        g_GameApp.m_pDevice = nullptr;
        objects.reset();
        device.reset();
        fs::current_path(previousDir);
        os::SetMessageBoxSink(previousSink);
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_CameraDistance = kInitialCameraDistance;
    }

    // One editor frame: backdrop, floor, then the editor; written as editor_<name>.png.
    std::vector<uint32_t> Shoot(const std::string& name, bool withEditor) {
        device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        UpdateSceneLight();
        UpdateCameraMatrices();
        device->SetRenderState(gfx::RenderState::ZEnable, 1);
        g_Backdrop.Render(device.get());
        g_Field.Render();
        // The only difference between the two kinds of frame, so a comparison of them shows just
        // what the editor draws.
        if (withEditor) g_Editor.Render(0.016f);
        device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks can only be used in
        // functions that return void.
        EXPECT_TRUE(device->ReadBackBuffer(argb, w, h));
        width = w;
        image::Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(size_t{w} * h * 4);
        for (size_t i = 0; i < argb.size(); ++i) {
            // Reorders packed ARGB into RGBA bytes; the casts keep the lowest eight bits.
            // 0xFF102030 becomes 0x10, 0x20, 0x30, and alpha is written as 255 whatever the device
            // returned.
            img.rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
            img.rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
            img.rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
            img.rgba[i * 4 + 3] = 255;
        }
        std::string error;
        EXPECT_TRUE(image::WritePng(std::string(ZL_TEST_OUTPUT_DIR) + "/editor_" + name + ".png",
                                    img, error, false))
            << error;
        return argb;
    }

    // Pixels in the rectangle that differ between the two frames.
    size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t x0,
                     uint32_t y0, uint32_t x1, uint32_t y1) const {
        size_t n = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) {
                // Relies on the row width stored by Shoot, so both frames must have the same size
                // and the rectangle must lie inside them; x1 and y1 are exclusive.
                const size_t i = size_t{y} * width + x;
                // The mask drops alpha and the low four bits of each channel, so slight shading
                // noise mostly goes uncounted: 0x12 and 0x1F count as equal, though 0x1F and 0x20
                // do not.
                n += (a[i] & 0xF0F0F0) != (b[i] & 0xF0F0F0) ? 1 : 0;
            }
        return n;
    }

    std::unique_ptr<gfx::GlDevice> device;
    std::unique_ptr<ScenePreviewObjects> objects;
    fs::path previousDir;
    os::MessageBoxSink previousSink;
    uint32_t width = 1024;
};

TEST_F(EditorScreenshot, FirstLevelWithCursorAndHelp) {
    g_Editor.NewLevel(false);
    ASSERT_FALSE(g_Editor.m_FileName.empty()) << "the game folder holds the main pack";
    ASSERT_GT(g_Editor.m_BlockCount, 0);
    // Taken after the level is loaded, so both frames come from the same state.
    const std::vector<uint32_t> bare = Shoot("floor_only", false);
    const std::vector<uint32_t> view = Shoot("view", true);
    // The help column on the left, the bonus counters on the right, the blocks in the middle.
    EXPECT_GT(Differing(bare, view, 15, 10, 300, 760), 3000u);
    EXPECT_GT(Differing(bare, view, 914, 10, 1024, 500), 1000u);
    // This rectangle has 424 * 500 = 212000 pixels, so the blocks and cursor must change nearly 5
    // percent of it.
    EXPECT_GT(Differing(bare, view, 300, 100, 724, 600), 10000u);
}

}  // namespace
