// Pictures of the 29 bonus figures on the GL device at 1024 x 768, from the game folder's models
// and textures: every kind falling (turned with the scene, mid-animation) and the help pages'
// showcase as the pages place it. Each figure has to put visible pixels around its centre. The
// PNGs go to the test output folder (bonuses_*.png).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/game_app.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "machine/bonus_catalogue.h"
#include "machine/bonus_manager.h"
#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"
#include "platform/os/message_box.h"
#include "support/render_support.h"

namespace {

namespace fs = std::filesystem;

// Renders the bonuses offscreen and counts, near each expected centre, the pixels that differ from
// the clear colour, so a missing or misplaced figure fails. A test fills a global manager, notes
// one world point per figure, calls BeginFrame, renders, and hands the points to EndFrame, whose
// counts come back in the same order. The world matrix given to EndFrame must match the one the
// figures were drawn with, or the counted squares land elsewhere. Camera angles and distance are
// globals shared by the tests, so TearDown puts them back.
class BonusPictures : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { messages.push_back(call.text); });
        previousDir = fs::current_path();
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // restore.
        fs::current_path(ZL_GAME_DIR);
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(1024, 768, &error);
        ASSERT_NE(device, nullptr) << error;
        objects = std::make_unique<ScenePreviewObjects>();
        // Only a borrowed pointer: the fixture keeps ownership, and TearDown nulls this before it
        // resets device.
        g_GameApp.m_pDevice = device.get();
        g_GameApp.m_GameState = GAME_STATE_PLAYING;
        LoadScenePreviewResources();
        // Messages from loading the scene resources are dropped, so the check below sees only
        // those of the two LoadModels calls.
        messages.clear();
        EXPECT_TRUE(g_Bonuses.LoadModels());
        EXPECT_TRUE(g_ShowcaseBonuses.LoadModels());
        EXPECT_TRUE(messages.empty());
    }
    void TearDown() override {
        // Models and scene resources are released while the device still exists; device.reset()
        // has to stay after them.
        g_Bonuses.Release();
        g_ShowcaseBonuses.Release();
        ReleaseScenePreviewResources();
        g_GameApp.m_pDevice = nullptr;
        objects.reset();
        device.reset();
        fs::current_path(previousDir);
        // The fixture's sink captures this, so leaving it installed would let a later message box
        // call into a destroyed object.
        os::SetMessageBoxSink(previousSink);
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_CameraDistance = kInitialCameraDistance;
    }

    void BeginFrame() {
        // EndFrame compares against the same 0x202020, so the two values must change together.
        device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF202020, 1.0f, 0);
        device->BeginScene();
        UpdateSceneLight();
        UpdateCameraMatrices();
        device->SetRenderState(gfx::RenderState::ZEnable, 1);
    }

    // Ends the frame, writes bonuses_<name>.png and counts, for each world point, the pixels
    // within 12 of its projection that are not the background.
    std::vector<int> EndFrame(const std::string& name, const std::vector<math::Vec3>& points,
                              const math::Matrix& world) {
        device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(device->ReadBackBuffer(argb, w, h));
        testsupport::SaveFramePng(argb, w, h, "bonuses_" + name);
        std::vector<int> counts;
        const math::Viewport viewport = device->GetViewport();
        for (const math::Vec3& p : points) {
            math::Vec3 s;
            math::Vec3Project(&s, &p, &viewport, &g_ProjectionMatrix, &g_ViewMatrix, &world);
            int n = 0;
            // The area is a square of 25 x 25 = 625 pixels, so the tests' limit of 60 asks for
            // just under a tenth of it.
            for (int dy = -12; dy <= 12; ++dy)
                for (int dx = -12; dx <= 12; ++dx) {
                    const int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y) + dy;
                    // Pixels outside the frame are skipped, so a point far off the screen counts 0
                    // and fails the tests.
                    if (x < 0 || y < 0 || x >= static_cast<int>(w) || y >= static_cast<int>(h))
                        continue;
                    // The mask drops alpha, leaving only the colour to decide.
                    n += (argb[static_cast<size_t>(y) * w + static_cast<size_t>(x)] & 0xFFFFFF) !=
                                 0x202020
                             ? 1
                             : 0;
                }
            // One entry is added per point, even when it is 0, which keeps counts and points
            // aligned.
            counts.push_back(n);
        }
        return counts;
    }

    std::unique_ptr<gfx::GlDevice> device;
    std::unique_ptr<ScenePreviewObjects> objects;
    std::vector<std::string> messages;
    fs::path previousDir;
    os::MessageBoxSink previousSink;
};

TEST_F(BonusPictures, EveryKindFalling) {
    g_SceneYaw = 0.0f;
    g_ScenePitch = 0.25f;
    g_CameraDistance = -201.0f;
    std::vector<math::Vec3> points;
    for (int kind = 0; kind < kBonusKindCount; ++kind) {
        // Six kinds to a row, 24 apart in x and 22 in y. Kind 8 is in column 2 of row 1, giving x
        // = -60 + 48 = -12 and y = 44 - 22 = 22.
        const float x = -60.0f + 24.0f * static_cast<float>(kind % 6);
        const float y = 44.0f - 22.0f * static_cast<float>(kind / 6);
        g_Bonuses.AddBonus(x, y, 0.0f, static_cast<uint8_t>(kind), false);
    }
    // Half a second of animation without falling: grown to full size, mid-hop, turned.
    for (auto* node = g_Bonuses.m_List.head; node != nullptr; node = node->next)
        node->element->m_Speed = 0.0f;
    // Thirty steps of 0.02 add up to 0.6 of animation time.
    for (int i = 0; i < 30; ++i)
        g_Bonuses.Update(0.02f, true);
    // The hop lifts each figure towards the camera.
    for (auto* node = g_Bonuses.m_List.head; node != nullptr; node = node->next) {
        const CBonus& b = *node->element;
        // The camera distance is negative, so towards the camera means a smaller z, hence the
        // minus sign.
        points.push_back({b.m_Position[0], b.m_Position[1], -b.m_Hop});
    }
    BeginFrame();
    g_Bonuses.Render(device.get());
    // The points get the scene's rotation as the figures do; without it the pitch of 0.25 would
    // leave them beside the pictures.
    const std::vector<int> counts = EndFrame("falling", points, SceneRotation());
    for (int kind = 0; kind < kBonusKindCount; ++kind)
        EXPECT_GT(counts[static_cast<size_t>(kind)], 60) << "kind " << kind;
}

TEST_F(BonusPictures, TheShowcaseAsTheHelpPagesPlaceIt) {
    PlaceShowcaseBonuses(g_ShowcaseBonuses);
    g_CameraDistance = -201.0f;
    std::vector<math::Vec3> points;
    // The left column and the first right column (pages 2 and 3), at their own positions.
    BeginFrame();
    for (auto* node = g_ShowcaseBonuses.m_List.head; node != nullptr; node = node->next) {
        CBonus& b = *node->element;
        // Skipped before the point is noted, so points holds only figures drawn in this frame.
        if (b.m_Kind >= 20) continue;
        points.push_back({b.m_Position[0], b.m_Position[1], 0.0f});
        g_ShowcaseBonuses.RenderShowcase(device.get(), b.m_Position[0], b.m_Position[1], 0.0f,
                                         b.m_Kind, 1.15f);
    }
    // The showcase is not turned with the scene, so the points are projected with an identity
    // world matrix.
    const std::vector<int> counts = EndFrame("showcase", points, math::MatrixIdentity());
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_GT(counts[i], 60) << "picture " << i;

    // Page 4: the kinds from 20 on.
    points.clear();
    // A fresh clear keeps the first picture's pixels out of the counts for this page.
    BeginFrame();
    for (auto* node = g_ShowcaseBonuses.m_List.head; node != nullptr; node = node->next) {
        CBonus& b = *node->element;
        if (b.m_Kind < 20) continue;
        points.push_back({b.m_Position[0], b.m_Position[1], 0.0f});
        g_ShowcaseBonuses.RenderShowcase(device.get(), b.m_Position[0], b.m_Position[1], 0.0f,
                                         b.m_Kind, 1.1f);
    }
    const std::vector<int> page4 = EndFrame("showcase_page_4", points, math::MatrixIdentity());
    for (size_t i = 0; i < page4.size(); ++i)
        EXPECT_GT(page4[i], 60) << "picture " << i;
}

}  // namespace
