/*
 * Gives each test a complete set of the global game objects, built in SetUp and destroyed in
 * reverse order in TearDown. Tests put blocks and balls into the globals through Place and Serve,
 * step the game code themselves, then ask BlockCount, InField and Sounds what happened. The clock,
 * the message box sink and the audio backend are replaced by controllable ones, so no scenario
 * depends on real time, a dialog or a sound device.
 */
#pragma once
// A small playing field for the ball and block rules: a 10 x 10 level layout (W 62, H 56), the
// machine at its start position, every collaborator the rules call constructed fresh, the audio
// on a recording backend, a virtual clock, and the grid invariant checked after every scenario.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "framework/audio.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/window/window.h"
#include "unit/field/grid_invariant.h"

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        clock.SetSeconds(10.0);
        // Message boxes are swallowed, since a real one would stop the test run until somebody
        // closed it.
        previousSink = os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
        g_GameAppObject.Construct();  // the level's end reads the pack folders
        g_MessagesObject.Construct();
        g_FieldObject.Construct();
        // The layout must come before the machine is positioned, which reads the half height, and
        // before Place, which asks the field for cell centres.
        g_Field.LayoutFromSize(10, 10);
        g_GameBlockFieldObject.Construct();
        g_MachineObject.Construct();
        g_Machine.SetPosition(0.0f, g_Machine.m_Height - g_Field.m_HalfHeight + 12.5f, 0.0f);
        g_GameProgressObject.Construct();
        g_GameProgress.m_BonusCountdown = 1000;
        g_TowersObject.Construct();
        g_BonusesObject.Construct();
        g_MixersObject.Construct();
        g_ExplosionsObject.Construct();
        g_DebrisObject.Construct();
        g_BallSetObject.Construct();
        g_BallSet.m_CurrentSpeed = 100.0f;
        // A static belongs to the class and not to the object, so it is set by hand; the tests
        // that compare spawn directions or the cycle count rely on starting from 0.
        CBlockField::s_SpawnDirectionCycle = 0;
        g_AudioObject.Construct();
        g_Audio.SetBackend(audio);
        window.CreateHeadless(640, 480);
        g_Audio.Init(window);
        // Drops whatever the set-up itself sent to the backend, so the first Sounds() of a test
        // holds only its own sounds.
        audio->ClearCalls();
    }

    void TearDown() override {
        // Must run before the block field is destroyed. As an EXPECT it lets the clean-up below go
        // on after a failure.
        EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
        g_AudioObject.Destroy();
        g_BallSetObject.Destroy();
        g_DebrisObject.Destroy();
        g_ExplosionsObject.Destroy();
        g_MixersObject.Destroy();
        g_BonusesObject.Destroy();
        g_TowersObject.Destroy();
        g_GameProgressObject.Destroy();
        g_MachineObject.Destroy();
        g_GameBlockFieldObject.Destroy();
        g_FieldObject.Destroy();
        g_MessagesObject.Destroy();
        g_GameAppObject.Destroy();
        // The sink and clock go back last. The clock is a member of this fixture, so leaving it
        // installed would leave the global source pointing at a dead object.
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
    }

    // A block of a style at a cell, placed, counted in the grid and filed for the balls as the
    // level reader does.
    static CBlock* Place(int style, float column, float row, float layer, int hits = 1) {
        CBlock* b = g_GameBlockField.AddBlock(0, 0, 0);
        b->m_Style = style;
        b->m_Hits = hits;
        GetBlockStyleTransform(b);
        b->m_HalfSize = BlockStyleHalfSize(style);
        b->m_Cell = {column, row, layer};
        b->m_Position = g_Field.CellCentre(column, row, layer);
        g_GameBlockField.OccupyBlockCells(*b);
        g_GameBlockField.RefileBlock(*b);
        return b;
    }

    // AddBall returns nothing here, so the new ball is found by walking to the end of the list.
    // The speed is set afterwards on that ball alone; with speed 0 a test can check a hit from the
    // starting position.
    static CBall* Serve(math::Vec3 position, math::Vec3 direction, float speed = 100.0f,
                        bool stuck = false) {
        g_BallSet.AddBall(direction[0], direction[1], direction[2], position[0], position[1],
                          position[2], stuck);
        CBall* ball = g_BallSet.m_Balls.head->element;
        for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next)
            ball = node->element;
        ball->m_Speed = speed;
        return ball;
    }

    static int BlockCount() {
        int n = 0;
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }

    // Compares addresses and never reads through the pointer, so it can be asked about a block
    // that has already been destroyed.
    static bool InField(const CBlock* block) {
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
            if (node->element == block) return true;
        return false;
    }

    // The sounds played since the last call, in order.
    std::vector<int> Sounds() {
        std::vector<int> played;
        for (const std::string& call : audio->Calls())
            if (call.rfind("PlaySound ", 0) == 0) played.push_back(std::stoi(call.substr(10)));
        audio->ClearCalls();
        return played;
    }

    static int Count(const std::vector<int>& sounds, int index) {
        int n = 0;
        for (int s : sounds)
            n += s == index ? 1 : 0;
        return n;
    }

    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
    platform::Window window;
    // Shared with g_Audio, so the test can still read the recorded calls after handing the backend
    // over.
    std::shared_ptr<platform::RecordingAudioBackend> audio =
        std::make_shared<platform::RecordingAudioBackend>();
};
