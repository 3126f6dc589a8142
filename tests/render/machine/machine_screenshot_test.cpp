// Screenshots of the machine on the GL device with the game's own models, close up at the bottom
// of a small field: each weapon mount, the magnet, the shield bars and the break-apart. The
// PNGs go to the test output folder (machine_*.png).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "field/backdrop.h"
#include "field/block_field.h"
#include "field/field.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "machine/machine.h"
#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"
#include "platform/os/message_box.h"
#include "support/render_support.h"

namespace {

namespace fs = std::filesystem;

class MachineScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { messages.push_back(call.text); });
        previousDir = fs::current_path();
        fs::current_path(ZL_GAME_DIR);
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(1024, 768, &error);
        ASSERT_NE(device, nullptr) << error;
        objects = std::make_unique<ScenePreviewObjects>();
        g_GameApp.m_pDevice = device.get();
        g_GameApp.m_GameState = GAME_STATE_PLAYING;
        EXPECT_TRUE(LoadScenePreviewResources());
        for (const std::string& m : messages)
            EXPECT_EQ(m, "Font: Can't create texture from file");
        g_Field.LayoutFromSize(10, 10);
        // In the middle of the view, close up and seen a little from below, as the play camera
        // sees it at the bottom of the field.
        g_Machine.SetPosition(0.0f, 4.0f, 0.0f);
        g_CameraDistance = -90.0f;
        g_ScenePitch = 0.3f;
    }

    void TearDown() override {
        ReleaseScenePreviewResources();
        g_GameApp.m_pDevice = nullptr;
        objects.reset();
        device.reset();
        fs::current_path(previousDir);
        os::SetMessageBoxSink(previousSink);
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_CameraDistance = kInitialCameraDistance;
    }

    // One frame of backdrop, floor and machine, written as machine_<name>.png; the pixels.
    std::vector<uint32_t> Shoot(const std::string& name) {
        device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        UpdateSceneLight();
        UpdateCameraMatrices();
        device->SetRenderState(gfx::RenderState::ZEnable, 1);
        g_Backdrop.Render(device.get());
        g_Field.Render();
        g_Machine.Render(0.016f);
        g_Machine.RenderBreakApart(0.016f);
        g_Machine.RenderShield();
        device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(device->ReadBackBuffer(argb, w, h));
        testsupport::SaveFramePng(argb, w, h, "machine_" + name);
        return argb;
    }

    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += (a[i] & 0xF0F0F0) != (b[i] & 0xF0F0F0) ? 1 : 0;
        return n;
    }

    std::unique_ptr<gfx::GlDevice> device;
    std::unique_ptr<ScenePreviewObjects> objects;
    std::vector<std::string> messages;
    fs::path previousDir;
    os::MessageBoxSink previousSink;
};

TEST_F(MachineScreenshots, WeaponsMagnetShieldAndBreakApart) {
    CMachine& m = g_Machine;
    // The empty floor, to tell what the machine covers.
    m.m_BreakingApart = 1;
    m.m_BreakApartValue = -10.0f;
    const std::vector<uint32_t> empty = Shoot("none_drawn");
    m.ResetForLevelStart();

    m.m_Tilt = 0.08f;
    m.m_Clock = 0.3f;
    const std::vector<uint32_t> bare = Shoot("bare");
    EXPECT_GT(Differing(empty, bare), 20000u) << "the machine covers a good part of the view";

    struct Case {
        const char* name;
        int32_t weapon;
        int32_t ammo;
    };
    const Case cases[] = {{"launcher", WEAPON_LAUNCHER, 3},
                          {"gun", WEAPON_GUN, 5},
                          {"machine_gun", WEAPON_MACHINE_GUN, 15},
                          {"ion_cannon", WEAPON_ION_CANNON, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.m_Weapon = c.weapon;
        m.m_Ammo = c.ammo;
        m.m_MountSwing = 0.2f;
        m.m_GunAngle = -0.3f;
        EXPECT_GT(Differing(bare, Shoot(c.name)), 1000u) << "the mount shows";
    }

    m.m_Weapon = WEAPON_MAGNET;
    m.m_Magnet = 1;
    m.m_Ammo = 0;
    m.m_ShieldTime = 10.0f;
    m.m_ShieldMaterial.Diffuse = m.m_ShieldMaterial.Ambient = {0.0f, 0.6f, 0.4f, 0.75f};
    EXPECT_GT(Differing(bare, Shoot("magnet_and_shield")), 2000u);

    m.ResetForLevelStart();
    m.m_BreakingApart = 1;
    for (int i = 0; i < 15; ++i)
        m.UpdateBreakApart(0.02f);
    EXPECT_GT(Differing(bare, Shoot("breaking_apart")), 5000u);
}

}  // namespace
