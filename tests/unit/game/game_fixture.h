#pragma once
// The game in play over the real objects: the application record with one profile, the input on
// a scripted source, the field, the block field, the level files, the machine, the ball set,
// the game progress and every collaborator they call, constructed fresh in a scratch game
// folder with a virtual clock and the audio on a recording backend. Level packs are written by
// the test through the level writer.
//
// Frame() runs one frame as the per-frame driver does while a level is played: the input poll,
// the mouse movement handed to the machine, the update in fixed steps in the driver's order (for
// the components that exist), the shown score, the block rules of the drawing pass and the wait
// for a key after a game over.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "field/level_record.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "framework/input.h"
#include "game/fixed_time_step.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/laser_beams.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"
#include "menus/menu.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/input/scripted_input_source.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/window/window.h"
#include "unit/scratch_folder.h"

class GameFixture : public ::testing::Test {
protected:
    static constexpr const char* kPlayerName = "Tester";

    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        clock.SetSeconds(10.0);
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { boxes.push_back(call); });
        WriteDataFiles();

        g_EditorObject.Construct();
        g_GameFilesObject.Construct();
        g_FieldObject.Construct();
        g_InputObject.Construct();
        g_TowersObject.Construct();
        g_AudioObject.Construct();
        g_MachineObject.Construct();
        g_BallSetObject.Construct();
        g_LaserBeamsObject.Construct();
        g_GameBlockFieldObject.Construct();
        g_EditorBlockFieldObject.Construct();
        g_MixersObject.Construct();
        g_BonusesObject.Construct();
        g_DebrisObject.Construct();
        g_ExplosionsObject.Construct();
        g_MessagesObject.Construct();
        g_GameAppObject.Construct();
        g_GameProgressObject.Construct();
        g_FontObject.Construct();
        g_pMenu = &menu;

        window.CreateHeadless(1024, 768);
        g_Audio.SetBackend(audio);
        g_Audio.Init(window);
        g_Input.SetSource(input);
        ASSERT_EQ(g_Input.Create(window), 0);

        g_GameApp.m_SettingsFolder = (folder.Root() / "settings").string() + "/";
        folder.MakeFolder("settings");
        g_GameApp.ReadLevelPackSettings();
        g_GameProgress.ReadTextTables(true);
        menu.BuildMenus();
        CProfile& profile = g_GameApp.m_Profiles[0];
        profile.ResetProgress();
        std::strncpy(profile.name.data(), kPlayerName, profile.name.size() - 1);
        g_GameApp.m_CurrentProfile = 0;
        g_GameApp.m_LastProfile = 0;
        g_GameApp.m_GameState = GAME_STATE_MENU;
        g_GameApp.m_bWindowed = true;
        boxes.clear();  // the audio's start-up notes on the missing music
    }

    void TearDown() override {
        g_pMenu = nullptr;
        g_FontObject.Destroy();
        g_GameProgressObject.Destroy();
        g_GameAppObject.Destroy();
        g_MessagesObject.Destroy();
        g_ExplosionsObject.Destroy();
        g_DebrisObject.Destroy();
        g_BonusesObject.Destroy();
        g_MixersObject.Destroy();
        g_EditorBlockFieldObject.Destroy();
        g_GameBlockFieldObject.Destroy();
        g_LaserBeamsObject.Destroy();
        g_BallSetObject.Destroy();
        g_MachineObject.Destroy();
        g_AudioObject.Destroy();
        g_TowersObject.Destroy();
        g_InputObject.Destroy();
        g_FieldObject.Destroy();
        g_GameFilesObject.Destroy();
        g_EditorObject.Destroy();
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
    }

    // The settings files the objects read at construction and start-up.
    void WriteDataFiles() {
        folder.Write("data/levels.ini",
                     "[general]\nmain_levels_directory=levels\\\ndelay_after_level=" +
                         std::to_string(delayAfterLevel) + "\n");
        // A ball fast enough to play: 100 units per second.
        folder.Write("data/balls.ini", "[ball]\nstart_speed=1000\nmin_speed=300\n");
        // Beams that reach a lost ball well within their life, as the game's own file has them.
        folder.Write("data/laser.ini",
                     "[config]\nnumber=20\nspeed=5000\ndistance=3\ntime_live=20\n"
                     "[config_1]\nnumber=20\nspeed=5000\ndistance=3\ntime_live=20\n");
        folder.Write("data/text.ini",
                     "[panel]\nitem_1=\"Level: \"\nitem_2=\"Lives: \"\nitem_3=\"Score: \"\n"
                     "[high_scores]\nitem_1=Nobody\n");
        std::ifstream menuFile(std::string(ZL_SOURCE_DIR) + "/assets/data/menu.ini",
                               std::ios::binary);
        folder.Write("data/menu.ini", std::string(std::istreambuf_iterator<char>(menuFile), {}));
    }

    // The screen the menu shows is the screen of that key of that menu-file section.
    bool ShowsScreen(CMenu::Section section, int key) const {
        return menu.IsScreenOf(section, key);
    }
    bool ContinueVisible() const { return menu.FindByKey(CMenu::SECTION_MAIN, 6)->m_Visible != 0; }

    // A level of `columns` x `rows` cells with one plain block at each given (column, row).
    static LevelRecord Level(uint32_t columns, uint32_t rows,
                             const std::vector<std::pair<uint32_t, uint32_t>>& cells) {
        LevelRecord r;
        r.columns = columns;
        r.rows = rows;
        r.layers = 1;
        for (const auto& [c, row] : cells)
            r.blocks.push_back({c, row, 0, 0, 0, 0xFFFFFFFF, 0, 10});
        return r;
    }
    void WriteLevel(int number, const LevelRecord& record, const std::string& pack = "levels") {
        folder.WriteBytes(pack + "/level_" + std::to_string(number) + ".bbl", ::WriteLevel(record));
    }

    static int BlockCount() {
        int n = 0;
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }
    static CBall* FirstBall() {
        return g_BallSet.m_Balls.head != nullptr ? g_BallSet.m_Balls.head->element : nullptr;
    }
    // The messages added since the level start, as "type/index".
    static std::vector<std::string> MessageKeys() {
        std::vector<std::string> keys;
        for (auto* node = g_Messages.m_Messages.head; node != nullptr; node = node->next)
            keys.push_back(std::to_string(node->element->type) + "/" +
                           std::to_string(node->element->index));
        return keys;
    }

    // The scripted input holds exactly these keys and mouse buttons until the next poll.
    void HoldKeysAndButtons(const std::vector<int>& keys, const std::vector<int>& buttons) {
        input->ReleaseAllKeys();
        for (int key : keys)
            input->SetKey(key, true);
        for (int b = 0; b < kMouseButtonCount; ++b)
            input->SetButton(b, false);
        for (int b : buttons)
            input->SetButton(b, true);
    }

    // One frame of `frameTime` seconds with the given keys and buttons held.
    void Frame(float frameTime, const std::vector<int>& keys = {},
               const std::vector<int>& buttons = {}, int mouseX = 0) {
        clock.Advance(frameTime);
        HoldKeysAndButtons(keys, buttons);
        if (mouseX != 0) input->MoveMouse(mouseX, 0);
        g_Input.PollKeyboard();
        g_Input.PollMouse();

        if (g_GameApp.m_GameState == GAME_STATE_PLAYING) {
            g_Machine.TakeMouseMovement(g_Input.m_MouseState.lX);
            float left = frameTime;
            for (;;) {
                const float step = left > FIXED_TIME_STEP ? FIXED_TIME_STEP : left;
                g_GameApp.m_FrameTime = step;
                g_GameBlockField.Update(step);
                g_Machine.Update(step);
                g_GameProgress.Update(step, g_GameProgress.m_IntroFlight);
                g_BallSet.Update(step);
                g_Explosions.Update(step);
                g_Towers.Update(step);
                g_LaserBeams.Update(step);
                g_Messages.Update(step);
                g_Machine.UpdateBreakApart(step);
                if (left > FIXED_TIME_STEP)
                    left -= FIXED_TIME_STEP;
                else
                    break;
            }
            g_GameApp.m_FrameTime = frameTime;
            g_GameProgress.UpdateShownScore(frameTime);
            g_GameBlockField.RunFrameRules(CBlockField::FramePhase::BeforeDrawing, frameTime);
            g_GameBlockField.RunFrameRules(CBlockField::FramePhase::AfterDrawing, frameTime);
        }
        g_GameProgress.WaitForGameOverKey();
    }

    // Starts a new game at level 1 of pack 1 from the menu and ends the intro flight.
    void StartNewGame() {
        g_GameApp.m_GameState = GAME_STATE_MENU;
        g_GameProgress.m_Level = 1;
        g_GameProgress.StartLevel();
        ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
        // The intro flight swings the camera in, then serves the ball.
        for (int i = 0; i < 1000 && g_GameProgress.m_IntroFlight != 0; ++i)
            Frame(FIXED_TIME_STEP);
        ASSERT_EQ(g_GameProgress.m_IntroFlight, 0);
        ASSERT_EQ(g_BallSet.m_BallCount, 1);
    }

    int delayAfterLevel = 150;
    ScratchFolder folder;
    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
    std::vector<os::MessageBoxCall> boxes;
    platform::Window window;
    CMenu menu;
    std::shared_ptr<platform::RecordingAudioBackend> audio =
        std::make_shared<platform::RecordingAudioBackend>();
    std::shared_ptr<platform::ScriptedInputSource> input =
        std::make_shared<platform::ScriptedInputSource>();
};
