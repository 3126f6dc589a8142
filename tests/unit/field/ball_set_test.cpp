// The ball set: settings, speeds, modes, splits, removal and the wait after the last ball.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/os/ini_file.h"
#include "unit/field/play_fixture.h"

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class BallSetTest : public PlayFixture {};

TEST_F(BallSetTest, ReadsTenthsFromBallsIniAndDefaultsWithoutIt) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("zl_balls_" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    fs::current_path(dir);
    // Profile values are cached, so the cache is emptied whenever the directory or the file
    // changes; otherwise the next Construct could see old values.
    os::ClearProfileCache();
    g_BallSetObject.Construct();
    EXPECT_FLOAT_EQ(g_BallSet.m_StartSpeed, 10.0f);
    EXPECT_FLOAT_EQ(g_BallSet.m_MaxSpeed, 200.0f);
    EXPECT_FLOAT_EQ(g_BallSet.m_Radius2, 3.6f);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. 750 then gives 75.0, and 30 gives 3.0.
    std::ofstream(dir / "data" / "balls.ini") << "[ball]\nstart_speed=750\nradius_1=30\n";
    os::ClearProfileCache();
    g_BallSetObject.Construct();
    EXPECT_FLOAT_EQ(g_BallSet.m_StartSpeed, 75.0f);
    EXPECT_FLOAT_EQ(g_BallSet.m_Radius1, 3.0f);
    // The file has no minimum speed, so this setting keeps its default although the others were
    // read.
    EXPECT_FLOAT_EQ(g_BallSet.m_MinSpeed, 30.0f);
    // The working directory is restored before the temporary one is deleted, and the cache is
    // emptied so later tests do not inherit these settings.
    fs::current_path(previous);
    fs::remove_all(dir);
    os::ClearProfileCache();
}

TEST_F(BallSetTest, SpeedChangesKeepToTheLimitsAndSkipLostBalls) {
    CBall* flying = Serve({0, 0, 0}, {0, 1, 0});
    CBall* lost = Serve({0, 0, 0}, {0, 1, 0});
    lost->m_InPlay = 0;
    lost->m_Speed = 50.0f;
    // Starting 10 below the maximum and, further down, 10 above the minimum makes one change land
    // on each limit.
    g_BallSet.m_CurrentSpeed = 190.0f;
    g_BallSet.ChangeSpeed(true);
    EXPECT_FLOAT_EQ(g_BallSet.m_CurrentSpeed, 200.0f);
    EXPECT_FLOAT_EQ(flying->m_Speed, 200.0f);
    EXPECT_FLOAT_EQ(lost->m_Speed, 50.0f);
    g_BallSet.m_CurrentSpeed = 40.0f;
    g_BallSet.ChangeSpeed(false);
    EXPECT_FLOAT_EQ(g_BallSet.m_CurrentSpeed, 30.0f);
}

TEST_F(BallSetTest, ServingAStuckBallAnnouncesIt) {
    Serve({0, 0, 0}, {0, 2, 0}, 100.0f, true);
    const CBall& ball = *g_BallSet.m_Balls.head->element;
    // The direction passed in has length 2 and is stored with length 1.
    EXPECT_EQ(ball.m_Direction, (math::Vec3{0, 1, 0}));
    EXPECT_EQ(ball.m_Fresh, 1);
    EXPECT_EQ(Sounds(), std::vector<int>{26});
}

TEST_F(BallSetTest, SplitsAddBallsAtTheirAnglesUpToTheCap) {
    Serve({0, 0, 0}, {0, 1, 0});
    g_BallSet.SplitFirstBall();
    ASSERT_EQ(g_BallSet.m_BallCount, 3);
    // Starts after the head, which is the original ball. The angle is measured from straight up,
    // so both new balls give the same value whichever side they fly to.
    for (auto* node = g_BallSet.m_Balls.head->next; node != nullptr; node = node->next) {
        const float angle = std::acos(node->element->m_Direction[1]) * 180.0f / 3.14159265f;
        EXPECT_NEAR(angle, 116.57f, 0.01f);
    }
    // Each ball in play adds one: 3 become 6. With one of the 6 lost, only 5 split, which makes
    // 11.
    g_BallSet.SplitAllBalls();
    EXPECT_EQ(g_BallSet.m_BallCount, 6);
    CBall* lost = g_BallSet.m_Balls.head->element;
    lost->m_InPlay = 0;
    g_BallSet.SplitAllBalls();
    EXPECT_EQ(g_BallSet.m_BallCount, 11) << "a lost ball does not split";
    for (int i = 0; i < 6; ++i)
        g_BallSet.SplitAllBalls();
    EXPECT_EQ(g_BallSet.m_BallCount, CBallSet::kMaxBalls);
    int listed = 0;
    // Counts the nodes themselves, so that the stored count and the list cannot drift apart at the
    // cap.
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next)
        ++listed;
    EXPECT_EQ(listed, CBallSet::kMaxBalls);
}

TEST_F(BallSetTest, LargeModeLiftsAndReleasesAFreshHeldBall) {
    // A ball served stuck is also fresh, the state in which large mode lets it go.
    CBall* ball = Serve({0, 10, 0}, {0, 1, 0}, 100.0f, true);
    ball->m_Radius = g_BallSet.m_Radius1;
    g_BallSet.SetMode(CBallSet::SET_LARGE);
    EXPECT_TRUE(g_BallSet.HasMode(CBallSet::MODE_LARGE));
    EXPECT_FLOAT_EQ(ball->m_Radius, 3.6f);
    // The lift is 0.75, not the 0.8 by which the radius grows from 2.8 to 3.6.
    EXPECT_FLOAT_EQ(ball->m_Position[1], 10.75f);
    EXPECT_EQ(ball->m_Stuck, 0);
    EXPECT_EQ(ball->m_Trail.m_Kind, 1);
    g_BallSet.SetMode(CBallSet::SET_FIRE);
    EXPECT_EQ(ball->m_Trail.m_Kind, 3);
    // Size and fire are switched off separately; only after both are the flags back to normal.
    g_BallSet.SetMode(CBallSet::SET_NORMAL_SIZE);
    g_BallSet.SetMode(CBallSet::SET_FIRE_OFF);
    EXPECT_EQ(g_BallSet.m_ModeFlags, CBallSet::MODE_NORMAL);
    EXPECT_FLOAT_EQ(ball->m_Radius, 2.8f);
}

TEST_F(BallSetTest, RemovesTheFirstLostBallOnly) {
    Serve({0, 0, 0}, {0, 1, 0});
    // With no lost ball in the list, the call changes nothing.
    g_BallSet.RemoveLostBall();
    EXPECT_EQ(g_BallSet.m_BallCount, 1);
    CBall* lost = Serve({5, 0, 0}, {0, 1, 0});
    lost->m_InPlay = 0;
    g_BallSet.RemoveLostBall();
    EXPECT_EQ(g_BallSet.m_BallCount, 1);
    EXPECT_EQ(g_BallSet.m_Balls.head->element->m_InPlay, 1);
}

// With no balls left the handler is called once the time source has moved on 0.5 s; the wait
// then starts again, and it starts afresh whenever balls are back.
TEST_F(BallSetTest, TheBallLostHandlerWaitsHalfASecond) {
    g_BallSet.Update(0.02f);
    // The wait is measured on the clock, which stands at 10.0, not by the step passed to Update. A
    // start of 0.0 means that no wait is running: at 10.4 it still runs, at 10.6 it is over.
    EXPECT_EQ(g_BallSet.m_LostWaitStart, 10.0);
    clock.Advance(0.4);
    g_BallSet.Update(0.02f);
    EXPECT_EQ(g_BallSet.m_LostWaitStart, 10.0);
    clock.Advance(0.2);
    g_BallSet.Update(0.02f);
    EXPECT_EQ(g_BallSet.m_LostWaitStart, 0.0) << "handed over";

    // Begins a second wait, so that the served ball has one to cancel.
    g_BallSet.Update(0.02f);
    Serve({0, 0, 0}, {0, 1, 0});
    g_BallSet.Update(0.02f);
    EXPECT_EQ(g_BallSet.m_LostWaitStart, 0.0) << "balls in play again";

    g_BallSet.RemoveAll();
    // A running level-end countdown keeps the wait from starting even though no balls are left.
    g_GameProgress.m_LevelEndCountdown = 2.0f;
    g_BallSet.Update(0.02f);
    EXPECT_EQ(g_BallSet.m_LostWaitStart, 0.0) << "no wait while the level ends";
}

TEST_F(BallSetTest, TheCurveOffsetSwingsBetweenItsBounds) {
    for (int i = 0; i < 100; ++i) {
        g_BallSet.Update(0.1f);
        EXPECT_LE(std::fabs(g_BallSet.m_CurveOffset), 0.08f);
    }
    // One step would carry the offset from 0.07 to 0.17; it is held at 0.08 and the speed changes
    // sign, so the next step leads back inside.
    g_BallSet.m_CurveOffset = 0.07f;
    g_BallSet.m_CurveOffsetSpeed = 1.0f;
    g_BallSet.Update(0.1f);
    EXPECT_FLOAT_EQ(g_BallSet.m_CurveOffset, 0.08f);
    EXPECT_EQ(g_BallSet.m_CurveOffsetSpeed, -1.0f);
}

}  // namespace
