// The heads-up display over a black field, the menu background with the root screen's texts, a
// help page and the loading fade-out, drawn on the GL device with the data set's textures and
// texts from the game folder, kept as PNG in the test output folder and checked at a few places.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "field/ball_set.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlays.h"
#include "machine/machine.h"
#include "machine/towers.h"
#include "menus/high_scores.h"
#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"
#include "platform/os/clock.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "support/os_support.h"
#include "support/render_support.h"

namespace {

// Draws the overlays into an offscreen target, reads the picture back into frame and checks the
// brightest channel inside hand-placed rectangles. A test sets global game state, calls Begin, the
// draw functions and EndAndCapture, and only then PeakIn, which looks at the frame captured last.
// SetUp constructs the global objects and TearDown destroys them in reverse order. The rectangles
// are in pixels of this target size, so changing either constant moves what they cover.
constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

class OverlayRender : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion here still leads to TearDown, which is why that returns
        // early when device is null.
        if (!std::filesystem::exists(std::string(ZL_GAME_DIR) + "/graphics/textures/font.png"))
            GTEST_SKIP() << "the game folder has no data set";
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(device, nullptr) << error;
        clock.SetHour(12);
        clock.SetSeconds(3.0);

        g_FontObject.Construct();
        g_GameAppObject.Construct();
        g_GameProgressObject.Construct();
        g_MachineObject.Construct();
        g_BallSetObject.Construct();
        g_TowersObject.Construct();
        // This global is a plain value with no Construct call, so it is reset by assignment;
        // otherwise the m_EnergyPulse of 250 from the display test would carry over.
        g_OverlayState = COverlayState{};
        g_OverlayState.m_MenuFadeIn = 0.0f;

        CFontContext c;
        // The lambda reads device through this at call time, so it is valid only while the fixture
        // lives.
        c.device = [this] { return device.get(); };
        g_Font.SetContext(c);
        ASSERT_TRUE(g_Font.LoadAll(false));
        g_GameProgress.ReadTextTables(true);
        // The streamed front() is evaluated only when the check fails, so it never reads an empty
        // vector.
        EXPECT_TRUE(messages.empty()) << messages.front();
    }

    void TearDown() override {
        if (device == nullptr) return;
        // Fonts go first, while both g_FontObject and the device still exist.
        g_Font.ReleaseAll();
        g_TowersObject.Destroy();
        g_BallSetObject.Destroy();
        g_MachineObject.Destroy();
        g_GameProgressObject.Destroy();
        g_GameAppObject.Destroy();
        g_FontObject.Destroy();
    }

    void Begin() {
        device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        ASSERT_TRUE(gfx::Succeeded(device->BeginScene()));
    }

    void EndAndCapture(const std::string& name) {
        device->EndScene();
        testsupport::CaptureBackBuffer(*device, frame, "overlay_" + name);
    }

    // The brightest channel value in a rectangle of the frame.
    int PeakIn(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are exclusive and nothing is clipped, so the rectangle must lie inside the
        // frame. An empty one gives 0.
        int peak = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Rows are kWidth apart: pixel (5, 725) is at 725 * 1024 + 5 = 742405.
                const uint32_t c = frame[static_cast<size_t>(y) * kWidth + x];
                // Alpha is left out because the clear colour already has it at 255. A pixel of
                // 0xFF204060 counts as max(32, 64, 96) = 96.
                peak = std::max({peak, static_cast<int>((c >> 16) & 0xFF),
                                 static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)});
            }
        return peak;
    }

    std::unique_ptr<gfx::GlDevice> device;
    std::vector<uint32_t> frame;
    std::vector<std::string> messages;
    os::VirtualClock clock;
    testsupport::ScopedWorkingFolder gameFolder{ZL_GAME_DIR};
    // The sink writes to messages and the guard below uses clock, so both are declared after them
    // and destroyed before them.
    testsupport::ScopedMessageBoxSink boxes{
        [this](const os::MessageBoxCall& call) { messages.push_back(call.text); }};
    testsupport::ScopedClock clockInUse{clock};
};

TEST_F(OverlayRender, HeadsUpDisplayOverABlackField) {
    g_GameProgress.m_Level = 7;
    g_GameProgress.m_Lives = 2;
    g_GameProgress.m_Score = 12500;
    // The texts are rebuilt after the numbers are set, so that they are made from 7, 2 and 12500.
    g_GameProgress.RebuildLevelText();
    g_GameProgress.RebuildLivesText();
    g_GameProgress.RebuildScoreText();
    g_Machine.m_SuperCharge = 3;
    g_Machine.m_ChargeGaugeAngle = 200.0f;
    g_Machine.m_Weapon = WEAPON_GUN;
    g_Machine.m_Ammo = 8;
    g_Machine.m_ShieldTime = 7.5f;
    g_OverlayState.m_EnergyPulse = 250.0f;
    Begin();
    DrawHeadsUpDisplay(0.0f);
    EndAndCapture("hud");

    EXPECT_GT(PeakIn(5, 725, 200, 768), 150) << "level panel";
    EXPECT_GT(PeakIn(210, 725, 400, 768), 150) << "lives panel";
    EXPECT_GT(PeakIn(800, 731, 1000, 760), 150) << "score text";
    EXPECT_GT(PeakIn(51, 10, 251, 40), 150) << "charge bar";
    EXPECT_GT(PeakIn(400, 10, 624, 60), 150) << "full-charge captions";
    EXPECT_GT(PeakIn(950, 125, 1000, 160), 150) << "ammunition";
    EXPECT_GT(PeakIn(945, 215, 1010, 250), 150) << "shield seconds";
    EXPECT_EQ(PeakIn(300, 300, 700, 600), 0) << "the field stays black";
}

TEST_F(OverlayRender, MenuBackgroundWithTheRootScreen) {
    // strncpy fills the rest of the 20 bytes with zeros, so name must hold at least 20.
    std::strncpy(g_GameApp.m_Profiles[0].name.data(), "Tester", 20);
    g_GameApp.m_CurrentProfile = 0;
    HighScoreTable table;
    Begin();
    // All three passes land in one scene with no clear between them.
    for (int i = 0; i < 3; ++i)
        DrawMenuBackground(0.016f, OverlayScreen::Root);
    DrawScreenPictures(0.016f, OverlayScreen::Root);
    DrawScreenTexts(0.016f, OverlayScreen::Root, false, table);
    EndAndCapture("menu_root");

    EXPECT_GT(PeakIn(0, 300, 1024, 700), 100) << "the sky";
    EXPECT_GT(PeakIn(357, 2, 667, 200), 150) << "the logo";
    EXPECT_GT(PeakIn(900, 740, 1000, 768), 150) << "the version line";
}

TEST_F(OverlayRender, HelpPageOfTheControls) {
    HighScoreTable table;
    Begin();
    DrawMenuBackground(0.016f, OverlayScreen::HelpControls);
    DrawScreenPictures(0.016f, OverlayScreen::HelpControls);
    DrawScreenTexts(0.016f, OverlayScreen::HelpControls, false, table);
    EndAndCapture("help_controls");
    EXPECT_GT(PeakIn(270, 430, 480, 510), 150) << "the key column";
    EXPECT_GT(PeakIn(860, 295, 960, 320), 150) << "the page label";
}

TEST_F(OverlayRender, HighScoreTableAndLoadingFade) {
    HighScoreTable table;
    table.Read(std::nullopt, 4200, g_GameProgress.m_HighScoreTexts[0]);
    // Set after Read, so that Read cannot overwrite it.
    table.names[0] = "Tester";
    Begin();
    DrawMenuBackground(0.016f, OverlayScreen::HighScores);
    DrawScreenTexts(0.016f, OverlayScreen::HighScores, false, table);
    EndAndCapture("high_scores");
    EXPECT_GT(PeakIn(262, 290, 800, 330), 150) << "the first row";

    // The second Begin clears away the table, so the peaks below come from the fade alone.
    Begin();
    DrawLoadingFade(128);
    EndAndCapture("loading_fade");
    EXPECT_GT(PeakIn(0, 0, 1024, 768), 40);
    EXPECT_LT(PeakIn(0, 0, 1024, 768), 140) << "half grey at most";
}

}  // namespace
