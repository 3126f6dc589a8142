// The mixers' rules on a 10 x 10 field (W 62, H 56, bottom wall at y -50.5): spawn, flight and
// animation, the walls and the bottom, other mixers, the machine and the blocks, and the
// removal with its points, score bonus and the generator blocks' count.
#include <gtest/gtest.h>

#include <cmath>

#include "field/block_style.h"
#include "machine/mixer_manager.h"
#include "unit/field/play_fixture.h"

namespace {

// The tests work on the global g_Mixers, so pointers taken from its list go stale once Clear or a
// removal drops the mixer. Contact cases use Step(0.0f) to shut flight out, so a change of
// position there comes from the collision rules alone.
class Mixers : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // With no shield time the bottom wall bounces mixers back. Tests of the bursting bottom
        // set a positive time themselves.
        g_Machine.m_ShieldTime = 0.0f;
        g_Machine.SetPosition(0.0f, -42.1f, 0.0f);
    }

    // Spawn hands nothing back here, so the new mixer is found by walking to the tail, where Spawn
    // appends it. Depth and z direction are 0, and the final false makes it a game mixer.
    static CMixer* Add(float x, float y, float dx = 0, float dy = 0, int kind = 0) {
        g_Mixers.Spawn(kind, dx, dy, 0, x, y, 0, false);
        CMixer* last = nullptr;
        for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next)
            last = node->element;
        return last;
    }

    // Compares addresses without following the pointer, so it may be asked about a mixer that has
    // just been removed. Ask before spawning another, since new memory can reuse the old address.
    static bool Listed(const CMixer* mixer) {
        for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next)
            if (node->element == mixer) return true;
        return false;
    }

    // The default step is so short that flight adds just 20 * 0.001 = 0.02 units, which keeps it
    // from blurring a position set up by a test.
    static void Step(float dt = 0.001f, bool move = true) { g_Mixers.Update(nullptr, dt, move); }

    static constexpr float kBottom = 5.5f - 56.0f;  // the y of the bottom wall
};

// Kinds outside the known range, such as 7 and -1, fall back to kind 0. The direction is scaled to
// length 1: (3, 4) has length 5 and becomes (0.6, 0.8).
TEST_F(Mixers, SpawnLowersEachKindAndTakesItsPartCount) {
    struct Case {
        int kind;
        int expectedKind;
        float lowering;
        int parts;
    };
    const Case cases[] = {{0, 0, 0.0f, 4}, {1, 1, 3.0f, 4}, {2, 2, 3.0f, 10}, {3, 3, 1.0f, 2},
                          {4, 4, 1.5f, 3}, {5, 5, 2.0f, 3}, {7, 0, 0.0f, 4},  {-1, 0, 0.0f, 4}};
    for (const Case& c : cases) {
        // Emptying the list in each pass lets the game mixer be read from head and the help-page
        // one from head->next.
        g_Mixers.Clear();
        // A game mixer floats in front of the play layer, whatever depth the generator gives.
        g_Mixers.Spawn(c.kind, 3, 4, 0, 1, 2, -12, false);
        const CMixer& m = *g_Mixers.m_List.head->element;
        EXPECT_EQ(m.m_Kind, c.expectedKind) << "kind " << c.kind;
        EXPECT_EQ(m.m_Parts, c.parts) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(m.m_Position[2], -c.lowering) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(m.m_Position[0], 1.0f);
        EXPECT_FLOAT_EQ(m.m_Direction[0], 0.6f);
        EXPECT_FLOAT_EQ(m.m_Direction[1], 0.8f);
        EXPECT_EQ(m.m_Alive, 1);
        // A help-page mixer keeps its placed depth.
        g_Mixers.Spawn(c.kind, 0, 0, 0, 1, 2, 34, true);
        const CMixer& demo = *g_Mixers.m_List.head->next->element;
        // The lowering also applies to a placed depth: kind 2 at 34 ends at 34 - 3 = 31.
        EXPECT_FLOAT_EQ(demo.m_Position[2], 34.0f - c.lowering) << "kind " << c.kind;
        // A zero vector has no length to divide by, so it has to come through unchanged rather
        // than as NaN.
        EXPECT_EQ(demo.m_Direction, (math::Vec3{0, 0, 0})) << "a zero direction stays zero";
        EXPECT_EQ(g_Mixers.m_Count, 2);
    }
}

// The course (3, 4) becomes (0.6, 0.8), and 0.1 s at 20 units per second covers 2 units, hence
// (1.2, 1.6). The spins, the spread, the bob and the pulse each run at a rate of their own.
TEST_F(Mixers, FlyAtTwentyUnitsPerSecondWhileTheyMoveAndAnimateEither) {
    CMixer* m = Add(0, 0, 3, 4, 3);
    Step(0.1f);
    EXPECT_NEAR(m->m_Position[0], 1.2f, 1e-5f);
    EXPECT_NEAR(m->m_Position[1], 1.6f, 1e-5f);
    EXPECT_NEAR(m->m_Spin1, 0.5f, 1e-6f);
    EXPECT_NEAR(m->m_Spin2, 0.35f, 1e-6f);
    EXPECT_NEAR(m->m_Spin3, 0.2f, 1e-6f);
    EXPECT_NEAR(m->m_Spread, 0.7f, 1e-6f);
    EXPECT_NEAR(m->m_Bob, 0.4f, 1e-6f);
    EXPECT_NEAR(m->m_Pulse, 1.0f - 0.035f, 1e-6f) << "kind 3 pulses slowly and shrinks first";

    // The pulses turn at their bounds.
    Step(0.5f);
    // Another 0.5 s at 7 per second would bring the spread to 0.7 + 3.5 = 4.2, so it is held at
    // 2.5 and its sign turns. The bob would reach 2.4 and is held at 2.
    EXPECT_FLOAT_EQ(m->m_Spread, 2.5f);
    EXPECT_EQ(m->m_SpreadSpeed, -1.0f);
    EXPECT_FLOAT_EQ(m->m_Bob, 2.0f);
    EXPECT_EQ(m->m_BobSpeed, -1.0f);
    for (int i = 0; i < 5; ++i)
        Step(0.1f, false);
    // After 0.6 s at 0.35 per second the pulse is at 0.79. The first of these steps gives 0.755,
    // the second passes 0.75 and turns it, and the others let it grow.
    EXPECT_GE(m->m_Pulse, 0.75f);
    // The pulse's sign runs opposite to the spread's and the bob's: -1 means growing here, while
    // for those two it means shrinking.
    EXPECT_EQ(m->m_PulseSpeed, -1.0f) << "it reached 0.75 and grows again";

    CMixer* still = Add(-30, 0, 1, 0);
    Step(0.1f, false);
    EXPECT_FLOAT_EQ(still->m_Position[0], -30.0f) << "no flight without move";
    // Kind 0 pulses at 0.55 per second against 0.35 for kind 3, and it does so even with move
    // false.
    EXPECT_NEAR(still->m_Pulse, 1.0f - 0.055f, 1e-6f);
}

// Each mixer starts a little too deep in its wall, for example at x 57 where the limit is 62 -
// 5.775 = 56.225. It must be set back to the limit and have the direction component across that
// wall reversed.
TEST_F(Mixers, BounceOffTheSideAndTopWalls) {
    struct Case {
        math::Vec3 at;
        math::Vec3 direction;
        int axis;
        float expected;
        float expectedDirection;
    };
    // Both components are sqrt(0.5), so the direction already has length 1 and a reversed
    // component can be compared with s directly.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{57.0f, 0, 0}, {s, s, 0}, 0, 62.0f - 5.775f, -s},         // right
        {{-57.0f, 0, 0}, {-s, s, 0}, 0, 5.775f - 62.0f, s},        // left
        {{0, 51.0f, 0}, {s, s, 0}, 1, 56.0f - 5.775f, -s},         // top
        {{40.0f, -45.0f, 0}, {s, -s, 0}, 1, kBottom + 5.775f, s},  // bottom without the shield
    };
    for (const Case& c : cases) {
        g_Mixers.Clear();
        CMixer* m = Add(c.at[0], c.at[1], c.direction[0], c.direction[1]);
        Step();
        EXPECT_NEAR(m->m_Position[c.axis], c.expected, 1e-4f) << c.at[0] << "," << c.at[1];
        EXPECT_NEAR(m->m_Direction[c.axis], c.expectedDirection, 1e-6f);
        EXPECT_EQ(m->m_Alive, 1);
    }
}

// With the shield up, the limit lies 7.5 above the bottom wall: a mixer at exactly 7.5 bursts and
// one at 7.6 stays. No time passes, so the heights are tested as placed, and x = 30 and -30 keep
// both off the machine.
TEST_F(Mixers, UnderTheShieldTheBottomBurstsThemAndTheyScore) {
    g_Machine.m_ShieldTime = 5.0f;
    g_GameBlockField.m_GeneratorMixers = 1;
    CMixer* high = Add(30, kBottom + 7.6f, 0, -1);
    Add(-30, kBottom + 7.5f, 0, -1);
    Step(0.0f);
    EXPECT_EQ(g_Mixers.m_Count, 1) << "the one at B + 7.5 went in the same update";
    EXPECT_TRUE(Listed(high));
    EXPECT_EQ(g_GameProgress.m_Score, 200u);
    // Add does not raise this count, which is why it is set by hand. The one removal takes it from
    // 1 to 0.
    EXPECT_EQ(g_GameBlockField.m_GeneratorMixers, 0);
    const std::vector<int> sounds = Sounds();
    EXPECT_EQ(Count(sounds, 1), 1) << "the burst";
    EXPECT_EQ(Count(sounds, 0), 1) << "the removal";
}

TEST_F(Mixers, AHelpPageMixerIsNeitherCountedNorRemovedNorScored) {
    g_Machine.m_ShieldTime = 5.0f;
    // At 6 above the bottom it is inside the shield's limit of 7.5, so it is destroyed, but it
    // keeps its place in the list and earns no points.
    g_Mixers.Spawn(0, 0, 0, 0, 0, kBottom + 6.0f, 0, true);
    const CMixer* m = g_Mixers.m_List.head->element;
    Step();
    EXPECT_EQ(m->m_Alive, 0);
    EXPECT_EQ(g_Mixers.m_Count, 1);
    EXPECT_EQ(g_GameProgress.m_Score, 0u);
    Step();
    EXPECT_EQ(Count(Sounds(), 1), 1) << "a destroyed mixer does not burst again";
    // Nor does the machine or a block touch it.
    g_Mixers.Clear();
    g_Machine.m_ShieldTime = 0.0f;
    // It is placed right on the machine's centre, where a game mixer would burst.
    g_Mixers.Spawn(0, 0, 0, 0, 0, -42.1f, 0, true);
    Step();
    EXPECT_EQ(g_Mixers.m_List.head->element->m_Alive, 1);
}

// Centres 10 apart are closer than two radii of 5.5, so the pair touches. Opposed courses send
// each mixer away from the other. Courses that point partly the same way, here with a dot product
// of about 0.707, are swapped.
TEST_F(Mixers, HeadOnTheyTurnApartAlongTheLineBetweenThemSameWayTheyExchangeCourses) {
    CMixer* a = Add(0, 0, 1, 0);
    CMixer* b = Add(10, 0, -1, 0);
    Step(0.0f);
    EXPECT_LT(a->m_Position[0], 0.0f) << "a backed off";
    EXPECT_NEAR(a->m_Direction[0], -1.0f, 1e-6f);
    EXPECT_NEAR(b->m_Direction[0], 1.0f, 1e-6f);
    EXPECT_EQ(a->m_Alive + b->m_Alive, 2);

    g_Mixers.Clear();
    const float s = std::sqrt(0.5f);
    CMixer* fast = Add(0, 0, 1, 0);
    CMixer* slow = Add(8, 4, s, s);
    Step(0.0f);
    EXPECT_NEAR(fast->m_Direction[0], s, 1e-6f);
    EXPECT_NEAR(fast->m_Direction[1], s, 1e-6f);
    EXPECT_NEAR(slow->m_Direction[0], 1.0f, 1e-6f);
    EXPECT_NEAR(slow->m_Direction[1], 0.0f, 1e-6f);
}

// Backing off moves a mixer against its own course. This one flies along z, so its distance of 4
// to the other in x and y stays the same however far it backs, and it bursts.
TEST_F(Mixers, OneThatMustBackOffAWholeRadiusIsSqueezedAndBursts) {
    // Its course (along z) never takes it off the other in the screen plane.
    g_Mixers.Spawn(0, 0, 0, 1, 0, 0, 0, false);
    CMixer* squeezed = g_Mixers.m_List.head->element;
    CMixer* other = Add(4, 0);
    Step(0.0f, false);
    EXPECT_FALSE(Listed(squeezed));
    EXPECT_TRUE(Listed(other));
    EXPECT_EQ(g_GameProgress.m_Score, 200u);
    EXPECT_EQ(other->m_Alive, 1) << "only the one that backed off";
}

TEST_F(Mixers, TouchingTheMachineBurstsThem) {
    CMixer* m = Add(5, -42.1f + 1.4f + 5.0f, 0, -1);
    Step(0.0f);
    EXPECT_FALSE(Listed(m));
    EXPECT_EQ(g_GameProgress.m_Score, 200u);
}

TEST_F(Mixers, BlocksPushThemOutOrCrushThemAndOnlyStandingSolidPlayLayerBlocksCount) {
    CBlock* b = Place(0, 4, 3, 0);
    // The x of the block's left edge, 6 being its half width. The mixer's right edge is placed
    // relative to it: 0.5 deep is pushed out to a distance of 5.775.
    const float L = b->m_Position[0] - 6.0f;
    const float y = b->m_Position[1];
    CMixer* m = Add(L - 5.5f + 0.5f, y, 1, 0);
    Step(0.0f, false);
    EXPECT_NEAR(m->m_Position[0], L - 5.775f, 1e-4f);
    EXPECT_LT(m->m_Direction[0], 0.0f);

    m->m_Position[0] = L - 5.5f + 1.5f;
    Step(0.0f, false);
    EXPECT_FALSE(Listed(m)) << "more than 1 deep: crushed";
    EXPECT_EQ(g_GameProgress.m_Score, 200u);

    // Places a mixer 0.5 deep, the same overlap that was pushed out above. An unchanged x
    // therefore shows that the block was ignored.
    const auto passesThrough = [&](CBlock* block, const char* what) {
        g_Mixers.Clear();
        CMixer* pass = Add(block->m_Position[0] - 6.0f - 5.5f + 0.5f, block->m_Position[1], 1, 0);
        const float x = pass->m_Position[0];
        Step(0.0f, false);
        EXPECT_TRUE(Listed(pass)) << what;
        EXPECT_FLOAT_EQ(pass->m_Position[0], x) << what;
    };
    b->m_Style = STYLE_GENERATOR;
    passesThrough(b, "a generator");
    b->m_Style = 0;
    b->m_Solidity = 0.0f;
    passesThrough(b, "solidity 0");
    b->m_Solidity = 0.2f;
    b->m_Position[2] = -12.0f;
    passesThrough(b, "layer 2");
    b->m_Position[2] = 0.0f;
    // The helper still measures from a half width of 6, so in this wider block the mixer's edge
    // lies 6.5 deep. That is far past the crushing depth of 1, and it survives because the block
    // has no hits left.
    b->m_HalfSize = {12.0f, 3.0f, 3.0f};
    b->m_Hits = 0;
    passesThrough(b, "a destroyed two-cell block");
    b->m_HalfSize = {6.0f, 3.0f, 3.0f};
    b->m_Hits = 1;
}

// Mixers are marked dead by hand, so RemoveOneDestroyed is tested without any collision. The
// fourth removal drops the bonus and sets the counter back to 0. Two rounds of four give 8 * 200 =
// 1600 points.
TEST_F(Mixers, EveryFourthRemovalOfALevelDropsAScoreBonus) {
    for (int level = 0; level < 2; ++level) {
        for (int i = 0; i < 4; ++i) {
            Add(10.0f * static_cast<float>(i) - 20.0f, 0)->m_Alive = 0;
            g_Mixers.RemoveOneDestroyed();
            EXPECT_EQ(g_Bonuses.m_Count, i == 3 ? 1 : 0) << "removal " << i;
        }
        EXPECT_EQ(g_Mixers.m_KillCount, 0);
        const int kind = g_Bonuses.m_List.head->element->m_Kind;
        // The score bonus may be any of three kinds, so the test accepts each of them instead of
        // one fixed value.
        EXPECT_TRUE(kind == 18 || kind == 23 || kind == 24) << kind;
        g_Bonuses.Clear();
        g_Mixers.Clear();
    }
    EXPECT_EQ(g_GameProgress.m_Score, 1600u);
    // A level start clears the counter.
    Add(0, 0)->m_Alive = 0;
    g_Mixers.RemoveOneDestroyed();
    g_Mixers.Clear();
    EXPECT_EQ(g_Mixers.m_KillCount, 0);
}

// A live mixer is in the list, so the search has something to pass over. Points and counters may
// change only when a destroyed one is found.
TEST_F(Mixers, RemovingWithNothingDestroyedChangesNoCounter) {
    Add(0, 0);
    g_GameBlockField.m_GeneratorMixers = 1;
    g_Mixers.RemoveOneDestroyed();
    EXPECT_EQ(g_Mixers.m_Count, 1);
    EXPECT_EQ(g_GameBlockField.m_GeneratorMixers, 1);
    EXPECT_EQ(g_Mixers.m_KillCount, 0);
    EXPECT_EQ(g_GameProgress.m_Score, 0u);
}

// The generator's limit is checked against m_GeneratorMixers, not against the list. The test sets
// it to 3 by hand; a removal lowers it to 2, and the generator's own spawn raises it to 3 again.
TEST_F(Mixers, AGeneratorAtItsLimitSpawnsAgainOnceOneOfItsMixersIsGone) {
    g_GameProgress.m_Level = 1;
    CBlock* g = Place(STYLE_GENERATOR, 1, 1, 0, 50);
    g_GameBlockField.m_GeneratorCount = 1;
    g_GameBlockField.m_GeneratorMixers = 3;
    for (int i = 0; i < 3; ++i)
        Add(-40.0f + 12.0f * static_cast<float>(i), -30.0f);
    // A timer at 0 makes a spawn due at once, so the limit is what holds it back in the first
    // update.
    g->m_SpawnTimer = 0.0f;
    g_GameBlockField.Update(0.02f);
    EXPECT_EQ(g_Mixers.m_Count, 3) << "at the limit";

    g_Mixers.m_List.head->element->m_Alive = 0;
    g_Mixers.RemoveOneDestroyed();
    EXPECT_EQ(g_GameBlockField.m_GeneratorMixers, 2);
    g_GameBlockField.Update(0.02f);
    EXPECT_EQ(g_Mixers.m_Count, 3);
    EXPECT_EQ(g_GameBlockField.m_GeneratorMixers, 3);
}

// Only the ball is updated here, g_Mixers.Update is not called. The hit must therefore mark, score
// and remove the mixer within CBall::Update, and m is stale afterwards.
TEST_F(Mixers, ABallThatHitsOneScoresItAndItIsRemovedInTheBallsStep) {
    g_GameBlockField.m_GeneratorMixers = 1;
    CMixer* m = Add(10, 0, 1, 0);
    CBall* ball = Serve({4, 0, 0}, {1, 0, 0});
    ball->Update(0.001f);
    EXPECT_FALSE(Listed(m));
    EXPECT_EQ(g_Mixers.m_Count, 0);
    EXPECT_EQ(g_GameProgress.m_Score, 200u);
    EXPECT_EQ(g_GameBlockField.m_GeneratorMixers, 0);
    EXPECT_EQ(Count(Sounds(), 0), 1) << "the removal sound";
}

}  // namespace
