// The application's life on the recording device: the start-up and shut-down order, the fixed
// update steps and the window messages.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/overlays.h"
#include "game/startup_trace.h"
#include "game/static_objects.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/input/scripted_input_source.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;

// Runs in the game folder with a settings folder of its own, a virtual clock and no boxes.
class AppTest : public ::testing::Test {
protected:
    // The clock, the message sink and the step listener go in before the static objects are built,
    // because the construction steps must already reach the listener.
    void SetUp() override {
        // Kept for TearDown, since the working directory belongs to the whole process and would
        // carry over to the next test.
        previousDir = fs::current_path();
        fs::current_path(ZL_GAME_DIR);
        // The process id keeps test processes that run at the same time out of each other's
        // settings. Ids are reused, so a leftover folder is removed first.
        home = fs::temp_directory_path() / ("zl_app_" + std::to_string(getpid()));
        fs::remove_all(home);
        previousClock = os::SetClockSource(&clock);
        previousSink =
            os::SetMessageBoxSink([this](const os::MessageBoxCall& c) { boxes.push_back(c.text); });
        // Stores a copy of the name, as the string_view need not outlive the call.
        game::SetStepListener([this](std::string_view step) { steps.emplace_back(step); });
        game::ConstructStaticObjects();
        audio = std::make_shared<platform::RecordingAudioBackend>();
        // Possible only once g_Audio is constructed, and to be repeated whenever a test rebuilds
        // the static objects. The fixture keeps its own pointer to see what was played.
        g_Audio.SetBackend(audio);
    }
    // The objects are destroyed first, while the clock, sink and listener they may still use are
    // in place. The listener and sink capture this fixture, so they must be gone before it is.
    void TearDown() override {
        game::DestroyStaticObjects();
        // Starting the game installs its own overlay callbacks; the default scene goes back so
        // that they do not reach later tests.
        SetOverlayScene(DefaultOverlayScene());
        game::SetStepListener(nullptr);
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
        fs::current_path(previousDir);
        fs::remove_all(home);
    }
    // Starts the application without a visible window and with its settings under home. The exit
    // code is dropped, so a test learns only whether the start succeeded.
    bool StartHeadless() {
        GameRunOptions options;
        options.headless = true;
        options.settingsBase = home.string();
        int exitCode = -1;
        return g_GameApp.Start(options, exitCode);
    }
    // Gives the first occurrence of a step, or npos when it was not reported.
    std::size_t IndexOf(const std::string& step) const {
        const auto it = std::find(steps.begin(), steps.end(), step);
        return it == steps.end() ? std::string::npos : static_cast<std::size_t>(it - steps.begin());
    }
    // Other steps may lie between the expected ones. Only first occurrences are compared, so a
    // step repeated later goes unnoticed.
    void ExpectInOrder(const std::vector<std::string>& expected) const {
        std::size_t last = 0;
        for (const std::string& step : expected) {
            const std::size_t at = IndexOf(step);
            // Ends this helper, not the calling test, because a fatal assertion returns only from
            // the function it stands in.
            ASSERT_NE(at, std::string::npos) << "missing step: " << step;
            EXPECT_GE(at, last) << step << " out of order";
            last = at;
        }
    }

    fs::path previousDir, home;
    // Stands still unless a test calls Advance, which makes frame times exact.
    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
    std::shared_ptr<platform::RecordingAudioBackend> audio;
    std::vector<std::string> steps;
    std::vector<std::string> boxes;
};

TEST_F(AppTest, StartsUpAndShutsDownInOrder) {
    ASSERT_TRUE(StartHeadless());
    // The construct entries were recorded by SetUp and the rest by Start, both into the same list.
    ExpectInOrder({"construct g_GameProgress",
                   "construct g_EditorBlockField",
                   "construct g_GameFiles",
                   "construct g_Field",
                   "construct g_Input",
                   "construct g_Audio",
                   "construct g_Machine",
                   "construct g_Editor",
                   "construct g_GameBlockField",
                   "construct g_Explosions",
                   "construct g_GameApp",
                   "construct g_Font",
                   "settings folder",
                   "single instance",
                   "settings missing",
                   "window and device",
                   "level packs",
                   "input devices",
                   "texture set",
                   "loading step 4",
                   "language",
                   "text font",
                   "text tables",
                   "loading step 5",
                   "loading step 6",
                   "loading step 7",
                   "loading step 8",
                   "loading step 9",
                   "audio",
                   "loading step 10"});
    EXPECT_TRUE(g_GameApp.m_bActive);
    EXPECT_EQ(g_Audio.m_MusicVolume, 93) << "no settings file: both volumes start at 93";
    EXPECT_EQ(g_Audio.m_SoundVolume, 93);

    // Without this the shut-down steps would be searched among those of the start-up.
    steps.clear();
    g_GameApp.Shutdown();
    ExpectInOrder({"release block field", "release input", "release audio", "release fonts"});
}

TEST_F(AppTest, FirstFramesFadeTheLoadingScreenIntoTheMenu) {
    ASSERT_TRUE(StartHeadless());
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_START);
    const auto frame = [&] {
        // The time has to move before the pass, so that the pass sees a frame of 0.1 s.
        clock.Advance(0.1);
        g_GameApp.RunIdlePass();
    };
    // The first pass only leaves the start state and begins the fade; seven more stay inside it,
    // and two further ones reach the menu, ten passes in all.
    frame();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_LOADING);
    EXPECT_TRUE(audio->MusicPlaying()) << "the music starts with the fade";
    for (int i = 0; i < 7; ++i)
        frame();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_LOADING);
    EXPECT_NE(g_Font.m_pLoadingBackground, nullptr) << "the fade draws the loading screen";
    frame();  // 0.8 s of fade-out
    frame();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    // Never shown again, the loading screen's own pictures are freed; the logos stay.
    EXPECT_EQ(g_Font.m_pLoadingBackground, nullptr);
    EXPECT_EQ(g_Font.m_pLoadingLogo, nullptr);
    EXPECT_EQ(g_Font.m_pLoadingBar, nullptr);
    EXPECT_NE(g_Font.m_pDeveloperLogo, nullptr);
    EXPECT_NE(g_Font.m_pPublisherLogo, nullptr);
}

TEST_F(AppTest, ClosingTheWindowWritesTheSettingsFile) {
    ASSERT_TRUE(StartHeadless());
    // Goes through the window's queue, unlike the tests that call HandleWindowMessage directly, so
    // the closing is seen as the main loop sees it.
    g_GameApp.Window().PostMessage({platform::MessageType::Close, 0, 0, 0});
    // Starts at a value other than 0, so the check below proves that the pump wrote the code.
    int exitCode = -1;
    while (g_GameApp.PumpMessages(exitCode)) {
    }
    EXPECT_EQ(exitCode, 0);
    // SetUp left no home folder behind, so a file found here was written during this run.
    EXPECT_TRUE(fs::exists(home / "Morvek" / "Zephyrlode2 Orvane" / "config.cf4"));
}

// One message with the flag and state expected after it; windowed and state are set before it is
// handled.
struct MessageCase {
    const char* what;
    bool windowed;
    int state;
    platform::WindowMessage message;
    bool activeAfter;
    int stateAfter;
};

TEST_F(AppTest, WindowMessagesKeepTheActiveFlag) {
    ASSERT_TRUE(StartHeadless());
    using platform::MessageType;
    const MessageCase cases[] = {
        {"minimised in play pauses",
         false,
         GAME_STATE_PLAYING,
         {MessageType::Size, platform::kSizeMinimized, 0, 0},
         false,
         GAME_STATE_PAUSED},
        {"minimised in the menu",
         false,
         GAME_STATE_MENU,
         {MessageType::Size, platform::kSizeMinimized, 0, 0},
         false,
         GAME_STATE_MENU},
        {"minimised in the editor",
         false,
         GAME_STATE_EDITOR,
         {MessageType::Size, platform::kSizeMinimized, 0, 0},
         false,
         GAME_STATE_EDITOR},
        {"restored",
         false,
         GAME_STATE_PAUSED,
         {MessageType::Size, platform::kSizeRestored, 0, 0},
         true,
         GAME_STATE_PAUSED},
        {"focus lost windowed",
         true,
         GAME_STATE_MENU,
         {MessageType::Activate, platform::kActivateInactive, 0, 0},
         false,
         GAME_STATE_MENU},
        {"focus lost fullscreen",
         false,
         GAME_STATE_MENU,
         {MessageType::Activate, platform::kActivateInactive, 0, 0},
         true,
         GAME_STATE_MENU},
        {"focus back",
         true,
         GAME_STATE_MENU,
         {MessageType::Activate, platform::kActivateActive, 0, 0},
         true,
         GAME_STATE_MENU},
    };
    for (const MessageCase& c : cases) {
        // One started application serves all cases, so whatever a case depends on is set afresh
        // here.
        g_GameApp.m_bWindowed = c.windowed;
        g_GameApp.m_GameState = c.state;
        const bool minimise =
            c.message.type == MessageType::Size && c.message.wParam == platform::kSizeMinimized;
        const bool deactivate = c.message.type == MessageType::Activate &&
                                c.message.wParam == platform::kActivateInactive;
        // Starting from the opposite value makes the change visible. The exception is lost focus
        // in fullscreen, which starts active and has to stay so.
        g_GameApp.m_bActive = minimise || deactivate;  // the others start inactive
        g_Input.SetMouseExclusive(c.state == GAME_STATE_PLAYING || c.state == GAME_STATE_EDITOR);
        // Moves the clock away from the last case, or m_PrevTime could already match it without
        // being reset.
        clock.Advance(1.0);
        g_GameApp.HandleWindowMessage(c.message);
        EXPECT_EQ(g_GameApp.m_bActive, c.activeAfter) << c.what;
        EXPECT_EQ(g_GameApp.m_GameState, c.stateAfter) << c.what;
        // A minimised game gives the mouse back in every state; the next poll takes it again.
        EXPECT_EQ(g_Input.IsMouseAcquired(), !minimise) << c.what;
        // Takes the mouse again, which also leaves it acquired for the next case.
        g_Input.PollMouse();
        EXPECT_TRUE(g_Input.IsMouseAcquired()) << c.what;
        if (!minimise && !deactivate) {
            EXPECT_FLOAT_EQ(g_GameApp.m_PrevTime, static_cast<float>(clock.Seconds()))
                << c.what << ": the frame timing restarts";
        }
    }
}

TEST_F(AppTest, PointerFollowsTheSystemCursorOnlyInWindowedMenus) {
    ASSERT_TRUE(StartHeadless());
    g_GameApp.m_bWindowed = true;
    g_GameApp.m_GameState = GAME_STATE_MENU;
    // The last two values are the pointer position, the second is unused by a mouse move here.
    g_GameApp.HandleWindowMessage({platform::MessageType::MouseMove, 0, 300, 200});
    EXPECT_FLOAT_EQ(g_Input.m_PointerX, 300.0f);
    EXPECT_FLOAT_EQ(g_Input.m_PointerY, 200.0f);
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    g_GameApp.HandleWindowMessage({platform::MessageType::MouseMove, 0, 10, 10});
    // Still 300 and not 10, so the message was ignored.
    EXPECT_FLOAT_EQ(g_Input.m_PointerX, 300.0f) << "during play the mouse is captured";
    g_GameApp.m_bWindowed = false;
    g_GameApp.m_GameState = GAME_STATE_MENU;
    g_GameApp.HandleWindowMessage({platform::MessageType::MouseMove, 0, 10, 10});
    EXPECT_FLOAT_EQ(g_Input.m_PointerX, 300.0f) << "fullscreen: the game's own pointer";
    // Moving, sizing, maximising and the keyboard menu are swallowed.
    for (auto kind :
         {platform::kSysSize, platform::kSysMove, platform::kSysMaximize, platform::kSysKeyMenu}) {
        // A result of 1 tells that the message was handled and goes no further.
        EXPECT_EQ(g_GameApp.HandleWindowMessage({platform::MessageType::SysCommand, kind, 0, 0}),
                  1);
    }
}

TEST_F(AppTest, InAWindowedMenuTheMouseMovesOnlyTheSystemCursor) {
    auto input = std::make_shared<platform::ScriptedInputSource>();
    // A scripted source replaces the real devices, so the test decides exactly which movement a
    // poll finds.
    g_Input.SetSource(input);
    ASSERT_TRUE(StartHeadless());
    g_GameApp.m_bWindowed = true;
    g_GameApp.m_GameState = GAME_STATE_MENU;
    g_GameApp.HandleWindowMessage({platform::MessageType::MouseMove, 0, 300, 200});
    // The same movement reaches the mouse state as well: it must not move the pointer twice.
    input->MoveMouse(40, 20);
    // Besides leaving the pointer alone, this poll has to use up the movement. If 40 were kept,
    // the next poll in play would see 80 and end at 420 instead of 360.
    g_Input.PollMouse();
    EXPECT_FLOAT_EQ(g_Input.m_PointerX, 300.0f);
    EXPECT_FLOAT_EQ(g_Input.m_PointerY, 200.0f);
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    input->MoveMouse(40, 20);
    g_Input.PollMouse();
    // 40 units count one and a half times: 300 + 60 = 360.
    EXPECT_FLOAT_EQ(g_Input.m_PointerX, 360.0f) << "in play the mouse moves the pointer";
    g_GameApp.m_bWindowed = false;
    g_GameApp.m_GameState = GAME_STATE_MENU;
    input->MoveMouse(-40, 0);
    g_Input.PollMouse();
    // The same factor backwards: 360 - 60 = 300.
    EXPECT_FLOAT_EQ(g_Input.m_PointerX, 300.0f) << "fullscreen: the game's own pointer";
}

TEST_F(AppTest, ANameIsTypedInTheLettersOfTheGamesLanguage) {
    auto input = std::make_shared<platform::ScriptedInputSource>();
    g_Input.SetSource(input);
    ASSERT_TRUE(StartHeadless());
    // The same key gives Q in English and 0xC9 in Russian, which is the letter in that place of
    // the Russian keyboard in Windows-1251. The letters are held as int so that 0xC9 stays
    // positive.
    for (const auto& [english, letter] : {std::pair{uint8_t{1}, int{'Q'}}, {uint8_t{0}, 0xC9}}) {
        g_GameApp.m_bEnglish = english;
        input->SetKey(KEY_Q, true);
        g_Input.PollKeyboard();
        EXPECT_EQ(g_Input.ReadCharKey(), letter) << (english ? "English" : "Russian");
        // The key is released, polled and read once more, so that the next language starts with a
        // fresh press.
        input->SetKey(KEY_Q, false);
        g_Input.PollKeyboard();
        g_Input.ReadCharKey();
    }
}

TEST_F(AppTest, PlayingFrameRunsFixedSteps) {
    ASSERT_TRUE(StartHeadless());
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    // The time given to the whole frame and the lengths of the update steps it should be cut into.
    struct Case {
        float frame;
        std::vector<float> steps;
    } cases[] = {{0.05f, {0.02f, 0.02f, 0.01f}}, {0.02f, {0.02f}}, {0.0f, {0.0f}}};
    // A frame of 0.05 s becomes two steps of 0.02 and a rest of 0.01. A frame of exactly 0.02 has
    // no empty rest step, while a frame of 0 still runs one step of 0.
    for (const Case& c : cases) {
        std::vector<float> seen;
        game::SetStepListener([&](std::string_view step) {
            // During an update m_FrameTime holds the length of the step, not of the frame, so it
            // has to be read inside the listener.
            if (step == "update step") seen.push_back(g_GameApp.m_FrameTime);
        });
        g_GameApp.m_FrameTime = c.frame;
        g_GameApp.RunFrame();
        ASSERT_EQ(seen.size(), c.steps.size()) << c.frame;
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.steps[i], 1e-6);
        EXPECT_FLOAT_EQ(g_GameApp.m_FrameTime, c.frame) << "the whole frame time comes back";
    }
    // Puts the fixture's listener back, as the one from the loop refers to a local vector that no
    // longer exists.
    game::SetStepListener([this](std::string_view step) { steps.emplace_back(step); });
}

}  // namespace

namespace {

TEST_F(AppTest, CloseWhileLoadingWaitsForTheMainLoop) {
    ASSERT_TRUE(StartHeadless());
    // With this flag set, a close is only noted as a request and the window stays.
    g_GameApp.m_bLoadingResources = true;  // as while the splash pumps the window's messages
    g_GameApp.HandleWindowMessage({platform::MessageType::Close, 0, 0, 0});
    EXPECT_TRUE(g_GameApp.m_bQuitRequest);
    int exitCode = -1;
    // The request alone must not end the pump; otherwise the window would go while resources are
    // still being loaded.
    EXPECT_TRUE(g_GameApp.PumpMessages(exitCode)) << "the window is still there";
    g_GameApp.m_bLoadingResources = false;
    g_GameApp.RunIdlePass();  // the loop asks the window to close
    // Runs until the pump reports the end, which is also when the exit code is filled in.
    while (g_GameApp.PumpMessages(exitCode)) {
    }
    EXPECT_EQ(exitCode, 0);
}

}  // namespace

namespace {

TEST_F(AppTest, EachStepUpdatesTheComponentsInOrder) {
    ASSERT_TRUE(StartHeadless());
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    steps.clear();
    // 0.05 s makes three update steps, so the sequence of twelve names has to come three times, 36
    // entries in all.
    g_GameApp.m_FrameTime = 0.05f;
    g_GameApp.RunFrame();
    std::vector<std::string> order = steps;
    const std::vector<std::string> oneStep = {
        "update step", "block field", "machine",  "game progress",
        "ball set",    "debris",      "bonuses",  "explosions",
        "towers",      "laser beams", "messages", "machine break-apart"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), oneStep.begin(), oneStep.end());
    // Drops the names reported by other parts of the frame, such as drawing. What remains must
    // match exactly, so an extra or missing update shows as well as a wrong order.
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](const std::string& s) {
                                   return std::find(oneStep.begin(), oneStep.end(), s) ==
                                          oneStep.end();
                               }),
                order.end());
    EXPECT_EQ(order, expected);
}

}  // namespace

#include "field/ball_set.h"
#include "framework/font.h"
#include "platform/gfx/recording_device.h"

namespace {

TEST_F(AppTest, BallsCastShadowsBesideTheBonuses) {
    ASSERT_TRUE(StartHeadless());
    // Shadows can be counted only on the recording device; for another device the cast gives null
    // and the test stops.
    auto* device = dynamic_cast<gfx::RecordingDevice*>(g_GameApp.m_pDevice);
    ASSERT_NE(device, nullptr);
    const auto shadowDraws = [&] {
        // Cleared for each count, so the result is that of one DrawShadows call.
        device->ClearRecording();
        device->BeginScene();
        g_Font.DrawShadows(g_GameApp.m_pDevice);
        device->EndScene();
        return device->Draws().size();
    };
    // The number without balls is the base, so shadows cast by anything else do not disturb the
    // comparison.
    const std::size_t none = shadowDraws();
    g_BallSet.AddBall(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    g_BallSet.AddBall(0.0f, 1.0f, 0.0f, 10.0f, 0.0f, 0.0f, false);
    EXPECT_EQ(shadowDraws(), none + 2) << "one shadow a ball in play";
    // The ball stays in the list and only its flag is cleared, so the shadow must depend on the
    // flag and not on the length of the list.
    g_BallSet.m_Balls.head->element->m_InPlay = 0;
    EXPECT_EQ(shadowDraws(), none + 1) << "a lost ball casts none";
}

}  // namespace

#include "field/game_files.h"
#include "game/overlays.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "support/matrix_support.h"

namespace {

TEST_F(AppTest, TheGameInstallsEveryPictureOfTheOverlays) {
    ASSERT_TRUE(StartHeadless());
    const COverlayScene& scene = OverlayScene();
    // Pairs each callback's name with whether it is installed, so that a failure says which one is
    // empty.
    const struct {
        const char* what;
        bool installed;
    } calls[] = {
        {"setCamera", static_cast<bool>(scene.setCamera)},
        {"setSceneAngles", static_cast<bool>(scene.setSceneAngles)},
        {"cameraDistance", static_cast<bool>(scene.cameraDistance)},
        {"updateShowcaseBonuses", static_cast<bool>(scene.updateShowcaseBonuses)},
        {"renderShowcaseBonus", static_cast<bool>(scene.renderShowcaseBonus)},
        {"renderObjectModel", static_cast<bool>(scene.renderObjectModel)},
        {"renderHelpSamples", static_cast<bool>(scene.renderHelpSamples)},
        {"updateDemoMixers", static_cast<bool>(scene.updateDemoMixers)},
        {"drawDemoMixers", static_cast<bool>(scene.drawDemoMixers)},
    };
    for (const auto& c : calls)
        EXPECT_TRUE(c.installed) << c.what << " is left empty";

    // And they draw the game's models: every picture page and the menu sky issue 3D draws.
    auto* device = dynamic_cast<gfx::RecordingDevice*>(g_GameApp.m_pDevice);
    ASSERT_NE(device, nullptr);
    g_GameApp.m_GameState = GAME_STATE_MENU;
    for (OverlayScreen page :
         {OverlayScreen::HelpBonuses1, OverlayScreen::HelpBonuses2, OverlayScreen::HelpBonuses3,
          OverlayScreen::HelpFeatures, OverlayScreen::HelpBlocks}) {
        // Cleared for every page, or the draws of one page would hide that the next draws nothing.
        device->ClearRecording();
        device->BeginScene();
        DrawScreenPictures(0.1f, page);
        device->EndScene();
        EXPECT_FALSE(device->Draws().empty()) << "help page " << static_cast<int>(page);
    }
}

// The slider values matter only with a settings file; keySpeed and mouseFactor are what the
// machine should hold after the start.
struct ControlCase {
    const char* what;
    bool settingsFile;
    int32_t keySlider, mouseSlider;
    float keySpeed, mouseFactor;
};

TEST_F(AppTest, SavedSlidersSetTheMachinesControlsAtStartUp) {
    // The cases with a file follow 100 + 2 × slider for the keys and 0.2 + 0.008 × slider for the
    // mouse: 25 gives 150 and 50 gives 0.6. Without a file the sliders play no part.
    const ControlCase cases[] = {
        {"no settings file: the machine's own values", false, 0, 0, 200.0f, 0.5f},
        {"both sliders at 100", true, 100, 100, 300.0f, 1.0f},
        {"both sliders at 0", true, 0, 0, 100.0f, 0.2f},
        {"keys 25, mouse 50", true, 25, 50, 150.0f, 0.6f},
    };
    const fs::path settings = home / "Morvek" / "Zephyrlode2 Orvane";
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the previous case, which the case without a settings file must not
        // find.
        fs::remove_all(home);
        if (c.settingsFile) {
            fs::create_directories(settings);
            // Set by hand because the file is written before the application starts.
            g_GameApp.m_SettingsFolder = settings.string() + "/";
            g_Machine.m_KeySlider = c.keySlider;
            g_Machine.m_MouseSlider = c.mouseSlider;
            ASSERT_TRUE(g_GameFiles.SaveSettings("config.cf4"));
        }
        // Builds new objects, so the slider values set above can return only by way of the file.
        game::DestroyStaticObjects();
        game::ConstructStaticObjects();
        g_Audio.SetBackend(audio);
        ASSERT_TRUE(StartHeadless());
        EXPECT_FLOAT_EQ(g_Machine.m_KeySpeed, c.keySpeed);
        EXPECT_FLOAT_EQ(g_Machine.m_MouseSensitivity, c.mouseFactor);
        // Leaves fresh objects for the next case, and for TearDown, which destroys them once more.
        g_GameApp.Shutdown();
        game::DestroyStaticObjects();
        game::ConstructStaticObjects();
        g_Audio.SetBackend(audio);
    }
}

TEST_F(AppTest, TheSuperShotShakesTheDrawnView) {
    using namespace testsupport::matrices;
    ASSERT_TRUE(StartHeadless());
    auto* device = dynamic_cast<gfx::RecordingDevice*>(g_GameApp.m_pDevice);
    ASSERT_NE(device, nullptr);
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    // Runs one frame and returns the view matrix of its first draw, which is the matrix really
    // used and not one computed beside it.
    const auto drawnView = [&] {
        device->ClearRecording();
        g_GameApp.m_FrameTime = 0.0f;  // the shake stands still in a step of 0
        g_GameApp.RunFrame();
        EXPECT_FALSE(device->Draws().empty());
        // Front on an empty list would be undefined, so a frame without draws gives a default
        // matrix after the failure is noted.
        return device->Draws().empty()
                   ? math::Matrix{}
                   : device->Draws().front().state.Transform(gfx::TransformType::View);
    };
    // With no shakes left the view is the resting one, the base for both comparisons.
    g_Machine.m_ShakeCount = 0;
    const math::Matrix still = drawnView();
    // Both signs are tried. For 0.04 the eye moves by (0.008, 0.06, 0.016), and moving the eye and
    // its target together equals moving the world the opposite way before the resting view.
    for (float s : {0.04f, -0.03f}) {
        SCOPED_TRACE(s);
        g_Machine.m_ShakeCount = 3;
        g_Machine.m_Shake = s;
        const math::Matrix shaken = drawnView();
        // The expected matrix is built from s, so it holds only if the frame left the shake
        // unchanged.
        ASSERT_EQ(g_Machine.m_Shake, s);
        // Eye and look-at point move together by (0.2 s, 1.5 s, 0.4 s).
        const math::Matrix expected = Tr(-0.2f * s, -1.5f * s, -0.4f * s) * still;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(shaken.data()[i], expected.data()[i], 1e-5f) << "element " << i;
    }
}

}  // namespace

namespace {

TEST_F(AppTest, TheFullRestoreClonesEveryModelListOnceBehindTheLoadingSteps) {
    ASSERT_TRUE(StartHeadless());
    g_BallSet.AddBall(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    // A blank material, so the power of 100 found at the end can come only from the restore.
    g_BallSet.m_Material = gfx::Material{};
    // Drops the start-up steps, which contain loading steps with the same names.
    steps.clear();
    g_GameApp.RestoreAll();
    std::vector<std::string> restore;
    for (const std::string& step : steps)
        if (step.rfind("clone ", 0) == 0 || step.rfind("loading step", 0) == 0 ||
            step == "ball set after reset")
            restore.push_back(step);
    // The whole list is compared, so a model list cloned twice fails just as one cloned out of
    // order.
    EXPECT_EQ(restore, (std::vector<std::string>{
                           "clone block meshes", "loading step 7", "ball set after reset",
                           "clone machine models", "loading step 8", "clone bonus models",
                           "loading step 9", "clone showcase bonus models", "clone mixer models",
                           "loading step 10", "clone demo mixer models"}));
    EXPECT_FLOAT_EQ(g_BallSet.m_Material.Power, 100.0f) << "the ball material is set again";
    EXPECT_TRUE(g_GameApp.m_bActive);
}

}  // namespace

#include <cstdlib>
#include <fstream>

#include "framework/texture_font.h"
#include "menus/menu_actions.h"

namespace {

// Fontconfig with a configuration that names no font folder finds no font at all.
class NoSystemFonts {
public:
    // Has to exist before the game starts, because Fontconfig reads the variable when it first
    // loads its configuration.
    explicit NoSystemFonts(const fs::path& folder) {
        fs::create_directories(folder);
        m_Config = folder / "fonts.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anyone reads it.
        std::ofstream(m_Config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        const char* previous = std::getenv("FONTCONFIG_FILE");
        // Copied at once, since a later setenv may invalidate the pointer from getenv. A null is
        // skipped, as a string cannot be built from it.
        if (previous != nullptr) m_Previous = previous;
        ::setenv("FONTCONFIG_FILE", m_Config.c_str(), 1);
    }
    // An empty m_Previous stands for a variable that was not set. The test's local object ends
    // before TearDown removes the folder with the configuration.
    ~NoSystemFonts() {
        if (m_Previous.empty())
            ::unsetenv("FONTCONFIG_FILE");
        else
            ::setenv("FONTCONFIG_FILE", m_Previous.c_str(), 1);
    }
    // A copy would restore the variable a second time, perhaps while the first object is still
    // needed.
    NoSystemFonts(const NoSystemFonts&) = delete;
    NoSystemFonts& operator=(const NoSystemFonts&) = delete;

private:
    fs::path m_Config;
    std::string m_Previous;
};

TEST_F(AppTest, WithoutAUsableFontTheGameRunsAndOnlyTheEditorsHelpTextIsMissing) {
    const NoSystemFonts noFonts(home / "fontconfig");
    ASSERT_TRUE(StartHeadless()) << "the game starts";
    EXPECT_EQ(g_pTextFont, nullptr);
    // Stops here on any other count, because the lines below read the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Could't create the text font"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("help text"), std::string::npos) << boxes[0];
    // The menu, the editor and a full restore run without it, and say nothing more.
    for (int i = 0; i < 12; ++i) {
        // Twelve passes are enough for the loading fade, which needs ten to reach the menu.
        clock.Advance(0.1);
        g_GameApp.RunIdlePass();
    }
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    EnterLevelEditor();
    for (int i = 0; i < 3; ++i) {
        clock.Advance(0.05);
        g_GameApp.RunIdlePass();
    }
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_EDITOR);
    // A restore goes through the resources again and could report the font a second time; the
    // count below must still be 1.
    g_GameApp.RestoreAll();
    g_GameApp.RunIdlePass();
    EXPECT_EQ(boxes.size(), 1u) << "told once";
}

}  // namespace
