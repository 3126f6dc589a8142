// The machine: its settings, the movement under keys and mouse with the tilt and the wall clamp,
// the width levels, the shield and magnet timers and the release of stuck balls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/game/game_fixture.h"

namespace {

// Drives the global g_Machine through polled input and timed steps and checks the state it ends
// in. Poll sets the keys, buttons and mouse, reads them through g_Input and hands the mouse
// movement over; Update then moves, clamps and tilts the machine, animates its width and runs its
// timers down. The machine keeps its state between the steps of a test, so a poll must come before
// the Update that is to see it.
class Machine : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_Field.LayoutFromSize(10, 10);  // W = 62
        g_Machine.SetPosition(0.0f, g_Machine.m_Height - g_Field.m_HalfHeight + 12.5f, 0.0f);
    }

    // One input poll with the keys and buttons held and the mouse moved, handed to the machine.
    void Poll(const std::vector<int>& keys, const std::vector<int>& buttons = {}, int mouseX = 0) {
        // The order matters: the input is set first, then polled into g_Input, and the machine
        // takes lX last. Poll({}) gives it a frame at rest.
        HoldKeysAndButtons(keys, buttons);
        if (mouseX != 0) input->MoveMouse(mouseX, 0);
        g_Input.PollKeyboard();
        g_Input.PollMouse();
        g_Machine.TakeMouseMovement(g_Input.m_MouseState.lX);
    }
};

// Lengths in the file are ten times the machine's units: base_width=100 becomes 10. A base or step
// width of zero or less is replaced by 15 or 2.
TEST_F(Machine, SettingsComeFromRocketsIniAndWidthsOfZeroFallBack) {
    struct Case {
        const char* file;
        float height, base, step, max, min, speed;
    };
    const Case cases[] = {
        {"", 1.4f, 15.0f, 2.0f, 20.0f, 4.0f, 20.0f},
        {"[config]\nheight=20\nbase_width=100\ndelta_width=30\nmax_width=250\nmin_width=50\n"
         "change_speed=100\n",
         2.0f, 10.0f, 3.0f, 25.0f, 5.0f, 10.0f},
        {"[config]\nbase_width=0\ndelta_width=0\n", 1.4f, 15.0f, 2.0f, 20.0f, 4.0f, 20.0f},
        {"[config]\nbase_width=-20\ndelta_width=-5\n", 1.4f, 15.0f, 2.0f, 20.0f, 4.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.Write("data/rockets.ini", c.file);
        g_MachineObject.Construct();
        EXPECT_FLOAT_EQ(g_Machine.m_Height, c.height);
        EXPECT_FLOAT_EQ(g_Machine.m_BaseHalfWidth, c.base);
        EXPECT_FLOAT_EQ(g_Machine.m_HalfWidth, c.base);
        EXPECT_FLOAT_EQ(g_Machine.m_WidthStep, c.step);
        EXPECT_FLOAT_EQ(g_Machine.m_MaxHalfWidth, c.max);
        EXPECT_FLOAT_EQ(g_Machine.m_MinHalfWidth, c.min);
        EXPECT_FLOAT_EQ(g_Machine.m_WidthSpeed, c.speed);
        EXPECT_EQ(g_Machine.m_KeySpeed, 200.0f);
        EXPECT_EQ(g_Machine.m_MouseSlider, 37);
    }
}

// One frame of input with the move and tilt expected from it. The tilt is -0.01 times the move, so
// 5 units to the right give -0.05.
struct MoveCase {
    const char* what;
    std::vector<int> keys;
    std::vector<int> buttons;
    int mouseX;
    float dx;
    float tilt;
};

TEST_F(Machine, MovesByKeysAndMouseAndTiltsIntoTheMovement) {
    const float dt = 0.02f;
    const float key = dt * 200.0f;  // 4 units
    const std::vector<MoveCase> cases = {
        {"right key", {KEY_RIGHT}, {}, 0, key, -key * 0.01f},
        {"left key", {KEY_LEFT}, {}, 0, -key, key * 0.01f},
        {"both keys: no net movement, the tilt moves both ways",
         {KEY_LEFT, KEY_RIGHT},
         {},
         0,
         0.0f,
         0.0f},
        {"mouse", {}, {}, 10, 5.0f, -0.05f},
        {"mouse with the right button held is ignored", {}, {1}, 10, 0.0f, 0.0f},
        {"right button held, keys still move", {KEY_RIGHT}, {1}, 10, key, -key * 0.01f},
        {"nothing", {}, {}, 0, 0.0f, 0.0f},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one machine, so without this the moves would add up.
        g_Machine.m_Position[0] = 0.0f;
        g_Machine.m_Tilt = 0.0f;
        Poll(c.keys, c.buttons, c.mouseX);
        g_Machine.Update(dt);
        EXPECT_NEAR(g_Machine.m_Position[0], c.dx, 1e-5f);
        EXPECT_NEAR(g_Machine.m_LastMoveX, c.dx, 1e-5f);
        EXPECT_NEAR(g_Machine.m_Tilt, c.tilt, 1e-6f);
    }
}

TEST_F(Machine, TheTiltIsLimitedAndReturnsWhenNothingMoves) {
    Poll({}, {}, 1000);
    g_Machine.Update(0.02f);
    EXPECT_FLOAT_EQ(g_Machine.m_Tilt, -g_Machine.m_TiltLimit);
    // A poll without movement lets the tilt return at 0.5 per second, so 0.1 s takes off 0.05.
    Poll({});
    g_Machine.Update(0.1f);
    EXPECT_FLOAT_EQ(g_Machine.m_Tilt, -g_Machine.m_TiltLimit + 0.05f);
    // A whole second would take off 0.5, more than is left, and must not swing the tilt to the
    // other side.
    g_Machine.Update(1.0f);
    EXPECT_EQ(g_Machine.m_Tilt, 0.0f) << "stops at 0";
}

// The first Update uses up the 10 counts, so the result is 5 and not 15. Otherwise a frame cut
// into more steps would move the machine further.
TEST_F(Machine, TheMouseMovementOfAFrameCountsOnceWhateverTheSteps) {
    Poll({}, {}, 10);
    g_Machine.Update(0.02f);
    g_Machine.Update(0.02f);
    g_Machine.Update(0.01f);
    EXPECT_FLOAT_EQ(g_Machine.m_Position[0], 5.0f);
}

// The centre may go no further than 62 minus the half width: 45 + 4 = 49 is cut to 47. With a half
// width of 70 the limits cross: the left clamp gives -62 + 70 = 8, then the right one 62 - 70 =
// -8, so the right clamp has to come last.
TEST_F(Machine, TheClampHoldsTheMachineBetweenTheWalls) {
    struct Case {
        const char* what;
        float halfWidth, x;
        std::vector<int> keys;
        float expected;
    };
    const Case cases[] = {
        {"against the right wall", 15.0f, 45.0f, {KEY_RIGHT}, 47.0f},
        {"against the left wall", 15.0f, -45.0f, {KEY_LEFT}, -47.0f},
        {"wider than the field: the second clamp wins", 70.0f, 0.0f, {}, 62.0f - 70.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Machine.m_HalfWidth = c.halfWidth;
        g_Machine.m_Position[0] = c.x;
        Poll(c.keys);
        g_Machine.Update(0.02f);
        EXPECT_FLOAT_EQ(g_Machine.m_Position[0], c.expected);
        // The recorded move is the one left after the clamp, 2 and not 4 at the right wall.
        EXPECT_FLOAT_EQ(g_Machine.m_LastMoveX, c.expected - c.x);
    }
}

TEST_F(Machine, NeitherKeysNorMouseMoveItDuringTheIntroFlightButTheClampApplies) {
    g_GameProgress.m_IntroFlight = 2;
    g_Machine.m_Position[0] = 60.0f;
    Poll({KEY_LEFT}, {}, -40);
    g_Machine.Update(0.02f);
    EXPECT_FLOAT_EQ(g_Machine.m_Position[0], 47.0f);
    // The second step is there for m_LastMoveX, because in the first the clamp itself moved the
    // machine from 60 to 47.
    g_Machine.Update(0.02f);
    EXPECT_FLOAT_EQ(g_Machine.m_Position[0], 47.0f);
    EXPECT_EQ(g_Machine.m_LastMoveX, 0.0f);
    g_GameProgress.m_IntroFlight = 0;
    g_Machine.m_BreakingApart = 1;
    g_Machine.Update(0.02f);
    EXPECT_FLOAT_EQ(g_Machine.m_Position[0], 47.0f) << "nor while breaking apart";
}

// Runs the width animation out.
void Settle() {
    // The cap ends the loop if the pending width never reaches 0. At a speed of 20 one step covers
    // 0.4 scale units, more than the 2 / 15 = 0.133 of a level.
    for (int i = 0; i < 100 && g_Machine.m_WidthPending != 0.0f; ++i)
        g_Machine.Update(0.02f);
}

// Widening is allowed while the half width is below 20, so it passes at 15, 17 and 19 and ends at
// 21, above the maximum. From there six narrowings lead to 9 and the last two are refused.
TEST_F(Machine, EightWideningsEndAtLevelThreeAndEightNarrowingsAtMinusThree) {
    Poll({});
    for (int i = 0; i < 8; ++i) {
        g_Machine.ChangeWidth(true);
        // The change has to finish first, because the next one is tested against the current half
        // width, not the one aimed for.
        Settle();
    }
    EXPECT_EQ(g_Machine.m_WidthLevel, 3);
    EXPECT_FLOAT_EQ(g_Machine.m_HalfWidth, 21.0f);
    EXPECT_FLOAT_EQ(g_Machine.m_WidthScale, 21.0f / 15.0f);

    for (int i = 0; i < 8; ++i) {
        g_Machine.ChangeWidth(false);
        Settle();
    }
    EXPECT_EQ(g_Machine.m_WidthLevel, -3);
    EXPECT_FLOAT_EQ(g_Machine.m_HalfWidth, 9.0f);
    EXPECT_FLOAT_EQ(g_Machine.m_WidthScale, 9.0f / 15.0f);
}

TEST_F(Machine, TheWidthAnimatesAndATestDuringItSeesTheIntermediateWidth) {
    Poll({});
    g_Machine.ChangeWidth(true);
    g_Machine.Update(0.002f);  // 0.04 scale units of the 0.1333 pending
    EXPECT_NEAR(g_Machine.m_HalfWidth, 15.6f, 1e-4f);
    EXPECT_NEAR(g_Machine.m_WidthScale, 1.04f, 1e-5f);
    Settle();
    EXPECT_FLOAT_EQ(g_Machine.m_HalfWidth, 17.0f) << "snaps to the exact level";

    // At level 3 (21) one narrowing aims at 19; mid-way (20.4) the grow test still sees the
    // wide machine and refuses: (20 - 20.4) / 2 + 2 is not above level 2. Once it stands at 19
    // the same test allows it: (20 - 19) / 2 + 2 > 2.
    for (int i = 0; i < 2; ++i) {
        g_Machine.ChangeWidth(true);
        Settle();
    }
    ASSERT_EQ(g_Machine.m_WidthLevel, 3);
    g_Machine.ChangeWidth(false);
    g_Machine.Update(0.002f);
    EXPECT_NEAR(g_Machine.m_HalfWidth, 20.4f, 1e-4f);
    g_Machine.ChangeWidth(true);
    EXPECT_EQ(g_Machine.m_WidthLevel, 2) << "tested against the intermediate half width";
    // The refused widening leaves the narrowing under way, so it still ends at 19.
    Settle();
    EXPECT_FLOAT_EQ(g_Machine.m_HalfWidth, 19.0f);
    g_Machine.ChangeWidth(true);
    EXPECT_EQ(g_Machine.m_WidthLevel, 3);
}

TEST_F(Machine, TheShieldRunsOut) {
    Poll({});
    g_Machine.m_ShieldTime = 0.03f;
    g_Machine.Update(0.02f);
    EXPECT_NEAR(g_Machine.m_ShieldTime, 0.01f, 1e-6f);
    // Only 0.01 is left, so the timer must stop at exactly 0 and not go negative.
    g_Machine.Update(0.02f);
    EXPECT_EQ(g_Machine.m_ShieldTime, 0.0f);
}

TEST_F(Machine, TheMagnetReleasesTheStuckBallsWhenItExpires) {
    // The empty poll keeps a fire press from releasing the balls before the magnet runs out.
    Poll({});
    g_BallSet.AddBall(0, 1, 0, 0, -40, 0, true);
    g_BallSet.AddBall(0, 1, 0, 5, -40, 0, true);
    g_Machine.m_Magnet = 1;
    g_Machine.m_MagnetTime = 0.03f;
    g_Machine.m_Weapon = WEAPON_MAGNET;
    g_Machine.Update(0.02f);
    EXPECT_EQ(g_Machine.m_Magnet, 1);
    for (auto* n = g_BallSet.m_Balls.head; n != nullptr; n = n->next)
        EXPECT_EQ(n->element->m_Stuck, 1);
    // This step ends the last 0.01 s; the flag, the timer, the weapon and the balls must all
    // change in it.
    g_Machine.Update(0.02f);
    EXPECT_EQ(g_Machine.m_Magnet, 0);
    EXPECT_EQ(g_Machine.m_MagnetTime, 0.0f);
    EXPECT_EQ(g_Machine.m_Weapon, WEAPON_NONE);
    for (auto* n = g_BallSet.m_Balls.head; n != nullptr; n = n->next)
        EXPECT_EQ(n->element->m_Stuck, 0);
}

TEST_F(Machine, AFirePressReleasesTheStuckBallsOnce) {
    g_BallSet.AddBall(0, 1, 0, 0, -40, 0, true);
    Poll({KEY_SPACE});
    g_Machine.Update(0.02f);
    EXPECT_EQ(g_BallSet.m_Balls.head->element->m_Stuck, 0);
    // Puts the ball back on hold, so that a second release by the same press would show.
    g_BallSet.SetAllBallsState(CBallSet::STATE_HOLD);
    g_Machine.Update(0.02f);  // the same press, a second step of the frame
    EXPECT_EQ(g_BallSet.m_Balls.head->element->m_Stuck, 1);
}

TEST_F(Machine, TheLevelResetsPutTheWidthAndWeaponsBack) {
    // No Update follows, so both the level and the pending width are off zero when the reset runs.
    g_Machine.ChangeWidth(false);
    g_Machine.m_SuperCharge = 2;
    g_Machine.m_Dip = -0.5f;
    g_Machine.ResetForLostBall();
    EXPECT_EQ(g_Machine.m_WidthLevel, 0);
    EXPECT_EQ(g_Machine.m_WidthPending, 0.0f);
    EXPECT_EQ(g_Machine.m_SuperCharge, 2) << "the charge survives a lost ball";
    EXPECT_EQ(g_Machine.m_Dip, -0.5f) << "a lost ball keeps the dip";
    g_Machine.ResetForNewGame();
    EXPECT_EQ(g_Machine.m_SuperCharge, 0);
    EXPECT_EQ(g_Machine.m_ChargeGaugeAngle, 20.0f);
}

}  // namespace
