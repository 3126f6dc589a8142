// The real program on a virtual X server of its own, with no window manager, driven by real X
// input events: taps and clicks far shorter than a frame, the default full screen, closing.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "integration/x/x_session.h"
#include "menus/settings_file.h"
#include "platform/gfx/adapter.h"
#include "platform/gfx/picture_fit.h"

namespace {

using namespace xtest;

constexpr const char* kTitle = "Zephyrlode 2 Orvane";
// Loading under a software renderer on a busy machine can take long; nothing waits for a
// fixed time, everything polls until this.
constexpr double kPatience = 180.0;

// Points of the 1024 x 768 layout: plain parts of button plates and of the logo.
struct Point {
    int x;
    int y;
};
constexpr Point kCreateButton{300, 502};
constexpr Point kCancelButton{560, 502};
constexpr Point kLevelEditorButton{735, 323};
constexpr Point kLogoDigit{512, 75};
constexpr Point kPlayButton{430, 401};
constexpr Point kFirstPackButton{430, 401};
constexpr Point kStartButton{430, 683};
constexpr Point kExitButton{430, 561};
constexpr Point kQuitYesButton{300, 422};
constexpr Point kContinueButton{430, 358};  // shown only while a game is paused
constexpr Point kLevelPlate{30, 747};       // the heads-up display's level counter
constexpr Point kOptionsButton{430, 443};
constexpr Point kGraphicsButton{430, 383};
constexpr Point kApplyButton{300, 623};
constexpr Point kGraphicsBackButton{560, 623};
constexpr Point kSettingsBackButton{430, 623};
constexpr Point kApplyNowButton{300, 472};
constexpr Point kPausedOptionsButton{430, 443};

// Clicks on the resolution choice that lead from one mode to another: the choice goes round
// the mode table, which on the virtual screen holds the common sizes that fit it.
int ResolutionClicks(uint32_t fromWidth, uint32_t toWidth) {
    const gfx::DisplayMode desktop{1280, 1024, 60, gfx::Format::X8R8G8B8};
    const auto modes = gfx::BuildModeList({desktop}, desktop);
    int from = -1, to = -1;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].Width == fromWidth) from = static_cast<int>(i);
        if (modes[i].Width == toWidth && to < 0) to = static_cast<int>(i);
    }
    const int n = static_cast<int>(modes.size());
    return ((to - from) % n + n) % n;
}

class RealInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Ok()) << "no virtual X server (Xvfb with the XTest extension)";
        home = fs::temp_directory_path() /
               ("zl_x_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
    }
    void TearDown() override { fs::remove_all(home); }

    void WriteSettings(const SettingsRecord& settings) {
        fs::create_directories(SettingsFolder(home));
        const auto bytes = EncodeSettings(settings);
        std::ofstream(SettingsFolder(home) / "config.cf4", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    SettingsRecord ReadSettings() {
        std::ifstream in(SettingsFolder(home) / "config.cf4", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SettingsRecord settings;
        DecodeSettings(bytes, settings);
        return settings;
    }

    // A player who already has a profile: the game opens on the main menu.
    void WriteProfile() {
        SettingsRecord settings;
        settings.currentProfile = 0;
        settings.lastProfile = 0;
        settings.musicVolume = settings.soundVolume = 50;
        settings.keySlider = settings.mouseSlider = 50;
        settings.profiles[0].ResetProgress();
        const std::string name = "TESTER";
        std::copy(name.begin(), name.end(), settings.profiles[0].name.begin());
        WriteSettings(settings);
    }

    // In full screen the mouse moves the game's own pointer by 1.5 pixels a count, from the
    // middle of the screen where it starts. (The pointer stops at the screen's edges once a
    // frame, so a move against an edge would not be a known move.)
    void PointAt(Point p) {
        const int dx = static_cast<int>(std::lround((p.x - pointerX) / 1.5));
        const int dy = static_cast<int>(std::lround((p.y - pointerY) / 1.5));
        x.MoveBy(dx, dy);
        pointerX += dx * 1.5;
        pointerY += dy * 1.5;
    }
    double pointerX = 512.0;
    double pointerY = 384.0;

    // In a window outside play the pointer is the system's: put it over a point of the
    // picture, wherever the window and the picture in it lie.
    void PointInWindowAt(Point p) {
        WindowArea area;
        ASSERT_TRUE(x.Area(window, area));
        const gfx::PictureRect r = gfx::FitPicture(1024, 768, area.width, area.height);
        x.MoveTo(area.x + r.x + p.x * r.width / 1024, area.y + r.y + p.y * r.height / 768);
    }
    void ClickInWindowAt(Point p) {
        PointInWindowAt(p);
        x.Click();
    }
    // Points at `target` and waits until the plate at `plate` lights up under the pointer.
    bool Hover(Point target, Point plate, bool inWindow) {
        if (inWindow) {
            PointInWindowAt(target);
        } else {
            PointAt(target);
        }
        return WaitUntil(
            [&] {
                const Rgb c = At(x.Grab(window), plate);
                return c.b > 110 && c.b > c.r + 60;
            },
            kPatience);
    }

    bool LitAt(Point plate) {
        const Rgb c = At(x.Grab(window), plate);
        return c.b > 110 && c.b > c.r + 60;
    }
    // Which places of the menu's column and of the editor's button are lit: the selection.
    std::vector<bool> Selection() {
        const image::Image shot = x.Grab(window);
        std::vector<bool> lit;
        for (int y = 250; y <= 740; y += 10) {
            const Rgb c = At(shot, {430, y});
            lit.push_back(c.b > 110 && c.b > c.r + 60);
        }
        const Rgb c = At(shot, kLevelEditorButton);
        lit.push_back(c.b > 110 && c.b > c.r + 60);
        return lit;
    }
    // Moves the menu's selection with the arrow key until the plate at `plate` is lit. After
    // each tap it waits for the game to show the selection moved, so a slow frame on a busy
    // machine never makes it tap again and overshoot.
    bool SelectWithKeys(Point plate) {
        for (int step = 0; step < 24; ++step) {
            if (WaitUntil([&] { return LitAt(plate); }, 1.0)) return true;
            const std::vector<bool> before = Selection();
            x.TapKey(XK_Down);
            WaitUntil(
                [&] {
                    const std::vector<bool> now = Selection();
                    return now != before && std::find(now.begin(), now.end(), true) != now.end();
                },
                10.0);
        }
        return false;
    }
    // Selects with the keys and presses Enter.
    bool ChooseWithKeys(Point plate) {
        if (!SelectWithKeys(plate)) return false;
        x.TapKey(XK_Return);
        return true;
    }
    // Chooses with the keys until `arrived` holds. On a busy machine the pointer's own motion,
    // handed back to the system when the game pauses, can reach the menu late and take the
    // keys' selection away before Enter; the choice is then made again.
    bool ChooseWithKeysUntil(Point plate, const std::function<bool()>& arrived) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!ChooseWithKeys(plate)) return false;
            if (WaitUntil(arrived, attempt < 3 ? 20.0 : kPatience)) return true;
        }
        return false;
    }

    // The pixels of a strip of the layout, to see a choice's text change.
    std::vector<uint8_t> Strip(Point from, Point to) {
        const image::Image shot = x.Grab(window);
        const gfx::PictureRect r = gfx::FitPicture(1024, 768, int(shot.width), int(shot.height));
        std::vector<uint8_t> pixels;
        for (int y = from.y; y <= to.y; y += 2) {
            for (int px = from.x; px <= to.x; px += 2) {
                const Rgb c =
                    MeanColour(shot, r.x + px * r.width / 1024, r.y + y * r.height / 768, 0);
                // Only the bright text, not the plate's highlight or its glow.
                pixels.push_back(c.r > 200 && c.g > 200 ? 1 : 0);
            }
        }
        return pixels;
    }
    // Clicks and waits until the choice's text has changed.
    bool ClickChoice(int rowY, const std::function<void()>& click) {
        const Point from{590, rowY - 10}, to{860, rowY + 10};
        const auto before = Strip(from, to);
        click();
        return WaitUntil([&] { return Strip(from, to) != before; }, kPatience);
    }
    bool ClientSizeIs(int width, int height) {
        WindowArea area;
        return x.Area(window, area) && area.width == width && area.height == height;
    }

    // Starts the game and waits for its window.
    void Start() {
        game = std::make_unique<GameProcess>(x, home);
        ASSERT_TRUE(game->Ok());
        ASSERT_TRUE(WaitUntil([&] { return (window = x.FindWindow(kTitle)) != 0; }, kPatience))
            << "no window";
    }

    // The window's picture at a point of the 1024 x 768 layout, wherever the picture lies.
    Rgb At(const image::Image& shot, Point p) const {
        const gfx::PictureRect r = gfx::FitPicture(1024, 768, int(shot.width), int(shot.height));
        return MeanColour(shot, r.x + p.x * r.width / 1024, r.y + p.y * r.height / 768);
    }
    bool PlatesAt(std::initializer_list<Point> points) {
        const image::Image shot = x.Grab(window);
        for (Point p : points)
            if (!IsPlate(At(shot, p))) return false;
        return true;
    }

    XServer x;
    fs::path home;
    std::unique_ptr<GameProcess> game;
    unsigned long window = 0;
};

TEST_F(RealInputTest, ANameTypedInQuickTapsIsCreatedWholeAndClosingTheWindowEndsTheGame) {
    Start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kCreateButton, kCancelButton});
        },
        kPatience))
        << "the create-a-player screen never showed: " << SaveShot(x.Grab(window), "typing_start");

    // Every tap is a press and a release in one request, and the taps follow each other far
    // faster than frames: several land between two polls. (Taps of one key less than 2 ms
    // apart would look like the keyboard's own repeat to SDL; no hand types that fast.)
    for (unsigned long key : {XK_z, XK_e, XK_p, XK_h, XK_y, XK_r, XK_l, XK_o, XK_d, XK_e}) {
        x.TapKey(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    x.TapKey(XK_Return);
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kLevelEditorButton}); }, kPatience))
        << "no main menu after the name: " << SaveShot(x.Grab(window), "typing_end");

    // The default full screen without a window manager: the whole picture lies inside the
    // window that exists, wherever that is on the screen.
    const image::Image root = x.Grab(0);
    const std::string shot = SaveShot(root, "fullscreen_without_window_manager");
    WindowArea area;
    ASSERT_TRUE(x.Area(window, area));
    const gfx::PictureRect r = gfx::FitPicture(1024, 768, area.width, area.height);
    for (Point p : {kLevelEditorButton, kLogoDigit}) {
        const int rx = area.x + r.x + p.x * r.width / 1024;
        const int ry = area.y + r.y + p.y * r.height / 768;
        SCOPED_TRACE(testing::Message() << "at " << rx << ", " << ry << " in " << shot);
        ASSERT_LT(rx, int(root.width));
        ASSERT_LT(ry, int(root.height));
        const Rgb c = MeanColour(root, rx, ry);
        if (p.x == kLogoDigit.x) {
            EXPECT_TRUE(c.r > 200 && c.g > 130 && c.b < 160) << c.r << " " << c.g << " " << c.b;
        } else {
            EXPECT_TRUE(IsPlate(c)) << c.r << " " << c.g << " " << c.b;
        }
    }

    x.RequestClose(window);
    EXPECT_EQ(game->WaitExit(kPatience), 0);
    const SettingsRecord saved = ReadSettings();
    ASSERT_GE(saved.currentProfile, 0);
    EXPECT_STREQ(saved.profiles[size_t(saved.currentProfile)].name.data(), "ZEPHYRLODE");
}

TEST_F(RealInputTest, AClickShorterThanAFrameActivatesTheButtonUnderThePointer) {
    WriteProfile();
    Start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kLevelEditorButton, kExitButton});
        },
        kPatience))
        << "no main menu: " << SaveShot(x.Grab(window), "click_start");
    ASSERT_TRUE(Hover({512, 561}, kExitButton, false)) << SaveShot(x.Grab(window), "click_hover");
    x.Click();
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kQuitYesButton}) && !PlatesAt({kExitButton}); },
                          kPatience))
        << "the click on exit did nothing: " << SaveShot(x.Grab(window), "click_exit");
    // The answer with the keys: the game ends normally.
    ASSERT_TRUE(ChooseWithKeys(kQuitYesButton)) << SaveShot(x.Grab(window), "click_quit");
    EXPECT_EQ(game->WaitExit(kPatience), 0);
}

TEST_F(RealInputTest, AnInstantEscapeTapInPlayOpensThePauseMenu) {
    WriteProfile();
    Start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kLevelEditorButton, kPlayButton});
        },
        kPatience))
        << "no main menu: " << SaveShot(x.Grab(window), "escape_start");
    ASSERT_TRUE(Hover({512, 401}, kPlayButton, false)) << SaveShot(x.Grab(window), "esc_hover");
    x.Click();
    ASSERT_TRUE(WaitUntil([&] { return !PlatesAt({kLevelEditorButton}); }, kPatience));
    ASSERT_TRUE(Hover({512, 401}, kFirstPackButton, false));
    x.Click();
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kStartButton}); }, kPatience))
        << "no level choice: " << SaveShot(x.Grab(window), "escape_levels");
    ASSERT_TRUE(Hover({512, 683}, kStartButton, false));
    x.Click();
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kLevelPlate}); }, kPatience))
        << "no play: " << SaveShot(x.Grab(window), "escape_play");
    SaveShot(x.Grab(window), "escape_in_play");

    x.TapKey(XK_Escape);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kContinueButton, kLevelEditorButton});
        },
        kPatience))
        << "no pause menu: " << SaveShot(x.Grab(window), "escape_paused");
}

TEST_F(RealInputTest, WindowedEightHundredBySixHundredAppliesAtOnceAndPlayGoesOnInIt) {
    WriteProfile();
    Start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kLevelEditorButton, kOptionsButton});
        },
        kPatience))
        << "no main menu: " << SaveShot(x.Grab(window), "mode_start");
    ASSERT_TRUE(Hover({512, 443}, kOptionsButton, false)) << SaveShot(x.Grab(window), "mode_o");
    x.Click();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kGraphicsButton, kSettingsBackButton});
        },
        kPatience));
    ASSERT_TRUE(Hover({512, 383}, kGraphicsButton, false)) << SaveShot(x.Grab(window), "mode_g");
    x.Click();
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kApplyButton}); }, kPatience))
        << "no graphics page: " << SaveShot(x.Grab(window), "mode_graphics");
    ASSERT_TRUE(Hover({512, 403}, {200, 403}, false));  // display: full screen becomes window
    ASSERT_TRUE(ClickChoice(403, [&] { x.Click(); }));
    ASSERT_TRUE(Hover({512, 443}, {200, 443}, false));  // resolution
    for (int i = ResolutionClicks(1024, 800); i > 0; --i)
        ASSERT_TRUE(ClickChoice(443, [&] { x.Click(); }));
    SaveShot(x.Grab(window), "mode_chosen");
    ASSERT_TRUE(Hover({382, 623}, kApplyButton, false));
    x.Click();

    ASSERT_TRUE(WaitUntil([&] { return ClientSizeIs(800, 600); }, kPatience))
        << "the window did not become 800 x 600: " << SaveShot(x.Grab(0), "mode_applied");
    // The graphics page again, drawn at the new size.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kApplyButton, kGraphicsBackButton});
        },
        kPatience))
        << "no menu at 800 x 600: " << SaveShot(x.Grab(window), "mode_800x600");
    SaveShot(x.Grab(window), "windowed_800x600");
    SaveShot(x.Grab(0), "windowed_800x600_root");
    // The menu in the window follows the system's pointer: the mouse is not held as for play.
    ASSERT_TRUE(Hover(kGraphicsBackButton, kGraphicsBackButton, true))
        << "the pointer does not follow the system's: " << SaveShot(x.Grab(window), "mode_hover");
    PointInWindowAt({100, 100});  // out of the way of the keys' selection
    ASSERT_TRUE(WaitUntil([&] { return !LitAt(kGraphicsBackButton); }, kPatience));

    // Play in the new mode: back to the main menu and into the first level, with the keys.
    ASSERT_TRUE(ChooseWithKeys(kGraphicsBackButton)) << SaveShot(x.Grab(window), "mode_back1");
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kSettingsBackButton, kGraphicsButton});
        },
        kPatience))
        << SaveShot(x.Grab(window), "mode_settings");
    ASSERT_TRUE(ChooseWithKeys(kSettingsBackButton)) << SaveShot(x.Grab(window), "mode_back2");
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kLevelEditorButton, kPlayButton});
        },
        kPatience))
        << SaveShot(x.Grab(window), "mode_main");
    ASSERT_TRUE(ChooseWithKeys(kPlayButton)) << SaveShot(x.Grab(window), "mode_play1");
    ASSERT_TRUE(WaitUntil([&] { return !PlatesAt({kLevelEditorButton}); }, kPatience));
    ASSERT_TRUE(ChooseWithKeys(kFirstPackButton)) << SaveShot(x.Grab(window), "mode_pack");
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kStartButton}); }, kPatience))
        << SaveShot(x.Grab(window), "mode_levels");
    ASSERT_TRUE(ChooseWithKeys(kStartButton)) << SaveShot(x.Grab(window), "mode_start_level");
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kLevelPlate}); }, kPatience))
        << "no play at 800 x 600: " << SaveShot(x.Grab(window), "mode_play");
    SaveShot(x.Grab(window), "windowed_800x600_play");

    // And back to 1024 x 768 from the paused game.
    // The pause menu is known by two plates: one alone can match a part of the field.
    x.TapKey(XK_Escape);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kContinueButton, kLevelEditorButton});
        },
        kPatience))
        << SaveShot(x.Grab(window), "mode_paused");
    ASSERT_TRUE(ChooseWithKeysUntil(kPausedOptionsButton, [&] {
        return PlatesAt({kGraphicsButton, kSettingsBackButton});
    })) << SaveShot(x.Grab(window), "mode_paused_settings");
    ASSERT_TRUE(ChooseWithKeysUntil(kGraphicsButton, [&] { return PlatesAt({kApplyButton}); }))
        << SaveShot(x.Grab(window), "mode_paused_graphics");
    ASSERT_TRUE(SelectWithKeys({200, 443}));
    for (int i = ResolutionClicks(800, 1024); i > 0; --i)
        ASSERT_TRUE(ClickChoice(443, [&] { x.TapKey(XK_Return); }));
    ASSERT_TRUE(ChooseWithKeys(kApplyButton));
    ASSERT_TRUE(WaitUntil([&] { return PlatesAt({kApplyNowButton}) && !PlatesAt({kApplyButton}); },
                          kPatience))
        << "no question before the paused game ends: " << SaveShot(x.Grab(window), "mode_ask");
    ASSERT_TRUE(ChooseWithKeys(kApplyNowButton));
    ASSERT_TRUE(WaitUntil([&] { return ClientSizeIs(1024, 768); }, kPatience))
        << "the window did not go back to 1024 x 768";
    ASSERT_TRUE(WaitUntil(
        [&] {
            return PlatesAt({kApplyButton, kGraphicsBackButton});
        },
        kPatience))
        << "no menu at 1024 x 768: " << SaveShot(x.Grab(window), "mode_back");
    SaveShot(x.Grab(0), "windowed_1024x768_root");
}

}  // namespace
