// The side towers and their laser beams in the game: a lost ball arms the towers, they fire a
// pair of beams after it and the end of the second beam takes the ball away, so the game flow's
// ball-lost handler runs; the beams' settings from laser.ini, their flight and arrival, the
// removal of one expired beam per update, and the towers' block shooting.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/app_timer.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "platform/gfx/recording_device.h"
#include "support/device_support.h"
#include "unit/game/game_fixture.h"

namespace {

using testsupport::ScreenParams;

// Measures the whole offset, so one tolerance covers all three axes together.
float Distance(const math::Vec3& a, const math::Vec3& b) {
    const float x = a.x - b[0], y = a.y - b[1], z = a.z - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

// Builds on the game fixture with a recording device, so that beams can be fired and drawn without
// a real one. Tests either run whole frames or step the towers and beams alone, and they control
// beams through a laser.ini written just before firing.
class TowersAndBeams : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_GameApp.m_pDevice = &device;
        // The level has three blocks: one in each corner of the first row and one nearer the
        // middle. The block tests rely on that number and on the corners lying on different sides.
        // It has to be written before StartNewGame.
        WriteLevel(1, Level(10, 10, {{0, 0}, {9, 0}, {4, 3}}));
    }
    void TearDown() override {
        // The beams sit in a global that outlives the test, so they are dropped while the device
        // still exists. The pointer to the device is cleared because the device is a member and
        // dies with the fixture.
        g_LaserBeams.Clear();
        g_GameApp.m_pDevice = nullptr;
        GameFixture::TearDown();
    }

    // The laser.ini of the test, read again at every beam.
    void WriteLaserIni(const std::string& text) {
        folder.Write("data/laser.ini", text);
        // The cache has to go after the write. Otherwise a test that writes the file more than
        // once could be given the earlier text.
        os::ClearProfileCache();
    }

    // Compares the whole recorded call, so a count for slot 2 does not take in slot 22.
    int SoundsPlayed(int slot) const {
        int n = 0;
        for (const std::string& call : audio->Calls())
            if (call == "PlaySound " + std::to_string(slot)) ++n;
        return n;
    }

    // Beams are listed in firing order, so index 0 is the oldest one left. An index past the end
    // gives null, and a returned pointer is good until that beam is removed.
    static CLaserBeam* Beam(int index) {
        auto* node = g_LaserBeams.m_Beams.head;
        for (int i = 0; i < index && node != nullptr; ++i)
            node = node->next;
        return node != nullptr ? node->element : nullptr;
    }

    // One update step of the towers and the beams alone, with the clock advanced.
    void Step(float dt = FIXED_TIME_STEP) {
        // A beam's age is read from the clock, while its flight uses dt, so both have to move. The
        // towers go first, which lets a beam they fire start flying in the same step.
        clock.Advance(dt);
        g_Towers.Update(dt);
        g_LaserBeams.Update(dt);
    }

    gfx::RecordingDevice device{ScreenParams()};
};

// Follows one ball through four events and notes the frame of each: lost, fired at, taken away,
// replaced. The order of the frame numbers is the main result, and the checks inside the loop look
// at the state at each turn.
TEST_F(TowersAndBeams, ALostBallIsShotTakenAwayByTheSecondBeamAndTheNextBallIsServed) {
    StartNewGame();
    CBall* ball = FirstBall();
    ball->m_Stuck = 0;
    // It starts 8 units above the bottom line, heading straight down, so it is lost within a few
    // frames.
    ball->m_Position = {20.0f, -g_Field.m_HalfHeight + 8.0f, 0.0f};
    ball->m_Direction = {0.0f, -1.0f, 0.0f};
    ball->m_Speed = 100.0f;
    g_Machine.SetPosition(-40.0f, g_Machine.m_Position[1], 0.0f);  // out of the ball's way
    const int livesBefore = g_GameProgress.m_Lives;

    int lostAt = -1, firedAt = -1, removedAt = -1, servedAt = -1;
    math::Vec3 ballAtFiring{};
    // Ends as soon as the new ball is there. The limit of 600 frames turns a broken chain into a
    // failed assertion instead of an endless loop.
    for (int frame = 0; frame < 600 && servedAt < 0; ++frame) {
        Frame(FIXED_TIME_STEP);
        CBall* first = FirstBall();
        // A lost ball stays in the set with m_InPlay 0. The pointer is tested first because the
        // set is empty between the removal and the next serve.
        if (lostAt < 0 && first != nullptr && first->m_InPlay == 0) {
            lostAt = frame;
            EXPECT_EQ(g_Towers.m_Armed, 1) << "a lost ball arms the towers";
        }
        if (firedAt < 0 && g_LaserBeams.m_BeamCount > 0) {
            firedAt = frame;
            ASSERT_NE(first, nullptr);
            // A copy, since the ball is gone by the end of the test while the beams' end points
            // are compared with the place it had when they were fired.
            ballAtFiring = first->m_Position;
            EXPECT_EQ(g_LaserBeams.m_BeamCount, 2) << "both towers fire at once";
            EXPECT_EQ(g_Towers.m_Armed, 0);
            EXPECT_EQ(SoundsPlayed(22), 2);
            EXPECT_EQ(g_BallSet.m_BallCount, 1) << "the lost ball waits for the beams";
            // Each beam runs from a tower's muzzle, 16 units out along its aim, to the ball;
            // the tower that pointed first fires first.
            const CTowers::Geometry g = CTowers::CurrentGeometry();
            ASSERT_NE(Beam(1), nullptr);
            // Either tower may come to point at the ball first, so the order is read from the sign
            // of the first beam's start x, the right tower being on the positive side.
            const bool rightFirst = Beam(0)->m_StartPoint.x > 0.0f;
            const float xs[2] = {rightFirst ? g.rightX : g.leftX, rightFirst ? g.leftX : g.rightX};
            const math::Vec3& firstAim = rightFirst ? g_Towers.m_AimRight : g_Towers.m_AimLeft;
            EXPECT_LT(Distance(Beam(0)->m_StartPoint, CTowers::Muzzle(xs[0], g.y, firstAim)),
                      1e-3f);
            for (int i = 0; i < 2; ++i) {
                // The muzzle turns with the aim, but it stays 16 units from the pivot at depth
                // -22.5, whichever way the tower points.
                EXPECT_NEAR(Distance(Beam(i)->m_StartPoint, {xs[i], g.y, -22.5f}), 16.0f, 1e-3f)
                    << i;
                EXPECT_LT(Distance(Beam(i)->m_StartPoint + Beam(i)->m_Path, ballAtFiring), 1e-3f)
                    << i;
                // A null target marks a beam aimed at a ball rather than at a block, and this
                // decides what its end does.
                EXPECT_EQ(Beam(i)->m_pTarget, nullptr);
            }
        }
        if (removedAt < 0 && firedAt >= 0 && g_BallSet.m_BallCount == 0) {
            removedAt = frame;
            // Taking the ball away and losing the life are separate events: the life goes only
            // when the handler runs after the wait.
            EXPECT_EQ(g_GameProgress.m_Lives, livesBefore) << "the handler waits half a second";
        }
        if (removedAt >= 0 && g_BallSet.m_BallCount == 1) servedAt = frame;
    }
    ASSERT_GE(lostAt, 0);
    ASSERT_GT(firedAt, lostAt);
    ASSERT_GT(removedAt, firedAt);
    ASSERT_GT(servedAt, removedAt) << "the ball-lost handler ran";
    // The beams fly 500 units per second: the pair ends within a few tenths of a second.
    EXPECT_LE(removedAt - firedAt, 30);
    // The wait of the ball set: more than 0.5 seconds of steps.
    EXPECT_GE(servedAt - removedAt, 25);
    EXPECT_EQ(g_GameProgress.m_Lives, livesBefore - 1);
    EXPECT_EQ(FirstBall()->m_Stuck, 1) << "a new ball is served on the machine";
    EXPECT_EQ(FirstBall()->m_InPlay, 1);
}

// The target picks the section, [config] for a ball and [config_1] for a block. The colour set
// picks the keys' suffix, but only for a block. Speed and life are stored in tenths: speed=5000
// gives 500 units per second and time_live=20 gives 2 seconds.
TEST_F(TowersAndBeams, BeamSettingsComeFromLaserIniAtEveryBeam) {
    struct Case {
        const char* what;
        const char* file;
        bool target;
        int colourSet;
        LaserBeamSettings expected;
    };
    const char* full =
        "[config]\nnumber=7\nspeed=5000\ndistance=3\nstart_size=12\nend_size=4\n"
        "start_color=0x80112233\nend_color=0x40445566\ntime_live=20\n"
        "[config_1]\nnumber=9\nspeed=250\ndistance=2\nstart_size=8\nend_size=6\n"
        "start_color=0xFF000001\nend_color=0xFF000002\nstart_color_1=0xFF000011\n"
        "end_color_1=0xFF000012\nstart_color_2=0xFF000021\nend_color_2=0xFF000022\n"
        "time_live=15\n";
    // An expected value of {} stands for the struct's own defaults. In the last case start_color
    // is present but set 1 needs start_color_1, so the default is used and not the plain key.
    const Case cases[] = {
        {"no file: the defaults", "", false, 0, {}},
        {"no file, at a block", "", true, 2, {}},
        {"lost ball", full, false, 0, {7, 500.0f, 3.0f, 12.0f, 4.0f, 0x80112233, 0x40445566, 2.0f}},
        {"lost ball ignores the colour set",
         full,
         false,
         2,
         {7, 500.0f, 3.0f, 12.0f, 4.0f, 0x80112233, 0x40445566, 2.0f}},
        {"block, set 0", full, true, 0, {9, 25.0f, 2.0f, 8.0f, 6.0f, 0xFF000001, 0xFF000002, 1.5f}},
        {"block, set 1", full, true, 1, {9, 25.0f, 2.0f, 8.0f, 6.0f, 0xFF000011, 0xFF000012, 1.5f}},
        {"block, set 2", full, true, 2, {9, 25.0f, 2.0f, 8.0f, 6.0f, 0xFF000021, 0xFF000022, 1.5f}},
        {"block, set 1 without its keys", "[config_1]\nstart_color=0xFF000001\n", true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLaserIni(c.file);
        const LaserBeamSettings s = LaserBeamSettings::Read(c.target, c.colourSet);
        EXPECT_EQ(s.count, c.expected.count);
        EXPECT_FLOAT_EQ(s.speed, c.expected.speed);
        EXPECT_FLOAT_EQ(s.distance, c.expected.distance);
        EXPECT_FLOAT_EQ(s.startSize, c.expected.startSize);
        EXPECT_FLOAT_EQ(s.endSize, c.expected.endSize);
        EXPECT_EQ(s.startColour, c.expected.startColour);
        EXPECT_EQ(s.endColour, c.expected.endColour);
        EXPECT_FLOAT_EQ(s.timeLive, c.expected.timeLive);
    }

    // A beam takes the file as it is when it is fired.
    WriteLaserIni("[config]\nnumber=4\n");
    g_LaserBeams.Fire(&device, 0, 0, 0, 10, 0, 0, nullptr);
    WriteLaserIni("[config]\nnumber=6\n");
    g_LaserBeams.Fire(&device, 0, 0, 0, 10, 0, 0, nullptr);
    EXPECT_EQ(Beam(0)->m_Count, 4);
    EXPECT_EQ(Beam(1)->m_Count, 6);
}

// Each point takes t = i / number, so the last one stops short of the end values. With 4 points it
// has t = 0.75 and size 10 - 5 * 0.75 = 6.25, not 5.
TEST_F(TowersAndBeams, PointColoursAndSizesRunFromHeadToTail) {
    WriteLaserIni(
        "[config]\nnumber=4\nstart_size=10\nend_size=5\nstart_color=0xFFFFFF00\n"
        "end_color=0x00FF0080\n");
    ASSERT_TRUE(g_LaserBeams.Fire(&device, 1, 2, 3, 1, 2, 33, nullptr));
    const CLaserBeam& beam = *Beam(0);
    // t = i / 4: green 255 -> 0, blue 0 -> 128, alpha 255 -> 0, rounded to the nearest byte.
    const uint32_t colours[] = {0xFFFFFF00, 0xBFFFBF20, 0x80FF8040, 0x40FF4060};
    const float sizes[] = {10.0f, 8.75f, 7.5f, 6.25f};
    int i = 0;
    for (auto* node = beam.m_Particles.head; node != nullptr; node = node->next, ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, 4);
        EXPECT_EQ(node->element->colour, colours[i]);
        EXPECT_FLOAT_EQ(node->element->size, sizes[i]);
    }
    EXPECT_EQ(i, 4);
    EXPECT_EQ(beam.m_StartPoint, (math::Vec3{1, 2, 3}));
    // The path is the offset from start to end, 33 - 3 = 30 along z, and m_PathDir is the same
    // offset at length 1.
    EXPECT_EQ(beam.m_Path, (math::Vec3{0, 0, 30}));
    EXPECT_EQ(beam.m_PathDir, (math::Vec3{0, 0, 1}));
    EXPECT_FLOAT_EQ(beam.m_StartTime, static_cast<float>(AppTimer()));
}

// A point count of zero, below zero or far too large makes Fire return false. The list and its
// counter must both stay empty, and the player gets one message box for each failed shot.
TEST_F(TowersAndBeams, ABeamThatCannotBeMadeIsReportedAndNotAdded) {
    for (const char* file :
         {"[config]\nnumber=0\n", "[config]\nnumber=-3\n", "[config]\nnumber=100000\n"}) {
        SCOPED_TRACE(file);
        WriteLaserIni(file);
        // Emptied in each pass, so that the size of 1 below belongs to this file's shot alone.
        boxes.clear();
        EXPECT_FALSE(g_LaserBeams.Fire(&device, 0, 0, 0, 10, 0, 0, nullptr));
        EXPECT_EQ(g_LaserBeams.m_BeamCount, 0);
        EXPECT_EQ(g_LaserBeams.m_Beams.head, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Can't create explosion");
        EXPECT_EQ(boxes[0].caption, kGameTitle);
    }
}

// The beam ends when its tail, not its head, has arrived. Its life of 2 seconds is longer than the
// flight, so the end seen here is the arrival.
TEST_F(TowersAndBeams, TheHeadFliesTheTailFollowsAndTheArrivalRearmsTheTowers) {
    // 100 units per second, points 3 apart, a 30-unit path along x.
    WriteLaserIni("[config]\nnumber=5\nspeed=1000\ndistance=3\ntime_live=20\n");
    ASSERT_TRUE(g_LaserBeams.Fire(&device, 5, 0, 0, 35, 0, 0, nullptr));
    Step(0.1f);
    std::vector<float> xs;
    for (auto* node = Beam(0)->m_Particles.head; node != nullptr; node = node->next)
        xs.push_back(node->element->position.x);
    // The points trail the head; the one that would be behind the muzzle waits at it.
    const std::vector<float> expected = {10.0f, 7.0f, 4.0f, 1.0f, 0.0f};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;

    // Cleared by hand so that the 1 found after the loop can be put down to the beam's end.
    g_Towers.m_Armed = 0;
    int steps = 0;
    while (g_LaserBeams.m_BeamCount != 0 && steps < 100) {
        Step(0.02f);
        ++steps;
    }
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 0) << "the arrived beam goes in the same update";
    EXPECT_EQ(g_Towers.m_Armed, 1) << "the arrival re-arms the towers";
    // Sparks where the beam ended.
    ASSERT_EQ(g_Explosions.m_EffectCount, 1);
    const CExplosion& sparks = *g_Explosions.m_Effects.head->element;
    // The sparks use field coordinates, so their origin is the end point 35 and not the path
    // length of 30.
    EXPECT_EQ(sparks.m_Origin, (math::Vec3{35, 0, 0}));
    EXPECT_EQ(sparks.m_Colour, 0xFFFF4400u);
    EXPECT_EQ(sparks.m_Type, 1);
    EXPECT_EQ(sparks.m_Texture, 2);
    // The head needs 0.2 s more, the tail 12 units after it: about 0.32 s.
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 18);
}

// The end of a beam without a target takes the lost ball when the count before its removal is odd.
// Three beams that expire together show this for counts 3, 2 and 1, with one removal per update.
TEST_F(TowersAndBeams, AtMostOneExpiredBeamGoesPerUpdateAndThePairsSecondTakesTheBall) {
    StartNewGame();
    // Marks the ball as lost without letting it fall, so the end of a beam has a ball to take
    // away.
    FirstBall()->m_InPlay = 0;
    // Beams too slow to arrive: they end when their life runs out.
    WriteLaserIni("[config]\nspeed=1\ntime_live=10\n[config_1]\nspeed=1\ntime_live=10\n");
    CBlock* block = g_GameBlockField.m_Blocks.head->element;
    g_LaserBeams.Fire(&device, 0, 0, 0, 100, 0, 0, nullptr);
    g_LaserBeams.Fire(&device, 0, 0, 0, 100, 0, 0, block);
    g_LaserBeams.Fire(&device, 0, 0, 0, 100, 0, 0, nullptr);
    ASSERT_EQ(g_LaserBeams.m_BeamCount, 3);
    // The clock has not moved yet, so the beams are still of age 0 and an update must leave all
    // three.
    g_LaserBeams.Update(0.0f);
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 3) << "none expired yet";

    // time_live=10 is a life of 1 second, and the clock goes just past it. The updates that follow
    // pass dt 0, so the beams end through age and not through flight.
    clock.Advance(1.01);
    struct After {
        int beams;
        int balls;
    };
    // 3 (odd, no target): the ball goes; 2 (target): nothing; 1 (odd, no target): no ball left.
    const After after[] = {{2, 0}, {1, 0}, {0, 0}};
    for (const After& a : after) {
        g_LaserBeams.Update(0.0f);
        EXPECT_EQ(g_LaserBeams.m_BeamCount, a.beams);
        EXPECT_EQ(g_BallSet.m_BallCount, a.balls);
    }
    // One more update on an empty list, which must not count down again.
    g_LaserBeams.Update(0.0f);
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 0) << "never below 0";
}

// The pair is told apart by the count alone: the first beam goes at count 2 and leaves the ball,
// the second goes at count 1 and takes it.
TEST_F(TowersAndBeams, OnlyTheSecondBeamOfAPairRemovesTheLostBall) {
    StartNewGame();
    FirstBall()->m_InPlay = 0;
    WriteLaserIni("[config]\nspeed=1\ntime_live=10\n");
    g_LaserBeams.Fire(&device, 0, 0, 0, 100, 0, 0, nullptr);
    g_LaserBeams.Fire(&device, 0, 0, 0, 100, 0, 0, nullptr);
    clock.Advance(1.01);
    g_LaserBeams.Update(0.0f);
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 1);
    EXPECT_EQ(g_BallSet.m_BallCount, 1) << "an even count before the removal keeps the ball";
    g_LaserBeams.Update(0.0f);
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 0);
    EXPECT_EQ(g_BallSet.m_BallCount, 0);
}

// Each of the three cases uses up the head block, and the level has exactly three. A further case
// would need a larger level, or head would be null.
TEST_F(TowersAndBeams, ABeamAtABlockDestroysItDropsItsBonusAndReactivatesTheTowers) {
    StartNewGame();
    WriteLaserIni("[config_1]\nnumber=3\nspeed=5000\ndistance=1\ntime_live=20\n");
    struct Case {
        const char* what;
        bool destroyedBefore;
        float activeTime;
    };
    const Case cases[] = {
        {"hit while the towers' time lasts", false, 5.0f},
        {"hit after the towers' time", false, 0.0f},
        {"destroyed by something else first", true, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Bonuses.Clear();
        CBlock* block = g_GameBlockField.m_Blocks.head->element;
        // Three hits show that the beam destroys the block outright instead of taking one hit off
        // it.
        block->m_Hits = 3;
        block->m_Bonus = 5;
        // A copy, because the block is deleted before the bonus position is compared with it.
        const math::Vec3 at = block->m_Position;
        const int blocksBefore = BlockCount();
        g_Towers.m_ActiveTime = c.activeTime;
        g_Towers.m_Active = 0;
        ASSERT_TRUE(
            g_LaserBeams.Fire(&device, at[0] - 20.0f, at[1], at[2], at[0], at[1], at[2], block));
        // The block goes while the beam is on its way, so the beam's target pointer no longer
        // leads to a block in the field. Its arrival must find that out and leave blocks, bonuses
        // and explosions alone.
        if (c.destroyedBefore) {
            block->m_Hits = 0;
            g_GameBlockField.RemoveOneDestroyed();
            ASSERT_EQ(BlockCount(), blocksBefore - 1);
            // Removing the block in the usual way may drop its bonus, which must not be mistaken
            // for one dropped by the beam.
            g_Bonuses.Clear();
        }
        g_Explosions.Clear();
        const int explosionsBefore = g_Explosions.m_EffectCount;
        // The clock stands still here, so the beam can end only by arriving. At 500 units per
        // second the path of 20 takes two updates of 0.02 s, and the tail follows 2 units behind.
        for (int i = 0; i < 20 && g_LaserBeams.m_BeamCount != 0; ++i)
            g_LaserBeams.Update(0.02f);
        ASSERT_EQ(g_LaserBeams.m_BeamCount, 0);
        EXPECT_EQ(BlockCount(), blocksBefore - 1);
        // The towers are switched on again only if their time has not run out, and this holds even
        // when the block was already gone.
        EXPECT_EQ(g_Towers.m_Active, c.activeTime > 0.0f ? 1 : 0);
        EXPECT_EQ(g_Towers.m_Armed, 0) << "a beam at a block does not arm the towers";
        if (c.destroyedBefore) {
            EXPECT_EQ(g_Bonuses.m_Count, 0) << "nothing is dropped";
            EXPECT_EQ(explosionsBefore, g_Explosions.m_EffectCount) << "nothing explodes";
        } else {
            ASSERT_EQ(g_Explosions.m_EffectCount, explosionsBefore + 1);
            EXPECT_EQ(g_Explosions.m_Effects.head->element->m_Type, 0) << "the block's blast";
            ASSERT_EQ(g_Bonuses.m_Count, 1);
            EXPECT_EQ(g_Bonuses.m_List.head->element->m_Kind, 5);
            EXPECT_EQ(g_Bonuses.m_List.head->element->m_Position[0], at[0]);
        }
    }
}

// A tower picks a target, turns to it and fires, then both wait until that beam has ended.
// m_Active drops to 0 at the shot and returns to 1 at the arrival, which makes the towers shoot by
// turns.
TEST_F(TowersAndBeams, ActiveTowersShootTheNearestBlocksInTurn) {
    StartNewGame();
    // Both heads start at rest, so they have to turn before the first shot.
    g_Towers.m_AimRight = g_Towers.m_AimLeft = CTowers::kRestDirection;
    g_Towers.m_ActiveTime = 15.0f;
    g_Towers.m_Active = 1;
    const CTowers::Geometry g = CTowers::CurrentGeometry();
    // The block nearest to each tower's pivot.
    const auto nearest = [](const math::Vec3& pivot) {
        CBlock* best = nullptr;
        float bestD = 0.0f;
        for (auto* n = g_GameBlockField.m_Blocks.head; n != nullptr; n = n->next) {
            const math::Vec3& p = n->element->m_Position;
            const float d = (p[0] - pivot[0]) * (p[0] - pivot[0]) +
                            (p[1] - pivot[1]) * (p[1] - pivot[1]) +
                            (p[2] - pivot[2]) * (p[2] - pivot[2]);
            if (best == nullptr || d < bestD) best = n->element, bestD = d;
        }
        return best;
    };
    CBlock* rightTarget = nearest(CTowers::Pivot(g.rightX, g.y));
    CBlock* leftTarget = nearest(CTowers::Pivot(g.leftX, g.y));
    // Guards the set-up: with one common target the checks on the two towers would not tell them
    // apart.
    ASSERT_NE(rightTarget, leftTarget);

    Step();
    EXPECT_EQ(g_Towers.m_TargetRight, rightTarget);
    EXPECT_EQ(g_Towers.m_TargetLeft, leftTarget);
    int steps = 1;
    while (g_LaserBeams.m_BeamCount == 0 && steps < 500) {
        Step();
        ++steps;
    }
    ASSERT_EQ(g_LaserBeams.m_BeamCount, 1) << "one target beam per update";
    EXPECT_EQ(g_Towers.m_Active, 0) << "the towers wait for the beam";
    CLaserBeam* beam = Beam(0);
    // Which tower is ready first is left open, so either target is accepted.
    EXPECT_TRUE(beam->m_pTarget == rightTarget || beam->m_pTarget == leftTarget);
    const int blocksBefore = BlockCount();
    // The beam's arrival destroys the block and lets the towers shoot again.
    for (int i = 0; i < 100 && BlockCount() == blocksBefore; ++i)
        Step();
    EXPECT_EQ(BlockCount(), blocksBefore - 1);
    EXPECT_EQ(g_Towers.m_Active, 1);
    // Every block goes in the end; with none left the active time ends.
    for (int i = 0; i < 3000 && g_GameBlockField.m_Blocks.head != nullptr; ++i)
        Step();
    EXPECT_EQ(BlockCount(), 0);
    // The loop stops in the step that removes the last block. It takes another step for the towers
    // to find the field empty and end their time.
    Step();
    EXPECT_EQ(g_Towers.m_Active, 0);
    EXPECT_EQ(g_Towers.m_ActiveTime, 0.0f);
}

// The head already points at its target, so nothing but the missing hits holds back the shot. The
// tower lets go of the target and m_Active falls to 0, though time is left and other blocks still
// stand.
TEST_F(TowersAndBeams, ATargetWithNoHitsLeftIsNotShotAndTheTowersGoIdle) {
    StartNewGame();
    for (auto* n = g_GameBlockField.m_Blocks.head; n != nullptr; n = n->next)
        n->element->m_Hits = 1;
    CBlock* target = g_GameBlockField.m_Blocks.head->element;
    const CTowers::Geometry g = CTowers::CurrentGeometry();
    const math::Vec3 pivot = CTowers::Pivot(g.rightX, g.y);
    // The right head already points at its target, whose hits are gone by now.
    g_Towers.m_TargetRight = target;
    const math::Vec3 d = {target->m_Position[0] - pivot[0], target->m_Position[1] - pivot[1],
                          target->m_Position[2] - pivot[2]};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Divided by its length, since an aim is a direction of length 1.
    g_Towers.m_AimRight = {d[0] / len, d[1] / len, d[2] / len};
    // The block stays in the list with 0 hits, because Step updates only the towers and the beams
    // and does not remove blocks.
    target->m_Hits = 0;
    g_Towers.m_ActiveTime = 15.0f;
    g_Towers.m_Active = 1;
    Step();
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 0);
    EXPECT_EQ(g_Towers.m_TargetRight, nullptr);
    EXPECT_EQ(g_Towers.m_Active, 0);
    for (int i = 0; i < 100; ++i)
        Step();
    EXPECT_EQ(g_LaserBeams.m_BeamCount, 0) << "idle until a beam or the bonus activates them";
}

// The right head starts a quarter turn away and swings back over many steps. The left one has a
// zero aim, which gives no direction to turn from, so it takes the rest direction in a single
// step.
TEST_F(TowersAndBeams, IdleHeadsTurnBackToRestAndTheRadarSpins) {
    g_Towers.m_AimRight = {1.0f, 0.0f, 0.0f};
    g_Towers.m_AimLeft = {};  // as constructed
    Step();
    EXPECT_FLOAT_EQ(g_Towers.m_RadarAngle, 6.0f * FIXED_TIME_STEP);
    EXPECT_EQ(g_Towers.m_AimLeft, CTowers::kRestDirection);
    for (int i = 0; i < 200; ++i)
        Step();
    EXPECT_NEAR(g_Towers.m_AimRight[0], 0.0f, 0.01f);
    EXPECT_NEAR(g_Towers.m_AimRight[1], -1.0f, 1e-4f);
    // While the towers' time lasts the heads stay where they are.
    g_Towers.m_AimRight = {1.0f, 0.0f, 0.0f};
    // Time left is enough to hold the heads still; m_Active is not set here.
    g_Towers.m_ActiveTime = 1.0f;
    Step();
    EXPECT_EQ(g_Towers.m_AimRight, (math::Vec3{1.0f, 0.0f, 0.0f}));
}

// The recording keeps the device state with each draw, so d.state shows the states under which the
// points were drawn, while device.State() shows what is left after Render has returned.
TEST_F(TowersAndBeams, BeamsDrawTheirPointsUnderTheEffectStates) {
    WriteLaserIni("[config]\nnumber=3\nspeed=1000\ndistance=2\nstart_size=9\nend_size=3\n");
    ASSERT_TRUE(g_LaserBeams.Fire(&device, 4, 5, 6, 4, 5, 56, nullptr));
    g_LaserBeams.Update(0.1f);
    device.BeginScene();
    // Drops whatever was recorded before, so the single draw expected below belongs to the beam.
    device.ClearRecording();
    EXPECT_TRUE(g_LaserBeams.Render(&device));
    ASSERT_EQ(device.Draws().size(), 1u);
    const gfx::RecordedDraw& d = device.Draws()[0];
    EXPECT_EQ(d.type, gfx::PrimitiveType::PointList);
    EXPECT_EQ(d.primitiveCount, 3u);
    EXPECT_EQ(d.fvf, kPointFvf);
    // 20 bytes make up one point: three floats of position, one of size and a 32-bit colour.
    EXPECT_EQ(d.stride, 20u);
    using gfx::RenderState;
    EXPECT_FALSE(d.state.IsOn(RenderState::ZWriteEnable));
    EXPECT_TRUE(d.state.IsOn(RenderState::AlphaBlendEnable));
    EXPECT_EQ(d.state.Get(RenderState::SrcBlend), static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    // Adding to the picture instead of covering it makes overlapping points brighter, and with
    // depth writes off they do not hide one another.
    EXPECT_EQ(d.state.Get(RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::One));
    EXPECT_FALSE(d.state.IsOn(RenderState::Lighting));
    EXPECT_TRUE(d.state.IsOn(RenderState::PointSpriteEnable));
    EXPECT_TRUE(d.state.IsOn(RenderState::PointScaleEnable));
    EXPECT_FLOAT_EQ(d.state.GetFloat(RenderState::PointScaleC), 3.5f);
    EXPECT_EQ(d.state.Get(0, gfx::TextureStageState::ColorOp),
              static_cast<uint32_t>(gfx::TextureOp::Modulate));
    EXPECT_EQ(d.state.Get(1, gfx::TextureStageState::ColorOp),
              static_cast<uint32_t>(gfx::TextureOp::Disable));
    EXPECT_EQ(d.state.textures[0], g_Font.m_pParticleSprites[0].get());
    // The world: the start point in the turned scene.
    math::Matrix place;
    math::MatrixTranslation(&place, 4, 5, 6);
    // The product moves the beam to its start point first and then turns it with the scene. The
    // other order would turn the points but leave the start point unturned.
    EXPECT_EQ(d.state.Transform(gfx::TransformType::World), place * SceneRotation());
    // The vertices: position relative to the start, size, colour.
    ASSERT_EQ(d.vertices.size(), 3u * sizeof(PointVertex));
    // The recorder holds raw bytes, so the byte count is asserted before they are read as
    // vertices.
    const auto* v = reinterpret_cast<const PointVertex*>(d.vertices.data());
    // The head is at 100 * 0.1 = 10 with points 2 apart. The sizes use t = i / 3 between 9 and 3,
    // which gives 9, 7 and 5.
    const float z[] = {10.0f, 8.0f, 6.0f};
    const float sizes[] = {9.0f, 7.0f, 5.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i].z, z[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(v[i].size, sizes[i]) << i;
    }
    EXPECT_EQ(v[0].colour, 0xFFFFFF00u);
    // Afterwards the states are undone.
    EXPECT_FALSE(device.State().IsOn(RenderState::PointSpriteEnable));
    EXPECT_FALSE(device.State().IsOn(RenderState::AlphaBlendEnable));
    EXPECT_TRUE(device.State().IsOn(RenderState::ZWriteEnable));
    EXPECT_TRUE(device.State().IsOn(RenderState::Lighting));
    EXPECT_EQ(device.State().textures[0], nullptr);
}

}  // namespace
