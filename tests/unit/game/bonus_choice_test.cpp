/*
 * Checks how the wait before a bonus and the kind of the next bonus are drawn. The draws take
 * their seed from the clock, so the tests set a virtual clock to a new reading before each one to
 * get varied yet repeatable results. Delays are compared with the sums possible for each base
 * value. Kinds are drawn through a state record that the caller keeps between calls, as it carries
 * the previous kind and the battery count that steer the next choice.
 */
#include "game/bonus_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/os/clock.h"

namespace {

using namespace game;

// A frozen clock: the choice must still end (no waiting for the clock to move).
class BonusChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { previous = os::SetClockSource(&clock); }
    // The clock is a member of the fixture, so the former source must return before the fixture is
    // destroyed.
    void TearDown() override { os::SetClockSource(previous); }
    os::VirtualClock clock;
    os::ClockSource* previous = nullptr;
};

TEST_F(BonusChoiceTest, DelayTable) {
    struct Case {
        const char* what;
        bool quick;
        BonusDelayInputs in;
        // One sum for each base of 14, 15 or 16, with extras that grow with the base. Quick
        // shortens the base alone: with three balls a base of 14 gives 3 + 7 = 10, the 7 still
        // being half of 14.
        std::set<int> allowed;
    } cases[] = {
        {"normal", false, {}, {14, 15, 16}},
        {"quick", true, {}, {3, 4}},
        {"large and fire", false, {true, true}, {14 + 28 + 19, 15 + 30 + 21, 16 + 32 + 22}},
        {"three balls", false, {false, false, false, 3}, {14 + 7, 15 + 7, 16 + 8}},
        {"quick with three balls", true, {false, false, false, 3}, {3 + 7, 3 + 7, 4 + 8}},
        {"shake", false, {false, false, true}, {14 + 59, 15 + 63, 16 + 68}},
        {"bomber, missile, ion",
         false,
         {false, false, false, 1, true, true, true},
         {14 + 21 + 7 + 4, 15 + 22 + 7 + 5, 16 + 24 + 8 + 5}},
    };
    for (const Case& c : cases) {
        for (int ms = 0; ms < 40; ++ms) {
            clock.SetSeconds(ms * 0.001);
            const int d = ComputeBonusDelay(c.quick, c.in);
            EXPECT_TRUE(c.allowed.count(d)) << c.what << ": " << d;
        }
    }
}

TEST_F(BonusChoiceTest, GroupsRotateAndEveryKindButNineteenIsReachable) {
    std::array<int, kBonusKindCount> seen{};
    int expectedGroup = 1;
    BonusChoiceState state;
    for (int i = 0; i < 20000; ++i) {
        clock.SetSeconds(i * 0.0137);
        // The weight of kind 28 drops to 0 after two batteries, so without this reset it would
        // stop coming early in the run.
        if (i % 50 == 0) state.batteryCount = 0;  // a new level
        const int kind = ChooseBonusKind(state);
        ASSERT_EQ(BonusGroup(kind), expectedGroup) << "draw " << i;
        // The group expected next follows from the kind just drawn, so a single wrong turn in the
        // rotation is caught at the very next draw.
        expectedGroup = AllowedGroupAfter(kind);
        ++seen[static_cast<std::size_t>(kind)];
    }
    for (int k = 0; k < kBonusKindCount; ++k) {
        if (k == 19) {
            EXPECT_EQ(seen[19], 0);
        } else {
            EXPECT_GT(seen[static_cast<std::size_t>(k)], 0) << "kind " << k;
        }
    }
}

TEST_F(BonusChoiceTest, OddsFollowTheWeightsWithinAGroup) {
    // Group 4 (kinds 0, 4, 5, 27; weights 0.5, 0.65, 0.5, 0.5): choose from it repeatedly.
    std::array<int, kBonusKindCount> seen{};
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        clock.SetSeconds(i * 0.0071);
        // A fresh state for each draw keeps the group and the battery count fixed, so only the
        // weights decide.
        BonusChoiceState state{0, 2};  // after group 1 comes group 4
        ++seen[static_cast<std::size_t>(ChooseBonusKind(state))];
    }
    const double total = 0.5 + 0.65 + 0.5 + 0.5;
    for (int k : {0, 4, 5, 27}) {
        const double expected = BonusWeight(k, 0) / total;
        // The weights add up to 2.15, giving about 0.30 for kind 4 and 0.23 for the others. The
        // tolerance of 0.03 is narrow enough to tell the two apart.
        EXPECT_NEAR(seen[static_cast<std::size_t>(k)] / double(draws), expected, 0.03) << k;
    }
}

TEST_F(BonusChoiceTest, BatteriesGrowRare) {
    EXPECT_FLOAT_EQ(BonusWeight(28, 0), 1.0f);
    EXPECT_FLOAT_EQ(BonusWeight(12, 0), 0.1f);
    EXPECT_FLOAT_EQ(BonusWeight(12, 1), 0.5f);
    EXPECT_FLOAT_EQ(BonusWeight(28, 1), 0.2f);
    EXPECT_FLOAT_EQ(BonusWeight(28, 2), 0.0f);
    BonusChoiceState state{2, 0};  // group 5 next; a third battery never comes
    for (int i = 0; i < 2000; ++i) {
        clock.SetSeconds(i * 0.003);
        state.prevKind = 0;
        EXPECT_NE(ChooseBonusKind(state), 28);
    }
}

TEST_F(BonusChoiceTest, FrozenClockStillChooses) {
    clock.SetSeconds(0);  // every clock reading is 0: the seed moves only with the tries
    // Carried through all hundred calls, so the choice must also end from the states it leaves
    // behind, not just from a fresh one.
    BonusChoiceState state;
    for (int i = 0; i < 100; ++i)
        EXPECT_GE(ChooseBonusKind(state), 0);
}

}  // namespace
