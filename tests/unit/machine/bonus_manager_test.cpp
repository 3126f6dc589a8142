// The falling bonuses: the catch boxes from "bonuses.ini", adding, growing, hopping, falling out
// below the field, vanishing and removal, the showcase bonuses, the timed Next drop and the
// block-dropping plane.

#include <algorithm>
#include <cmath>
#include <set>

#include "unit/machine/bonus_fixture.h"

namespace {

// Runs the bonus managers in fixed 0.02 s steps and checks what each step leaves in a bonus or in
// the shared globals. A test adds bonuses, overwrites the fields that would blur the result (often
// the speed or a timer), calls Update as often as the case needs and reads the newest bonus
// through Last. The second argument of Update is the paused flag: it holds back the Next drop and
// the plane countdown, while bonuses still fall, grow, hop and vanish. Motion tests therefore pass
// true, so that no timed drop adds a bonus to the list they count.
constexpr float kStep = 0.02f;

class Bonuses : public BonusFixture {};

// The file gives the sizes in tenths: h_1=50 becomes a half height of 5.0 for group B, and w_2=70
// a half width of 7.0 for group A. A missing or negative entry falls back to its own default,
// without touching the other three.
TEST_F(Bonuses, CatchBoxSizesComeFromBonusesIni) {
    struct Case {
        const char* file;
        float hb, ha, wb, wa;
    };
    const Case cases[] = {
        {"", 4.0f, 2.5f, 4.5f, 6.0f},
        {"[options]\nh_1=50\nh_2=30\nw_1=55\nw_2=70\n", 5.0f, 3.0f, 5.5f, 7.0f},
        {"[options]\nh_1=-10\nw_2=-1\n", 4.0f, 2.5f, 4.5f, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.Write("data/bonuses.ini", c.file);
        // Constructing again makes the manager read the file just written, so the write has to
        // come first.
        g_BonusesObject.Construct();
        EXPECT_FLOAT_EQ(g_Bonuses.m_HalfHeightB, c.hb);
        EXPECT_FLOAT_EQ(g_Bonuses.m_HalfHeightA, c.ha);
        EXPECT_FLOAT_EQ(g_Bonuses.m_HalfWidthB, c.wb);
        EXPECT_FLOAT_EQ(g_Bonuses.m_HalfWidthA, c.wa);
        // Every kind takes its group's box; a kind beyond the catalogue keeps 2.5 by 6.
        for (int kind = 0; kind <= 30; ++kind) {
            g_Bonuses.AddBonus(0, 0, 0, static_cast<uint8_t>(kind), false);
            const CBonus& b = *Last(g_Bonuses);
            const bool known = kind < kBonusKindCount;
            // The check of known comes first and short-circuits, so a kind past the end of the
            // catalogue never indexes it.
            const bool groupA = known && kBonusCatalogue[static_cast<std::size_t>(kind)].sizeGroupA;
            EXPECT_FLOAT_EQ(b.m_HalfHeight, !known ? 2.5f : groupA ? c.ha : c.hb) << kind;
            EXPECT_FLOAT_EQ(b.m_HalfWidth, !known ? 6.0f : groupA ? c.wa : c.wb) << kind;
        }
    }
}

TEST_F(Bonuses, SizeGroupsAreTheGamesOwn) {
    // Group A: the wide low boxes (12 x 5 by default); the rest the tall ones (9 x 8).
    const std::vector<int> groupA = {0, 1, 2, 3, 13, 14, 17, 20, 21, 22, 26, 27, 28};
    for (int kind = 0; kind < kBonusKindCount; ++kind) {
        // Kinds that are not in the list must be false in the catalogue, so adding a kind to group
        // A means changing both places.
        const bool expected = std::find(groupA.begin(), groupA.end(), kind) != groupA.end();
        EXPECT_EQ(kBonusCatalogue[static_cast<std::size_t>(kind)].sizeGroupA, expected) << kind;
    }
}

// Zero is a real kind and has to drop; just the values below it mean "no bonus". The z of 7 passed
// in below shows that the height argument is ignored.
TEST_F(Bonuses, AddBonusIfAnyDropsNothingForANegativeKind) {
    for (int kind : {-1, -2, -1000}) {
        g_Bonuses.AddBonusIfAny(10, 10, 0, kind, false);
        EXPECT_EQ(g_Bonuses.m_Count, 0) << kind;
        EXPECT_EQ(g_Bonuses.m_List.head, nullptr) << kind;
    }
    g_Bonuses.AddBonusIfAny(10, 20, 7, 0, false);
    ASSERT_EQ(g_Bonuses.m_Count, 1);
    const CBonus& b = *Last(g_Bonuses);
    EXPECT_EQ(b.m_Position, (math::Vec3{10, 20, 0})) << "z is always 0";
    EXPECT_EQ(b.m_Kind, 0);
    EXPECT_EQ(b.m_ShownKind, 0);
    EXPECT_EQ(b.m_State, BONUS_FALLING);
    EXPECT_FLOAT_EQ(b.m_HalfHeight, 2.5f);
    EXPECT_FLOAT_EQ(b.m_HalfWidth, 6.0f);
}

TEST_F(Bonuses, FallingAndFixedBonusesStartAsTheirRoleNeeds) {
    for (uint32_t ms = 0; ms < 50; ++ms) {
        // The clock moves on 1 ms per bonus, so a start speed that depends on the time gets 50
        // different readings, and the range has to hold for each of them.
        clock.SetSeconds(10.0 + ms * 0.001);
        g_Bonuses.AddBonus(0, 0, 0, 5, false);
        const CBonus& b = *Last(g_Bonuses);
        EXPECT_GE(b.m_Speed, 11.0f);
        EXPECT_LE(b.m_Speed, 15.0f);
        // Equal to its own floor means a whole number, so the speeds allowed are 11, 12, 13, 14
        // and 15.
        EXPECT_EQ(b.m_Speed, std::floor(b.m_Speed));
    }
    const CBonus& falling = *Last(g_Bonuses);
    EXPECT_EQ(falling.m_Velocity, (math::Vec3{0, -1, 0}));
    EXPECT_EQ(falling.m_HopTotal, 9);
    EXPECT_EQ(falling.m_HopsLeft, 9);
    EXPECT_FLOAT_EQ(falling.m_Scale, 0.25f);

    // The last argument makes the bonus a fixed one: no velocity, speed or hops, and its showcase
    // scale of 0.85 from the start instead of growing from 0.25.
    g_ShowcaseBonuses.AddBonus(3, 4, 0, 5, true);
    const CBonus& fixed = *Last(g_ShowcaseBonuses);
    EXPECT_EQ(fixed.m_State, BONUS_FIXED);
    EXPECT_EQ(fixed.m_Velocity, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(fixed.m_Speed, 0.0f);
    EXPECT_EQ(fixed.m_HopsLeft, 0);
    EXPECT_FLOAT_EQ(fixed.m_Scale, 0.85f);
}

TEST_F(Bonuses, ANewBonusGrowsToFullSizeAndFalls) {
    CBonus& b = AddFalling(0, 40, 7);
    // A set speed replaces the varying start speed: 10 per second is exactly 0.2 down in each
    // step, from the first one on, while the bonus still grows.
    b.m_Speed = 10.0f;
    float y = b.m_Position[1];
    // Growth runs at 2 per second from 0.25: after 18 steps (0.36 s) the scale is 0.97, after 19
    // (0.38 s) it would be 1.01. The step after that must leave exactly 1.
    for (int i = 0; i < 18; ++i) {
        g_Bonuses.Update(kStep, true);
        EXPECT_LT(b.m_Scale, 1.0f) << "still growing after " << i + 1 << " steps";
        EXPECT_FLOAT_EQ(b.m_Position[1], y - 10.0f * kStep);
        y = b.m_Position[1];
    }
    g_Bonuses.Update(kStep, true);  // 0.38 s: one step past full size
    g_Bonuses.Update(kStep, true);
    EXPECT_EQ(b.m_Scale, 1.0f);
    // The bonus's own clock runs at double speed: 18 + 2 steps are 0.4 s, which it counts as 0.8.
    EXPECT_NEAR(b.m_Clock, 2.0f * 20 * kStep, 1e-4f);
}

TEST_F(Bonuses, AFallingBonusHopsNineTimesWithShrinkingHeights) {
    CBonus& b = AddFalling(0, 40, 7);
    b.m_Speed = 0.0f;  // stays in the field
    std::vector<float> peaks;
    float peak = 0.0f;
    int left = b.m_HopsLeft;
    // 600 steps are 12 s, enough for all nine hops and for a rest afterwards, in which the hop
    // height must stay 0.
    for (int i = 0; i < 600; ++i) {
        g_Bonuses.Update(kStep, true);
        EXPECT_GE(b.m_Hop, 0.0f);
        peak = std::max(peak, b.m_Hop);
        // A change of the hops left marks the end of a hop, so the highest value seen since the
        // last change is that hop's peak.
        if (b.m_HopsLeft != left) {
            peaks.push_back(peak);
            peak = 0.0f;
            left = b.m_HopsLeft;
        }
    }
    EXPECT_EQ(b.m_HopsLeft, 0);
    EXPECT_EQ(b.m_Hop, 0.0f);
    ASSERT_EQ(peaks.size(), 9u);
    // The first and last peaks are in the ratio 9 to 1 (14.4 = 9 x 1.6), as the hops left are. The
    // tolerances allow for sampling a hop every 0.02 s, which can miss its top.
    EXPECT_NEAR(peaks.front(), 14.4f, 0.5f);
    EXPECT_NEAR(peaks.back(), 1.6f, 0.2f);
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LT(peaks[i], peaks[i - 1]);
}

TEST_F(Bonuses, BelowTheFieldABonusSlowsDownVanishesAndIsRemoved) {
    g_Field.m_HalfHeight = 63.0f;
    CBonus& b = AddFalling(0, -50, 0);  // group A: half height 2.5
    CBonus& other = AddFalling(30, 40, 0);
    b.m_Speed = 13.0f;
    other.m_Speed = 0.0f;
    float before = b.m_Position[1];
    // At 13 per second a step is 0.26, so from -50 the bonus stands at -59.36 after 36 steps and
    // at -59.62 after 37. The 37th crosses the line at -59.5, and that same step halves the speed
    // and changes the state.
    while (b.m_State == BONUS_FALLING) {
        before = b.m_Position[1];
        g_Bonuses.Update(kStep, true);
    }
    EXPECT_EQ(b.m_State, BONUS_VANISHING);
    EXPECT_GE(before, -59.5f);
    EXPECT_LT(b.m_Position[1], -59.5f);
    EXPECT_FLOAT_EQ(b.m_Speed, 6.5f);
    g_Bonuses.Update(kStep, true);
    EXPECT_FLOAT_EQ(b.m_Speed, 3.25f) << "halves again in every step below the line";

    // It shrinks from about 1 to 0.1 at 3 per second, then it is gone; the other one stays.
    int steps = 1;
    // The count starts at 1 for the update already run while vanishing. From 1 to 0.1 at 3 per
    // second takes 0.3 s, or 15 steps, and the check allows two more. After the loop b has left
    // the list, so its reference is not read again.
    while (ListLength(g_Bonuses) == 2 && steps < 100) {
        g_Bonuses.Update(kStep, true);
        ++steps;
    }
    EXPECT_LE(steps * kStep, 0.3f + 2 * kStep);
    EXPECT_EQ(g_Bonuses.m_Count, 1);
    ASSERT_EQ(ListLength(g_Bonuses), 1);
    EXPECT_EQ(g_Bonuses.m_List.head->element, &other);
}

TEST_F(Bonuses, SeveralDeadBonusesAreRemovedInOneUpdate) {
    for (int i = 0; i < 4; ++i) {
        CBonus& b = AddFalling(static_cast<float>(i), 0, 3);
        b.m_Speed = 0.0f;
        // Bonuses 0 and 2 vanish, 1 and 3 stay: the removal has to cope with the head and with a
        // middle node in the same walk. All four are equally small, so it is the state and not the
        // scale alone that decides.
        b.m_State = i % 2 == 0 ? BONUS_VANISHING : BONUS_FALLING;
        b.m_Scale = 0.05f;  // vanishes in this step
    }
    g_Bonuses.Update(kStep, true);
    EXPECT_EQ(g_Bonuses.m_Count, 2);
    ASSERT_EQ(ListLength(g_Bonuses), 2);
    for (auto* node = g_Bonuses.m_List.head; node != nullptr; node = node->next)
        EXPECT_EQ(node->element->m_State, BONUS_FALLING);
}

TEST_F(Bonuses, ShowcaseBonusesAnimateInPlaceAndNeverVanish) {
    PlaceShowcaseBonuses(g_ShowcaseBonuses);
    ASSERT_EQ(g_ShowcaseBonuses.m_Count, kBonusKindCount);
    std::vector<int> kinds;
    for (auto* node = g_ShowcaseBonuses.m_List.head; node != nullptr; node = node->next)
        kinds.push_back(node->element->m_Kind);
    std::sort(kinds.begin(), kinds.end());
    for (int kind = 0; kind < kBonusKindCount; ++kind)
        EXPECT_EQ(kinds[static_cast<std::size_t>(kind)], kind);

    // A small level puts the bottom of the field above the lowest pictures (y = -52).
    g_Field.LayoutFromSize(5, 5);
    ASSERT_LT(g_Field.m_HalfHeight, 52.0f);
    CBonus& lowest = *Last(g_ShowcaseBonuses);  // kind 28 at (21, -41.15)
    // A copy, not a reference, since it is compared with the position after 100 steps (2 s).
    const math::Vec3 at = lowest.m_Position;
    for (int i = 0; i < 100; ++i)
        g_ShowcaseBonuses.Update(kStep, true);
    EXPECT_EQ(g_ShowcaseBonuses.m_Count, kBonusKindCount);
    for (auto* node = g_ShowcaseBonuses.m_List.head; node != nullptr; node = node->next) {
        const CBonus& b = *node->element;
        EXPECT_EQ(b.m_State, BONUS_FIXED) << int{b.m_Kind};
        EXPECT_FLOAT_EQ(b.m_Scale, 0.85f);
        EXPECT_EQ(b.m_Hop, 0.0f);
    }
    EXPECT_EQ(lowest.m_Position, at);
    // Swing, tilt and pulse are the parts that still move on a fixed bonus; position, scale and
    // hop stand still.
    EXPECT_NE(lowest.m_Swing, 0.0f);
    EXPECT_NE(lowest.m_Tilt, 0.0f);
    EXPECT_NE(lowest.m_Pulse, 0.7f);
}

// --- The timed Next drop -------------------------------------------------------------------

struct NextDropCase {
    int32_t blocksLeft;
    bool paused;
    // Whether the timer may run out and drop a Next bonus with these two settings.
    bool drops;
};

TEST_F(Bonuses, ANextBonusDropsOnlyWhileOneToFiveBlocksAreLeft) {
    const NextDropCase cases[] = {
        {3, false, true},  {1, false, true},  {5, false, true},
        {6, false, false}, {0, false, false}, {3, true, false},
    };
    for (const NextDropCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.blocksLeft << " left, paused " << c.paused);
        // Each case starts from an empty list and the same 3.5 s, so neither bonuses nor timer are
        // carried over from the case before.
        g_Bonuses.Clear();
        g_Bonuses.m_NextDropTimer = 3.5f;
        g_GameBlockField.m_BlocksLeft = c.blocksLeft;
        int steps = 0;
        // The limit of 400 steps (8 s) ends the cases that never drop and is far beyond the 177
        // steps (3.54 s) a drop needs.
        while (g_Bonuses.m_Count == 0 && steps < 400) {
            clock.Advance(kStep);
            g_Bonuses.Update(kStep, c.paused);
            ++steps;
        }
        if (!c.drops) {
            EXPECT_EQ(g_Bonuses.m_Count, 0);
            EXPECT_EQ(g_Bonuses.m_NextDropTimer, 3.5f) << "the timer stands still";
            continue;
        }
        ASSERT_EQ(g_Bonuses.m_Count, 1);
        // 3.5 s of countdown, the step that stops it at 0, then the drop.
        EXPECT_NEAR(steps * kStep, 3.5f + 2 * kStep, 1.5f * kStep);
        const CBonus& next = *Last(g_Bonuses);
        EXPECT_EQ(next.m_Kind, BONUS_NEXT);
        EXPECT_EQ(next.m_State, BONUS_FALLING);
        // The drop restarts the timer at 10 s and the same step already counts down, which leaves
        // 9.98.
        EXPECT_FLOAT_EQ(g_Bonuses.m_NextDropTimer, 10.0f - kStep);
    }
}

TEST_F(Bonuses, NextBonusesDropOnTheGridOfNineteenByNineteenPoints) {
    g_GameBlockField.m_BlocksLeft = 2;
    std::set<float> xs, ys;
    for (int drop = 0; drop < 40; ++drop) {
        clock.Advance(0.137);
        // A timer at 0 makes the very next update drop, so each turn of the loop adds one bonus.
        // The clock moves on between turns to vary the point.
        g_Bonuses.m_NextDropTimer = 0.0f;
        g_Bonuses.Update(kStep, false);
        const CBonus& b = *Last(g_Bonuses);
        // Added after this step's motion: it stands where it was dropped.
        const float x = b.m_Position[0];
        const float y = b.m_Position[1];
        // For a negative x such as -54 fmod gives -0, which compares equal to 0. Steps of 6 from
        // -54 to 54, and of 3 from 0 to 54, make 19 values each.
        EXPECT_EQ(std::fmod(x, 6.0f), 0.0f) << x;
        EXPECT_GE(x, -54.0f);
        EXPECT_LE(x, 54.0f);
        EXPECT_EQ(std::fmod(y, 3.0f), 0.0f) << y;
        EXPECT_GE(y, 0.0f);
        EXPECT_LE(y, 54.0f);
        xs.insert(x);
        ys.insert(y);
    }
    EXPECT_GT(xs.size(), 5u) << "the points vary";
    EXPECT_GT(ys.size(), 5u);
}

// --- The block-dropping plane --------------------------------------------------------------

TEST_F(Bonuses, ThePlaneCountdownRunsOnlyWhileABallFlies) {
    g_GameProgress.m_PlaneCountdown = 45.0f;
    // The last argument marks the ball as stuck; a ball waiting on the machine must not bring the
    // plane nearer, even over 50 steps.
    g_BallSet.AddBall(0, 1, 0, 0, kMachineY + 5, 0, true);  // stuck to the machine
    for (int i = 0; i < 50; ++i)
        g_Bonuses.Update(kStep, false);
    EXPECT_EQ(g_GameProgress.m_PlaneCountdown, 45.0f);

    AddFlyingBall();
    AddFlyingBall();  // counts once however many fly
    g_Bonuses.Update(kStep, false);
    EXPECT_FLOAT_EQ(g_GameProgress.m_PlaneCountdown, 45.0f - kStep);
    g_Bonuses.Update(kStep, true);
    EXPECT_FLOAT_EQ(g_GameProgress.m_PlaneCountdown, 45.0f - kStep) << "not while paused";

    // Less than one step is left, so this update passes zero. It has to send one plane and set the
    // countdown back to the full 45 s, not to 45 s less the overshoot.
    g_GameProgress.m_PlaneCountdown = 0.01f;
    g_Bonuses.Update(kStep, false);
    EXPECT_EQ(FlyingObjectsOfType(7), 1) << "the plane is sent";
    EXPECT_EQ(g_GameProgress.m_PlaneCountdown, 45.0f);
}

}  // namespace
