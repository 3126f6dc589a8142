// The game progress's bonus delay and choice, fed from the ball set and the machine.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "field/ball_set.h"
#include "game/bonus_choice.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "platform/os/clock.h"
#include "unit/scratch_folder.h"

namespace {

class BonusWiring : public ::testing::Test {
protected:
    // The game progress reads the ball set and the machine, so it is built after them and
    // destroyed before them.
    void SetUp() override {
        previous = os::SetClockSource(&clock);
        g_MachineObject.Construct();
        g_BallSetObject.Construct();
        g_GameProgressObject.Construct();
    }
    void TearDown() override {
        g_GameProgressObject.Destroy();
        g_BallSetObject.Destroy();
        g_MachineObject.Destroy();
        os::SetClockSource(previous);
    }
    ScratchFolder folder;
    os::VirtualClock clock;
    os::ClockSource* previous = nullptr;
};

// Pairs a change to the global objects with the inputs that the game progress should gather from
// it. Inputs not listed keep their defaults, among them a ball count of 1.
struct DelayCase {
    const char* what;
    std::function<void()> set;
    game::BonusDelayInputs expected;
};

TEST_F(BonusWiring, TheDelayReadsTheBallModesTheBallCountAndTheFlyingObjects) {
    const std::vector<DelayCase> cases = {
        {"nothing", [] {}, {}},
        {"large ball", [] { g_BallSet.m_ModeFlags |= CBallSet::MODE_LARGE; }, {true}},
        {"fire ball", [] { g_BallSet.m_ModeFlags |= CBallSet::MODE_FIRE; }, {false, true}},
        {"super-shot shake", [] { g_Machine.m_ShakeCount = 5; }, {false, false, true}},
        {"three balls", [] { g_BallSet.m_BallCount = 3; }, {false, false, false, 3}},
        {"bomber", [] { g_Machine.m_BomberFlying = 1; }, {false, false, false, 1, true}},
        {"missile", [] { g_Machine.m_MissileFlying = 1; }, {false, false, false, 1, false, true}},
        {"ion beam",
         [] { g_Machine.m_IonBeamFlying = 1; },
         {false, false, false, 1, false, false, true}},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The ball modes are added with |=, so without this reset the large ball would still be
        // set in the fire ball case.
        g_BallSet.m_ModeFlags = CBallSet::MODE_NORMAL;
        g_BallSet.m_BallCount = 1;
        g_Machine.m_ShakeCount = 0;
        g_Machine.m_BomberFlying = g_Machine.m_MissileFlying = g_Machine.m_IonBeamFlying = 0;
        c.set();
        for (int ms = 0; ms < 12; ++ms) {
            for (bool quick : {true, false}) {
                clock.SetSeconds(ms * 0.001);
                const int32_t wired = g_GameProgress.ComputeBonusDelay(quick);
                // The clock is set to the same reading again so that both calls draw from the same
                // seed and must agree exactly, not merely fall in the same range.
                clock.SetSeconds(ms * 0.001);
                EXPECT_EQ(wired, game::ComputeBonusDelay(quick, c.expected));
            }
        }
    }
}

// Sixty readings a millisecond apart must produce 61 at least once, and nothing but 61, 66 or 70,
// the sums for bases 14, 15 and 16.
TEST_F(BonusWiring, LargeAndFireBallWithABaseOfFourteenWaitSixtyOneBlocks) {
    g_BallSet.m_ModeFlags = CBallSet::MODE_NORMAL | CBallSet::MODE_LARGE | CBallSet::MODE_FIRE;
    std::map<int, int> seen;
    for (int ms = 0; ms < 60; ++ms) {
        clock.SetSeconds(ms * 0.001);
        ++seen[g_GameProgress.ComputeBonusDelay(false)];
    }
    EXPECT_TRUE(seen.count(61)) << "b = 14: 14 + 28 + 19";
    for (const auto& [delay, count] : seen)
        EXPECT_TRUE(delay == 61 || delay == 15 + 30 + 21 || delay == 16 + 32 + 22) << delay;
}

TEST_F(BonusWiring, TheChoiceRotatesTheGroupsAndKeepsItsStateInTheRecord) {
    // One level: the state starts as the level start leaves it.
    g_GameProgress.m_PrevBonusKind = -1;
    // With no previous kind and no batteries, the rotation starts at group 1.
    g_GameProgress.m_BatteryCount = 0;
    const int order[] = {1, 4, 2, 3, 5};
    int batteries = 0;
    for (int i = 0; i < 500; ++i) {
        // Steps of one to seven times 0.0173 s keep the readings from being evenly spaced.
        clock.Advance(0.0173 * (i % 7 + 1));
        const int32_t kind = g_GameProgress.ChooseNextBonusType();
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, 29);
        // The groups repeat every five choices: choice 7 takes order[2], which is group 2.
        EXPECT_EQ(game::BonusGroup(kind), order[i % 5]) << "choice " << i;
        EXPECT_EQ(g_GameProgress.m_PrevBonusKind, kind);
        // No extras apply here, so the countdown is the bare base of 14 to 16.
        EXPECT_GE(g_GameProgress.m_BonusCountdown, 14) << "a normal delay follows a choice";
        EXPECT_LE(g_GameProgress.m_BonusCountdown, 16);
        if (kind == game::kBatteryKind) ++batteries;
        // The test's own tally must match the record after every choice, so a battery counted late
        // or twice shows at once.
        EXPECT_EQ(g_GameProgress.m_BatteryCount, batteries);
    }
    EXPECT_GE(batteries, 1) << "the first battery of a level is likely";
    // The battery weight goes from 1.0 to 0.2 to 0 as the count rises, and nothing resets the
    // count in these 500 choices.
    EXPECT_LE(batteries, 2) << "a third never comes";
}

}  // namespace
