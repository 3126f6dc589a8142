// One ball step: walls, the bottom, blocks, the machine and the timed modes.
#include <gtest/gtest.h>

#include <cmath>

#include "unit/field/play_fixture.h"

namespace {

// Adds nothing to PlayFixture but a suite name; Serve, Place, Sounds, BlockCount and InField come
// from the base.
class BallStep : public PlayFixture {};

struct WallCase {
    const char* name;
    math::Vec3 position;
    math::Vec3 direction;
    math::Vec3 expected;
};

// A ball of radius 2.8 touching a wall mirrors its direction on the wall, after stepping back
// clear of it; a horizontal ball is nudged up by 0.1 first so it never bounces forever.
TEST_F(BallStep, WallsMirrorTheDirectionAndNudgeAHorizontalBall) {
    // The nudge turns (1, 0, 0) into (1, 0.1, 0), whose length is sqrt(1.01). After normalising, y
    // is about 0.0995 and x about 0.995, and the wall then flips the sign of x.
    const float nudged = 0.1f / std::sqrt(1.01f);
    const WallCase cases[] = {
        {"right wall", {61, 0, 0}, {0.8f, 0.6f, 0}, {-0.8f, 0.6f, 0}},
        {"left wall", {-61, 0, 0}, {-0.8f, -0.6f, 0}, {0.8f, -0.6f, 0}},
        {"top wall", {0, 55, 0}, {0.6f, 0.8f, 0}, {0.6f, -0.8f, 0}},
        {"horizontal into the right wall",
         {61, 0, 0},
         {1, 0, 0},
         {-1 / std::sqrt(1.01f), nudged, 0}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBall* ball = Serve(c.position, c.direction);
        // Set after Serve and before the step, so the contact is judged with 2.8: at x 61 the ball
        // reaches x 63.8, well into the wall box that starts at x 60.
        ball->m_Radius = 2.8f;
        ball->Update(0.001f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ball->m_Direction[i], c.expected[i], 1e-4f);
        // Reading the sounds also empties the log, so a list of exactly one 2 means one bounce in
        // this case, with nothing carried over from the case before.
        EXPECT_EQ(Sounds(), std::vector<int>{2});
        // The box is centred at x 62 with half width 2, so a ball thrown back from the right wall
        // must have stepped back to about x 57.2 or less to be clear of it.
        EXPECT_FALSE(field::BallTouchesEdge(ball->Body(), {62, 0, 0, 2, 56}));
        EXPECT_EQ(ball->m_InPlay, 1);
        g_BallSet.RemoveAll();
    }
}

TEST_F(BallStep, BottomLosesTheBallUnlessTheShieldRuns) {
    for (const bool shield : {false, true}) {
        SCOPED_TRACE(shield ? "shield" : "no shield");
        // Any time left on the shield counts as running; the two passes differ only in this value.
        g_Machine.m_ShieldTime = shield ? 5.0f : 0.0f;
        // The pass without the shield runs first and leaves this at 1, so without the reset the
        // shield pass would read a stale value.
        g_Towers.m_Armed = 0;
        CBall* ball = Serve({30, -49, 0}, {0.6f, -0.8f, 0});
        ball->m_Radius = 2.8f;
        ball->Update(0.001f);
        if (shield) {
            EXPECT_EQ(ball->m_InPlay, 1);
            EXPECT_GT(ball->m_Direction[1], 0.0f) << "bounced up";
            EXPECT_EQ(g_Towers.m_Armed, 0);
        } else {
            // A lost ball is still there to be read after the step: it is flagged out of play, its
            // speed is set to 50 and its direction gets a negative z.
            EXPECT_EQ(ball->m_InPlay, 0);
            EXPECT_FLOAT_EQ(ball->m_Speed, 50.0f);
            EXPECT_EQ(g_Towers.m_Armed, 1);
            EXPECT_LT(ball->m_Direction[2], 0.0f) << "hops toward the camera";
            EXPECT_EQ(Sounds(), std::vector<int>{2});
        }
        g_BallSet.RemoveAll();
        Sounds();
    }
}

// Blocks of row 3: column 3 spans x -24..-12, column 4 spans -12..0, both y 30..36. A ball
// under their shared edge overlaps both; only the first in list order is hit.
TEST_F(BallStep, OnlyTheFirstListedBlockIsHit) {
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "column 3 listed first" : "column 4 listed first");
        // Placing order is list order. Swapping the two columns between the passes shows that the
        // place in the list decides, not the side the block lies on.
        CBlock* first = Place(0, leftFirst ? 3.0f : 4.0f, 3, 0);
        CBlock* second = Place(0, leftFirst ? 4.0f : 3.0f, 3, 0);
        // The centre lies on the shared edge x -12 and the top of the ball reaches y 31.8, which
        // is 1.8 inside both blocks. At speed 1 the step moves it by only 0.001.
        CBall* ball = Serve({-12, 29, 0}, {0, 1, 0}, 1.0f);
        ball->m_Radius = 2.8f;
        ball->Update(0.001f);
        EXPECT_FALSE(InField(first)) << "destroyed and removed";
        ASSERT_TRUE(InField(second));
        EXPECT_EQ(second->m_Hits, 1);
        EXPECT_LT(ball->m_Direction[1], 0.0f) << "bounced off the bottom face";
        g_GameBlockField.Clear();
        g_BallSet.RemoveAll();
    }
}

// A sign that differs from the served direction names the face that was hit: a changed x means
// left or right, a changed y means top or bottom. In the first case the ball reaches x -11.5 and y
// 30.5, 0.5 past both faces, and x flips because left is tried before bottom.
struct FaceCase {
    const char* name;
    math::Vec3 position;  // radius 2.5, block at cell (4, 3): x -12..0, y 30..36
    int expectedXSign;
    int expectedYSign;
};

TEST_F(BallStep, TheShallowestFaceWinsAndATieGoesToTheEarlierFace) {
    const FaceCase cases[] = {
        {"left and bottom 0.5 each: left", {-14, 28, 0}, -1, +1},
        {"left 0.5, bottom 1.0: left", {-14, 28.5f, 0}, -1, +1},
        {"left 1.0, bottom 0.5: bottom", {-13.5f, 28, 0}, +1, -1},
        {"right and top 0.5 each: right", {2, 38, 0}, +1, -1},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two hits let the block survive the bounce, so the count of 1 checked below proves that
        // it was struck exactly once.
        Place(0, 4, 3, 0, 2);
        // Speed 0 keeps the overlap depths exactly as the table gives them; any travel would upset
        // the ties.
        CBall* ball = Serve(c.position, {0.6f, 0.8f, 0}, 0.0f);
        // The ball above the block has to move down and left to be heading into it; for the last
        // case that is the reverse of the served direction.
        if (c.position[1] > 36) ball->m_Direction = {-0.6f, -0.8f, 0};
        ball->Update(0.001f);
        EXPECT_EQ(ball->m_Direction[0] > 0 ? 1 : -1, c.expectedXSign);
        EXPECT_EQ(ball->m_Direction[1] > 0 ? 1 : -1, c.expectedYSign);
        EXPECT_EQ(g_GameBlockField.m_Blocks.head->element->m_Hits, 1);
        EXPECT_EQ(Sounds(), std::vector<int>{3});
        g_GameBlockField.Clear();
        g_BallSet.RemoveAll();
    }
}

TEST_F(BallStep, ALargeBallPassesThroughARowDestroyingOneBlockAStep) {
    for (float column : {3.0f, 4.0f, 5.0f})
        Place(0, column, 3, 0);
    g_BallSet.SetMode(CBallSet::SET_LARGE);
    CBall* ball = Serve({-30, 33, 0}, {1, 0, 0});
    // Applies the same flags again now that a ball exists. The row can only be ploughed as
    // expected if the ball has its large radius before the first step.
    g_BallSet.SetMode(g_BallSet.m_ModeFlags);
    ASSERT_FLOAT_EQ(ball->m_Radius, 3.6f);
    int blocks = BlockCount();
    // 25 steps of 0.02 give half a second of flight, in which the ball must get from x -30 to the
    // third block at x 0..12.
    for (int step = 0; step < 25; ++step) {
        ball->Update(0.02f);
        EXPECT_GE(BlockCount(), blocks - 1) << "at most one block a step";
        blocks = BlockCount();
        // Compared exactly, since a large ball must not bounce or have its course altered by the
        // blocks it destroys.
        EXPECT_EQ(ball->m_Direction, (math::Vec3{1, 0, 0}));
    }
    EXPECT_EQ(BlockCount(), 0);
}

// The ball sits inside the centre block (4, 4, 0) and hits it through its bottom face; the
// blocks below, above, right, left and one layer nearer the camera go with it.
TEST_F(BallStep, AFireBallDestroysExactlyItsFiveNeighbours) {
    CBlock* centre = Place(0, 4, 4, 0);
    const math::Vec3 neighbours[] = {{4, 5, 0}, {4, 3, 0}, {4, 4, 1}, {5, 4, 0}, {3, 4, 0}};
    // The neighbours get 3 hits each, so their removal in a single step shows that the fire
    // destroys them outright instead of taking one hit.
    for (const math::Vec3& n : neighbours)
        Place(0, n[0], n[1], n[2], 3);
    CBlock* diagonal = Place(0, 5, 5, 0);
    CBlock* twoAway = Place(0, 6, 4, 0);
    CBlock* behindNeighbour = Place(0, 4, 4, 2);
    // Added to the flags already set, and before the step, because the blast is decided while the
    // hit is handled.
    g_BallSet.m_ModeFlags |= CBallSet::MODE_FIRE;
    CBall* ball = Serve(centre->m_Position, {0, 1, 0}, 0.0f);
    ball->Update(0.001f);
    EXPECT_FALSE(InField(centre));
    // Nine blocks were placed: the centre, its five neighbours and three others. Taking six leaves
    // the diagonal one, the one two columns away and the one two layers off.
    EXPECT_EQ(BlockCount(), 3);
    EXPECT_TRUE(InField(diagonal));
    EXPECT_TRUE(InField(twoAway));
    EXPECT_TRUE(InField(behindNeighbour));
}

TEST_F(BallStep, AHiddenStyle66BlockGainsAHitAndShows) {
    CBlock* block = Place(STYLE_EMITTER_2, 4, 3, 0);
    block->SetColour(0x00123456);
    CBall* ball = Serve({-6, 28, 0}, {0, 1, 0}, 0.0f);
    ball->Update(0.001f);
    EXPECT_EQ(block->m_Hits, 2);
    // Only the top byte changes, from 00 to 78, so the block becomes visible at 120/255, about
    // 0.47, and keeps its colour 123456.
    EXPECT_EQ(block->m_Colour, 0x78123456u);
    EXPECT_FLOAT_EQ(block->m_Material.Diffuse.a, 0x78 / 255.0f);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
}

// A landing at x 0 or 5 makes the machine dip, while one 10 units out swings the wing on that side
// and leaves the dip alone.
struct MachineCase {
    const char* name;
    float x;  // ball x; the machine is centred at x 0, half width 15
    int xSign;
    int swingRight, swingLeft, dip;
};

// The ball leaves along the line from 16 units below the machine's centre through the ball.
TEST_F(BallStep, TheMachineSteersTheBallByWhereItLands) {
    const MachineCase cases[] = {
        {"centre", 0, 0, 0, 0, -1},
        {"right of centre", 5, 1, 0, 0, -1},
        {"far right", 10, 1, -1, 0, 0},
        {"far left", -10, -1, 0, -1, 0},
    };
    // Carries the x part from one case to the next, so the cases at x 0, 5 and 10 must stay in
    // rising order for the comparison below.
    float previousDx = 0.0f;
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The machine outlives each case, so a swing or dip started by the previous landing has to
        // be cleared before the next.
        g_Machine.m_SwingLeftDirection = g_Machine.m_SwingRightDirection = 0;
        g_Machine.m_DipDirection = 0;
        const float top = g_Machine.m_Position[1] + g_Machine.m_Height;
        // The centre is 1.6 above the top face, less than the ball's radius of 2.5, so the ball
        // already overlaps the machine when the step begins.
        CBall* ball = Serve({c.x, top + 1.6f, 0}, {0, -1, 0});
        ball->Update(0.001f);
        const math::Vec3& d = ball->m_Direction;
        EXPECT_GT(d[1], 0.0f) << "leaves upward";
        EXPECT_EQ(d[0] > 1e-6f ? 1 : d[0] < -1e-6f ? -1 : 0, c.xSign);
        // 19 is the 16 units down to the aiming point plus about 3 from the machine's centre up to
        // the ball. At x 5 this gives 5/19.65, about 0.25, and at x 10 it gives 10/21.47, about
        // 0.47.
        const float expected = c.x / std::sqrt(c.x * c.x + 19.0f * 19.0f);
        EXPECT_NEAR(d[0], expected, 0.02f);
        if (c.x > 0) {
            EXPECT_GT(d[0], previousDx) << "flatter the farther out it lands";
        }
        previousDx = d[0];
        EXPECT_EQ(g_Machine.m_SwingRightDirection, c.swingRight);
        EXPECT_EQ(g_Machine.m_SwingLeftDirection, c.swingLeft);
        EXPECT_EQ(g_Machine.m_DipDirection, c.dip);
        EXPECT_EQ(ball->m_Stuck, 0);
        g_BallSet.RemoveAll();
    }
}

TEST_F(BallStep, TheMagnetCatchesTheBallWhichThenRidesTheMachine) {
    g_Machine.m_Magnet = 1;
    const float top = g_Machine.m_Position[1] + g_Machine.m_Height;
    CBall* ball = Serve({4, top + 1.6f, 0}, {0, -1, 0});
    ball->Update(0.001f);
    ASSERT_EQ(ball->m_Stuck, 1);
    const math::Vec3 caught = ball->m_Position;
    // The machine itself is not updated here, so the 3 stays and is added once in each of the two
    // steps, 6 in all.
    g_Machine.m_LastMoveX = 3.0f;
    ball->Update(0.02f);
    ball->Update(0.02f);
    EXPECT_FLOAT_EQ(ball->m_Position[0], caught[0] + 6.0f);
    EXPECT_FLOAT_EQ(ball->m_Position[1], caught[1]) << "a held ball does not fly";
    EXPECT_EQ(g_Machine.m_SwingRightDirection, 0) << "no wing swing with the magnet";
}

// The machine-sound clock grows by the step time of every ball update.
TEST_F(BallStep, TheMachineSoundsAtMostOncePerQuarterSecond) {
    const float top = g_Machine.m_Position[1] + g_Machine.m_Height;
    // Lands three balls in one update of the whole set and returns how often sound 1 was asked
    // for.
    const auto bounceThree = [&] {
        for (float x : {-8.0f, 0.0f, 8.0f})
            Serve({x, top + 1.6f, 0}, {0, -1, 0});
        g_BallSet.Update(0.001f);
        g_BallSet.RemoveAll();
        return Count(Sounds(), 1);
    };
    g_BallSet.m_MachineSoundClock = 0.3f;
    EXPECT_EQ(bounceThree(), 1) << "three balls in one step";
    // Each ball adds 0.001 to the clock, so three more balls cannot bring it near a quarter of a
    // second after the last sound.
    EXPECT_EQ(bounceThree(), 0) << "too soon";
    g_BallSet.m_MachineSoundClock = 0.25f;
    EXPECT_EQ(bounceThree(), 1) << "0.25 plus the step time has passed";
}

// Starting from count 0, successive turns go +, +, -, -, -, +, +, +, -, -, -, each 26.6 degrees.
TEST_F(BallStep, TheZigZagTurnsFollowTheirSequence) {
    CBall* ball = Serve({0, 0, 0}, {0, 1, 0});
    const int expected[] = {+1, +1, -1, -1, -1, +1, +1, +1, -1, -1, -1};
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // Must be a copy: the turn changes m_Direction in place, and the reference taken
        // afterwards sees the new value.
        const math::Vec3 before = ball->m_Direction;
        ball->ZigZagTurn();
        const math::Vec3& after = ball->m_Direction;
        // For unit vectors this is the sine of the turn, positive when counter-clockwise, so it
        // yields both the side and the angle.
        const float cross = before[0] * after[1] - before[1] * after[0];
        EXPECT_EQ(cross > 0 ? 1 : -1, expected[i]);
        EXPECT_NEAR(std::asin(std::fabs(cross)), std::atan(0.5f), 1e-4f);
    }

    // A wall bounce in zig-zag mode turns the ball too.
    g_BallSet.m_ZigZagTimer = 5.0f;
    CBall* bouncing = Serve({61, 0, 0}, {0.8f, 0.6f, 0});
    bouncing->Update(0.001f);
    EXPECT_EQ(bouncing->m_ZigZagCount, 1);
}

TEST_F(BallStep, AHeldBallDestroysTouchingDropBlocksAndDoesNotFly) {
    CBlock* drop = Place(STYLE_DROPPER, 4, 3, 0);
    drop->m_Bonus = 7;
    // Served as held. At speed 100 a free ball would climb 2 units in this step, so an unchanged y
    // of 28 proves that it did not fly.
    CBall* ball = Serve({-6, 28, 0}, {0, 1, 0}, 100.0f, true);
    ball->Update(0.02f);
    EXPECT_FALSE(InField(drop));
    EXPECT_EQ(g_Bonuses.m_Count, 1);
    EXPECT_FLOAT_EQ(ball->m_Position[1], 28.0f);
}

TEST_F(BallStep, ABallHittingAMixerTakesItsCourseAndKnocksItOut) {
    g_Mixers.Spawn(0, 1, 1, 0, 10, 0, 0, false);
    CBall* ball = Serve({4, 0, 0}, {0.6f, 0.8f, 0});
    ball->Update(0.001f);
    EXPECT_EQ(g_Mixers.m_Count, 0);
    // 0.7071 is the x part of the course (1, 1, 0) once normalised; the ball came in with 0.6.
    EXPECT_NEAR(ball->m_Direction[0], std::sqrt(0.5f), 1e-5f) << "same way: the mixer's course";
    EXPECT_EQ(Count(Sounds(), 1), 1);
}

TEST_F(BallStep, AnExhaustedBackOffBelowTheFieldLosesTheBall) {
    // A ball that cannot move (speed 0) never backs off the machine; below the field it is out.
    g_Machine.SetPosition(0, -62, 0);
    CBall* ball = Serve({0, -62.5f, 0}, {0, -1, 0}, 0.0f);
    // The rectangle is the machine's own box, and the ball's centre lies inside it. With no speed
    // each step back has length zero, so the method has to give up rather than wait for the ball
    // to come clear.
    ball->BackOffUntilClear(field::Rect{0, -62, 0, 15, 1.4f});
    EXPECT_EQ(ball->m_InPlay, 0);
    EXPECT_EQ(g_Towers.m_Armed, 1);
}

// Normalising a zero vector would divide by zero, and the resulting NaN would spread to the
// position, so both Reflect and Update are run on one.
TEST_F(BallStep, AZeroDirectionStaysFinite) {
    CBall* ball = Serve({0, 0, 0}, {0, 0, 0});
    ball->Reflect({-1, 0, 0});
    ball->Update(0.02f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(ball->m_Direction[i]));
}

}  // namespace
