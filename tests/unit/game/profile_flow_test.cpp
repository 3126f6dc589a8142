// The profiles over whole runs of the game on the recording device: which profile a start
// chooses from the settings file, and which profile a paused game goes on under when it is
// resumed from the profile screens with the pause key or the continue item.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/static_objects.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "menus/settings_file.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/input/key_codes.h"
#include "platform/input/scripted_input_source.h"
#include "platform/os/clock.h"
#include "platform/os/file_io.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;

// Starts the real game headless on a virtual clock and a scripted keyboard, with its settings in a
// scratch folder named after the process id. A test writes the settings file before the start,
// because the start is where the profile is chosen from it, and then steers the game frame by
// frame through menu items looked up by section and key. The game lives in globals, so a second
// start within one test destroys and rebuilds them, while the settings folder stays in place
// between the runs.
class ProfileFlow : public ::testing::Test {
protected:
    // The working directory, the clock source and the message box sink belong to the whole
    // process, so their earlier values are kept for TearDown to put back. The clock and the sink
    // are installed before a test constructs the game objects.
    void SetUp() override {
        previousDir = fs::current_path();
        fs::current_path(ZL_GAME_DIR);
        home = fs::temp_directory_path() / ("zl_profiles_" + std::to_string(getpid()));
        fs::remove_all(home);
        settings = home / "Morvek" / "Zephyrlode2 Orvane";
        fs::create_directories(settings);
        previousClock = os::SetClockSource(&clock);
        previousSink =
            os::SetMessageBoxSink([this](const os::MessageBoxCall& c) { boxes.push_back(c.text); });
    }
    // The game objects go first, while the clock and the sink they ran under are still installed.
    // The flag skips this step for a test that stopped before constructing them.
    void TearDown() override {
        if (started) game::DestroyStaticObjects();
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
        fs::current_path(previousDir);
        fs::remove_all(home);
    }

    // The game started as the entry point starts it, then run through the loading fade.
    void StartGame() {
        // A test may call this once per case in a loop: the globals of the previous run are
        // destroyed first, so that each case begins from its settings file and not from leftover
        // state.
        if (started) game::DestroyStaticObjects();
        game::ConstructStaticObjects();
        started = true;
        g_Audio.SetBackend(std::make_shared<platform::RecordingAudioBackend>());
        input = std::make_shared<platform::ScriptedInputSource>();
        g_Input.SetSource(input);
        GameRunOptions options;
        options.headless = true;
        options.settingsBase = home.string();
        int exitCode = -1;
        ASSERT_TRUE(g_GameApp.Start(options, exitCode));
        // Twelve frames of 0.1 s give the fade at most 1.2 s of virtual time. The loop ends early
        // once the menu is up, and the assertion below catches a fade that does not finish.
        for (int i = 0; i < 12 && g_GameApp.m_GameState != GAME_STATE_MENU; ++i)
            Frame();
        ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    }
    // The keys given are down for this one frame, since the keys of the frame before are released
    // first. Game time moves only through the clock's 0.1 s step here, so results do not depend on
    // the speed of the machine.
    void Frame(const std::vector<int>& keys = {}) {
        input->ReleaseAllKeys();
        for (int key : keys)
            input->SetKey(key, true);
        clock.Advance(0.1);
        g_GameApp.RunIdlePass();
    }
    // The second frame has no key down. It releases Escape, so that the next call counts as a new
    // press and not as a key still held.
    void PressPause() {
        Frame({KEY_ESCAPE});
        Frame();
    }
    // Closes the window as the player does, and lets the main loop end.
    void CloseWindow() {
        g_GameApp.Window().PostMessage({platform::MessageType::Close, 0, 0, 0});
        int exitCode = -1;
        while (g_GameApp.PumpMessages(exitCode)) {
        }
    }

    // Names fill the records from index 0 in their order. The profile byte is stored unchecked,
    // which lets a test name a record that has no profile, such as 5 with two names.
    void WriteSettings(const std::vector<std::string>& names, int profileByte) {
        SettingsRecord s;
        for (std::size_t i = 0; i < names.size(); ++i) {
            s.profiles[i].ResetProgress();
            std::strncpy(s.profiles[i].name.data(), names[i].c_str(), 19);
        }
        s.currentProfile = profileByte;
        const auto bytes = EncodeSettings(s);
        ASSERT_TRUE(os::WriteFileAtomically((settings / "config.cf4").string(), bytes));
    }

    static CMenuItem* Key(CMenu::Section section, int key) {
        return g_pMenu->FindByKey(section, key);
    }
    // Selects the players screen's entry of record `index`, as a click on it does.
    static void SelectEntry(int index) {
        // Entry ids follow the record order from the first profile's id, so index 1 of Ann, Bob,
        // Cid is Bob. The old selection is cleared first, or two entries could stay selected.
        CMenuItem* players = Key(CMenu::SECTION_MAIN, 8);
        g_pMenu->ClearSelection();
        g_pMenu->FindProfileEntry(g_pMenu->GetFirstProfileId(players) + index)->m_Selected = 1;
    }
    // Enter on an item of the current screen, as the keyboard reaches it.
    void Activate(CMenu::Section section, int key) {
        // An item of another screen would make the route meaningless, so the parent is checked
        // before the key is sent. Then the highlight is taken from every item and given to this
        // one, which makes it the one that Enter acts on.
        CMenuItem* item = Key(section, key);
        ASSERT_EQ(item->m_pParent, g_pMenu->CurrentScreen());
        for (auto* n = g_pMenu->FirstNode(); n != nullptr; n = n->next)
            n->element->m_Highlighted = 0;
        item->m_Highlighted = 1;
        Frame({KEY_ENTER});
        Frame();
    }

    fs::path previousDir, home, settings;
    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
    std::shared_ptr<platform::ScriptedInputSource> input;
    std::vector<std::string> boxes;
    bool started = false;
};

TEST_F(ProfileFlow, AProfileByteNamingNoProfileOpensTheCreationScreen) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int profileByte;
        bool creationScreen;
        int current;  // after the loading fade
    };
    // When no usable profile is named, the current index is the first free record, where a new
    // profile would go: 0 without profiles, 2 after Ann and Bob. The last index is the count less
    // one, so it is -1 for an empty file, and byte 0 then already lies past it.
    const Case cases[] = {
        {"no profiles, none chosen", {}, 255, true, 0},
        {"two profiles, none chosen", {"Ann", "Bob"}, 255, true, 2},
        {"two profiles, a byte past them", {"Ann", "Bob"}, 5, true, 2},
        {"no profiles, byte 0", {}, 0, true, 0},
        {"two profiles, the second chosen", {"Ann", "Bob"}, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.names, c.profileByte);
        StartGame();
        EXPECT_EQ(g_pMenu->IsScreenOf(CMenu::SECTION_PLAYERS, 1), c.creationScreen);
        EXPECT_EQ(g_GameApp.m_CurrentProfile, c.current);
        EXPECT_EQ(g_GameApp.m_LastProfile, static_cast<int>(c.names.size()) - 1);
    }
}

TEST_F(ProfileFlow, ClosingTheWindowBeforeAnyProfileExistsStillOffersTheCreationScreenNextTime) {
    // Start is called directly because StartGame would run on to the menu, and the window has to
    // close before that. SetUp made only the folder, so this run finds no settings file.
    game::ConstructStaticObjects();
    started = true;
    GameRunOptions options;
    options.headless = true;
    options.settingsBase = home.string();
    int exitCode = -1;
    ASSERT_TRUE(g_GameApp.Start(options, exitCode));
    CloseWindow();  // during the loading screen, no profile yet
    const auto written = os::ReadWholeFile((settings / "config.cf4").string());
    ASSERT_TRUE(written.has_value()) << "closing the window saves the settings";
    EXPECT_EQ((*written)[7], 255);
    StartGame();
    EXPECT_TRUE(g_pMenu->IsScreenOf(CMenu::SECTION_PLAYERS, 1));
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 0);
}

TEST_F(ProfileFlow, APausedGameResumesUnderTheProfileThatStartedIt) {
    struct Case {
        const char* what;
        std::function<void()> route;  // from the root of the pause menu, by menu items
        bool continueItem;            // resumed by the continue item, else by the pause key
    };
    // Opens the delete screen for Bob without confirming it. Bob is then the profile being looked
    // at while Ann's game is paused, which is the mix-up the checks below would reveal.
    const auto deleteScreenOfBob = [this] {
        Activate(CMenu::SECTION_MAIN, 8);
        SelectEntry(1);
        Activate(CMenu::SECTION_PLAYERS, 2);
    };
    const Case cases[] = {
        {"delete screen of another profile", deleteScreenOfBob, false},
        {"delete screen of another profile", deleteScreenOfBob, true},
        {"creation screen cancelled",
         [this] {
             Activate(CMenu::SECTION_MAIN, 8);
             Activate(CMenu::SECTION_PLAYERS, 1);
             // Enter on the creation screen confirms the name: the cancel item is clicked.
             Key(CMenu::SECTION_CREATE, 2)->m_Action();
         },
         false},
        {"delete screen with no entry selected",
         [this] {
             Activate(CMenu::SECTION_MAIN, 8);
             g_pMenu->ClearSelection();
             Activate(CMenu::SECTION_PLAYERS, 2);
         },
         true},
        {"another profile deleted",
         [this] {
             // Cid is deleted and not Bob, because Bob's record at index 1 is compared byte for
             // byte afterwards and has to keep its place.
             Activate(CMenu::SECTION_MAIN, 8);
             SelectEntry(2);
             Activate(CMenu::SECTION_PLAYERS, 2);
             Activate(CMenu::SECTION_DELETE, 1);
         },
         false},
        {"players screen with another entry selected",
         [this] {
             Activate(CMenu::SECTION_MAIN, 8);
             SelectEntry(1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.continueItem ? ", continue item" : ", pause key"));
        WriteSettings({"Ann", "Bob", "Cid"}, 0);
        StartGame();
        SelectLevelPack0();
        StartLevel();
        ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
        // Copied before the pause, so that it holds Bob's record as it was before the route
        // touched the menus.
        const CProfile bob = g_GameApp.m_Profiles[1];
        Frame();
        PressPause();
        ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_PAUSED);

        c.route();
        if (c.continueItem) {
            ResumeFromPause();
        } else {
            PressPause();
        }
        ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
        ASSERT_EQ(g_GameApp.m_CurrentProfile, 0);
        EXPECT_STREQ(g_GameApp.m_Profiles[0].name.data(), "Ann");
        // The next level start saves the game into Ann's record, and only there.
        g_GameProgress.StartLevel();
        EXPECT_EQ(g_GameApp.m_Profiles[0].savedLevel, 2);
        EXPECT_EQ(g_GameApp.m_Profiles[0].currentLevel[0], 2);
        EXPECT_EQ(std::memcmp(&g_GameApp.m_Profiles[1], &bob, sizeof bob), 0)
            << "Bob's record is untouched";
        const CProfile unused{};
        // The first record past the last profile: index 3 while Ann, Bob and Cid all exist. A save
        // that went to a record being prepared for a new profile would show up here.
        const auto next = static_cast<std::size_t>(g_GameApp.m_LastProfile + 1);
        EXPECT_EQ(std::memcmp(&g_GameApp.m_Profiles[next], &unused, sizeof unused), 0)
            << "no unused record is written";
    }
}

}  // namespace
