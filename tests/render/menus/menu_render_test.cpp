// The root screen and a level page of the real data set (build/game) drawn on the GL device:
// plates, spinning pointers, the measured players button, thumbnails with their locks. Kept as
// PNG in the test output folder and checked at a few pixels.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"
#include "platform/os/clock.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "support/os_support.h"
#include "support/render_support.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr gfx::Color kBackground = 0xFF182440;

class MenuRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(device, nullptr) << error;
        clock.SetHour(12);

        g_GameAppObject.Construct();
        g_GameProgressObject.Construct();
        g_AudioObject.Construct();
        g_MachineObject.Construct();
        g_FontObject.Construct();
        CFontContext c;
        c.device = [this] { return device.get(); };
        c.packPresent = [](int) { return true; };
        g_Font.SetContext(c);
        ASSERT_TRUE(g_Font.LoadAll(false));

        g_GameApp.m_PackPresent = {1, 1, 1};
        g_GameApp.m_BackBufferDesc.Width = kWidth;
        g_GameApp.m_BackBufferDesc.Height = kHeight;
        CProfile& p = g_GameApp.m_Profiles[0];
        p.ResetProgress();
        std::strcpy(p.name.data(), "Tester");
        p.bestLevel[0] = 7;
        g_GameApp.m_CurrentProfile = 0;
        g_GameApp.m_LastProfile = 0;
        g_pMenu = &menu;
        menu.BuildMenus();
        UpdateOptionsTexts();
    }
    void TearDown() override {
        g_pMenu = nullptr;
        g_Font.ReleaseAll();
        g_FontObject.Destroy();
        g_MachineObject.Destroy();
        g_AudioObject.Destroy();
        g_GameProgressObject.Destroy();
        g_GameAppObject.Destroy();
    }

    void DrawFrame() {
        device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBackground, 1.0f, 0);
        ASSERT_TRUE(gfx::Succeeded(device->BeginScene()));
        menu.Render(0.1f);
        device->EndScene();
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(device->ReadBackBuffer(frame, w, h));
    }
    void Capture(const std::string& name) {
        testsupport::SaveFramePng(frame, kWidth, kHeight, "menu_" + name);
    }
    // Mean brightness (r + g + b) / 3 over a rectangle.
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = frame[static_cast<size_t>(y) * kWidth + x];
                sum += (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
    bool DiffersFromBackground(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((frame[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF) !=
                    (kBackground & 0xFFFFFF))
                    return true;
        return false;
    }

    std::unique_ptr<gfx::GlDevice> device;
    CMenu menu;
    std::vector<uint32_t> frame;
    std::vector<std::string> messages;
    os::VirtualClock clock;
    testsupport::ScopedWorkingFolder gameFolder{ZL_GAME_DIR};
    testsupport::ScopedMessageBoxSink boxes{
        [this](const os::MessageBoxCall& call) { messages.push_back(call.text); }};
    testsupport::ScopedClock clockInUse{clock};
};

TEST_F(MenuRender, TheRootScreenWithTheFirstButtonHighlighted) {
    EXPECT_TRUE(messages.empty()) << messages.front();
    menu.MoveSelection(nullptr, true);
    ASSERT_EQ(menu.FindSelectable(nullptr, true, true), menu.FindByKey(CMenu::SECTION_MAIN, 1));
    DrawFrame();
    Capture("root");
    // The stacked buttons' plates, from the design y of each row.
    for (int row = 1; row <= 5; ++row) {
        SCOPED_TRACE(row);
        const CMenuItem& item = *menu.FindByKey(CMenu::SECTION_MAIN, row);
        const int y = static_cast<int>(menu.PixelY(menu.StackedY(item)));
        EXPECT_TRUE(DiffersFromBackground(462, y + 5, 562, y + 30));
    }
    // The players button is text only, above the header.
    const CMenuItem& players = *menu.FindByKey(CMenu::SECTION_MAIN, 8);
    const int py = static_cast<int>(menu.PixelY(players.m_Y));
    EXPECT_TRUE(DiffersFromBackground(480, py, 544, py + 25));
}

TEST_F(MenuRender, ALevelPageShowsLockedThumbnailsDarkAndTheSelectionBright) {
    g_GameApp.m_PackIndex = 0;
    menu.SelectLevelThumbnail(7);
    menu.OpenLevelPage(0, 0);
    DrawFrame();
    Capture("level_page");
    // Level 7 (row 1, column 1) is selected and open, level 8 beside it is locked; the strip
    // above the lock of each thumbnail of that row.
    const double open = Brightness(332, 384, 442, 396);
    const double locked = Brightness(455, 384, 565, 396);
    EXPECT_GT(open, 2.0 * locked);
    // An open thumbnail that is neither selected nor highlighted is drawn at 130 of 255.
    const double plain = Brightness(209, 384, 319, 396);
    EXPECT_GT(open, plain * 1.4);
    EXPECT_GT(plain, locked);
}

}  // namespace
