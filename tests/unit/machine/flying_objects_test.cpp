// The flying objects: the records Spawn makes, their flight and the walls, the blocks each kind
// hits and how, the mixers, the bomber's bombs, the plane's parachute boxes and their bonus, the
// wave, the mills, the ion beam, and the machine's own effects that follow them.
//
// The field is 10 x 10 cells (W 62, H 56): cell (c, r, l) is centred at (12 c - 54, 51 - 6 r,
// -6 l), its bottom edge at y = 48 - 6 r.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "unit/machine/flying_fixture.h"

namespace {

using FlyingObjects = FlyingFixture;

// Spawn is called directly here because Launch clears the recorded audio calls, which would hide
// the launch sound this test compares.
TEST_F(FlyingObjects, SpawnGivesEachTypeItsSpeedSizeSoundAndStartState) {
    struct Case {
        int type;
        float speed, size;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {FLYING_MISSILE, 75, 4, {18}},    {FLYING_SHELL, 150, 2, {19}},
        {FLYING_BULLET, 200, 2, {}},      {FLYING_MILL, 150, 6, {10}},
        {FLYING_BOMBER, 50, 30, {29}},    {FLYING_BOMB, 40, 3, {30}},
        {FLYING_WAVE, 0, 3, {15}},        {FLYING_PLANE, 80, 30, {28}},
        {FLYING_ION_BEAM, 1500, 3, {34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_Machine.m_FlyingObjects.Clear();
        // Reading the sounds also empties the record, so this discarded call drops what earlier
        // cases left and the later comparison sees one spawn only.
        Sounds();
        // The direction (3, 4, 0) has length 5, so a record holding (0.6, 0.8, 0) shows that Spawn
        // normalises it. The position must come through unchanged.
        g_Machine.Spawn(3.0f, 4.0f, 0.0f, -5.0f, 1.0f, 2.0f, c.type);
        CFlyingObject* o = Only();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->m_Type, c.type);
        EXPECT_EQ(o->m_Speed, c.speed);
        EXPECT_EQ(o->m_Size, c.size);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(o->m_Alive, 1);
        EXPECT_EQ(o->m_Age, 0.0f);
        EXPECT_EQ(o->m_Position, (math::Vec3{-5.0f, 1.0f, 2.0f}));
        // A bomb is left out because its direction is replaced by +z and the given one survives
        // only in its heading, checked further down.
        if (c.type != FLYING_BOMB) {
            EXPECT_EQ(o->m_Direction, (math::Vec3{0.6f, 0.8f, 0.0f}));
        }
    }

    // The per-type start states.
    g_Machine.m_FlyingObjects.Clear();
    // A mill's side follows the sign of its start x, and x = 0 counts as the positive side. The
    // side later decides which way it turns near the top.
    EXPECT_EQ(Launch(FLYING_MILL, {-1, 0, 0})->m_Side, -1.0f);
    EXPECT_EQ(Launch(FLYING_MILL, {0, 0, 0})->m_Side, 1.0f);
    CFlyingObject* bomb = Launch(FLYING_BOMB, {0, 0, -59}, {1.0f, 0.0f, 1.0f});
    // The heading is the x part of the normalised launch direction: (1, 0, 1) has length sqrt(2),
    // which gives about 0.707.
    EXPECT_NEAR(bomb->m_BombHeading, 1.0f / std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(bomb->m_Direction, (math::Vec3{0, 0, 1})) << "a bomb falls along +z";
    CFlyingObject* wave = Launch(FLYING_WAVE, {0, -39, 0});
    EXPECT_EQ(wave->m_Side, 0.0f);
    EXPECT_EQ(wave->m_PulseA, 0.1f);
    EXPECT_EQ(wave->m_PulseADirection, 1.0f);
    CFlyingObject* beam = Launch(FLYING_ION_BEAM, {0, 0, -200}, {0, 0, 1});
    EXPECT_EQ(beam->m_Side, 2.0f);
    EXPECT_EQ(beam->m_PulseB, 0.1f);
    EXPECT_EQ(beam->m_PulseBDirection, 1.0f);

    // Both values lie just outside the valid types. The list was cleared before the two mills, the
    // bomb, the wave and the beam, so five records mean neither call added one.
    g_Machine.Spawn(0, 1, 0, 0, 0, 0, 9);
    g_Machine.Spawn(0, 1, 0, 0, 0, 0, -1);
    EXPECT_EQ(Objects().size(), 5u) << "no record for a type outside 0..8";
}

TEST_F(FlyingObjects, TheyFlyAlongTheirDirectionAndTheSmallOnesEndAtTheWalls) {
    CFlyingObject* missile = Launch(FLYING_MISSILE, {0, 0, 0});
    // A missile flies at 75 per second, so 0.1 s takes it 7.5 up from y 0, and its age grows by
    // the same step.
    Fly(0.1f);
    EXPECT_FLOAT_EQ(missile->m_Position[1], 7.5f);
    EXPECT_FLOAT_EQ(missile->m_Age, 0.1f);
    g_Machine.m_FlyingObjects.Clear();

    struct Case {
        const char* what;
        int type;
        math::Vec3 position, direction;
        bool ends;
        std::vector<int> sounds;
        bool blast;      // an explosion of type 0 where it ended
        int debrisKind;  // -1: none
    };
    // The starts fit a limit of W or H less the object's size. A missile of size 4 ends at 56 - 4
    // = 52: from 51.99 one step of 0.075 crosses it, from 51.0 it does not. A shell of size 2 goes
    // from 59.9 to 60.05, past 62 - 2 = 60. The wave starts with speed 0, so it is placed beyond
    // its limit of 53 already.
    const Case cases[] = {
        {"missile at the top", FLYING_MISSILE, {0, 51.99f, 0}, {0, 1, 0}, true, {21}, true, 3},
        {"shell at the right wall", FLYING_SHELL, {59.9f, 0, 0}, {1, 0, 0}, true, {21}, true, 3},
        {"bullet at the left wall", FLYING_BULLET, {-59.9f, 0, 0}, {-1, 0, 0}, true, {0}, true, 2},
        {"wave at the top", FLYING_WAVE, {0, 53.5f, 0}, {0, 1, 0}, true, {21}, false, -1},
        {"missile just inside", FLYING_MISSILE, {0, 51.0f, 0}, {0, 1, 0}, false, {}, false, -1},
        {"a mill flies past the walls", FLYING_MILL, {55, 0, 0}, {1, 0, 0}, false, {}, false, -1},
        {"so does a bomber", FLYING_BOMBER, {0, 60, -65}, {0, 1, 0}, false, {}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects, explosions and debris are all emptied for each case, since the counts below
        // expect at most one blast and one burst.
        g_Machine.m_FlyingObjects.Clear();
        g_Explosions.Clear();
        g_Debris.Clear();
        Launch(c.type, c.position, c.direction);
        Fly(0.001f);
        EXPECT_EQ(Objects().empty(), c.ends);
        // Launch has already dropped the launch sound, so what is left comes from the object's
        // end, and a surviving object must leave nothing.
        EXPECT_EQ(Sounds(), c.sounds);
        const auto blasts = EffectsOf(g_Explosions);
        EXPECT_EQ(blasts.size(), c.blast ? 1u : 0u);
        if (c.blast) {
            EXPECT_EQ(blasts[0].type, 0);
            EXPECT_EQ(blasts[0].colour, 0xFFFF4400u);
        }
        const auto bursts = DebrisBursts();
        EXPECT_EQ(bursts.size(), c.debrisKind >= 0 ? 1u : 0u);
        if (c.debrisKind >= 0) {
            EXPECT_EQ(bursts[0].kind, c.debrisKind);
        }
    }
}

TEST_F(FlyingObjects, AMissileDestroysEveryPlayLayerBlockItTouchesOnItsWayUp) {
    // Column 4 is centred at x = -6, the missile's own x, and rows 2 to 6 lie between it and the
    // top wall. One missile has to take all five, so hitting a block must not end its flight.
    std::vector<CBlock*> column;
    for (int row = 2; row <= 6; ++row)
        column.push_back(Place(0, 4, static_cast<float>(row), 0));
    CBlock* behind = Place(0, 4, 4, 1);
    // Column 6 is centred at x = 18, 24 away from the missile's path, so this block must not be
    // touched.
    CBlock* beside = Place(0, 6, 4, 0);
    Launch(FLYING_MISSILE, {-6.0f, -30.0f, 0.0f});
    // Each step covers 1.5, and the way from y -30 to the missile's limit near 52 takes about 55
    // steps. The bound of 100 only keeps a missile that never ends from hanging the test.
    for (int i = 0; i < 100 && !Objects().empty(); ++i)
        Fly(0.02f);
    for (CBlock* b : column)
        EXPECT_FALSE(InField(b));
    EXPECT_TRUE(InField(behind)) << "only the play layer";
    EXPECT_TRUE(InField(beside));
    EXPECT_TRUE(Objects().empty()) << "it flew on to the top wall";
}

TEST_F(FlyingObjects, AShellBlowsUpTheHitBlockAndTheFiveAroundTheHitCell) {
    // Block (4, 6) is hit from below: (4, 5), (4, 7), (3, 6), (5, 6) and (4, 6) one layer
    // further go with it; the diagonal and the block two rows up stay.
    CBlock* hit = Place(0, 4, 6, 0);
    // The block in row 7 is given 3 hits and still has to go, so the blast removes its neighbours
    // whatever hits they have left.
    const std::vector<CBlock*> around = {Place(0, 4, 5, 0), Place(0, 4, 7, 0, 3), Place(0, 3, 6, 0),
                                         Place(0, 5, 6, 0), Place(0, 4, 6, 1)};
    // These are a diagonal neighbour, the block two rows up and the one two layers further. They
    // bound the blast to one cell along each axis.
    const std::vector<CBlock*> stay = {Place(0, 5, 5, 0), Place(0, 4, 4, 0), Place(0, 4, 6, 2)};
    // Inside the lower block's cell, 1 below the hit block's bottom edge at y 12.
    Launch(FLYING_SHELL, {-6.0f, 11.0f, 0.0f});
    // One step of 0.15 brings the shell to y 11.15. With its size of 2 it reaches over the edge at
    // y 12, so the block of row 6 is the hit one although the shell's centre is in the cell of row
    // 7.
    Fly(0.001f);
    EXPECT_TRUE(Objects().empty()) << "the shell dies on the block";
    EXPECT_FALSE(InField(hit));
    for (CBlock* b : around)
        EXPECT_FALSE(InField(b));
    for (CBlock* b : stay)
        EXPECT_TRUE(InField(b));
}

TEST_F(FlyingObjects, ABulletHitsLikeABallAndDies) {
    struct Case {
        const char* what;
        int style;
        int hits;
        uint32_t colour;
        bool removed;
        int hitsAfter;
        std::vector<int> sounds;
    };
    // The cases separate the outcomes of one hit: the last hit removes the block, an earlier one
    // is only counted, a block with alpha 0 becomes visible, and an indestructible block starts to
    // pulse. The removal sound 0 replaces the hit sound 3 and does not add to it.
    const Case cases[] = {
        {"one hit left: destroyed", 0, 1, 0xFFFFFFFF, true, 0, {0}},  // the removal's sound
        {"two hits: one is taken", 0, 2, 0xFFFFFFFF, false, 1, {3}},
        {"a hidden block shows", 0, 2, 0x00FFFFFF, false, 1, {3}},
        {"an indestructible block pulses", STYLE_INDESTRUCTIBLE, 50, 0xFFFFFFFF, false, 49, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GameBlockField.Clear();
        g_Machine.m_FlyingObjects.Clear();
        CBlock* b = Place(c.style, 4, 6, 0, c.hits);
        b->SetColour(c.colour);
        // The rate starts negative so that the indestructible case can show the hit turning it to
        // +5. With a positive start the check would pass even if the hit left the rate alone.
        b->m_Rate = -5.0f;
        Launch(FLYING_BULLET, {-6.0f, 10.5f, 0.0f});
        Fly(0.001f);
        EXPECT_TRUE(Objects().empty());
        EXPECT_EQ(!InField(b), c.removed);
        EXPECT_EQ(Sounds(), c.sounds);
        // A removed block has left the field, so its fields are read only in the cases where it
        // stays.
        if (c.removed) continue;
        EXPECT_EQ(b->m_Hits, c.hitsAfter);
        if (c.style == 0) {
            EXPECT_EQ(b->m_Passes, c.hitsAfter);
        }
        if (c.colour == 0x00FFFFFF) {
            // The hit raises the alpha from 00 to 78 and leaves the colour's other bytes as they
            // were.
            EXPECT_EQ(b->m_Colour, 0x78FFFFFFu);
        }
        if (c.style == STYLE_INDESTRUCTIBLE) {
            EXPECT_EQ(b->m_HitPulse, 1);
            EXPECT_EQ(b->m_Rate, 5.0f);
        }
    }
}

TEST_F(FlyingObjects, ABulletTogglesASwitchAndPushesAPusherOneStep) {
    // The 50 hits keep the block in place after the bullet, so its active flag and its count can
    // still be read. The switch loses one hit as well as toggling.
    CBlock* sw = Place(STYLE_SWITCH_LEFT, 4, 6, 0, 50);
    sw->m_Move = {0, 0, 0};
    Launch(FLYING_BULLET, {-6.0f, 10.5f, 0.0f});
    Fly(0.001f);
    EXPECT_EQ(sw->m_Active, 1);
    EXPECT_EQ(sw->m_Hits, 49);

    // The pusher stands in column 6, centred at x = 18, and moves one column to the right.
    CBlock* pusher = Place(STYLE_PUSHER_RIGHT, 6, 6, 0, 50);
    pusher->m_Move = {1, 0, 0};
    Launch(FLYING_BULLET, {18.0f, 10.5f, 0.0f});
    Fly(0.001f);
    EXPECT_EQ(pusher->m_Active, 1);
    EXPECT_EQ(pusher->m_Cell[0], 7.0f) << "its cell moves at once";
    // The grid and the cell switch to column 7 in the same step, while the position has gone only
    // 0.1 of the 12 to the next centre. Code that looks up blocks by cell therefore sees the new
    // place before the block arrives there.
    EXPECT_FLOAT_EQ(pusher->m_Position[0], 18.0f + 0.1f);
    EXPECT_EQ(g_GameBlockField.GridCell(6, 6, 0), 0);
    EXPECT_EQ(g_GameBlockField.GridCell(7, 6, 0), CBlockField::kCellOccupied);
}

TEST_F(FlyingObjects, TheIonBeamDestroysEveryLayerOfTheColumnAndFadesAway) {
    std::vector<CBlock*> column;
    for (int layer = 0; layer < 4; ++layer)
        column.push_back(Place(0, 4, 3, static_cast<float>(layer)));
    CBlock* beside = Place(0, 5, 3, 0);
    // The only row filled in column 4 is row 3, whose bottom edge is 48 - 6 x 3 = 30. The beam is
    // then launched 3 above that edge, which is its size.
    const float target = g_GameBlockField.GetLowestEdgeAt({-6.0f, 0.0f, 0.0f}, 10, 10);
    ASSERT_FLOAT_EQ(target, 30.0f);
    Launch(FLYING_ION_BEAM, {-6.0f, target + 3.0f, -200.0f}, {0, 0, 1});
    float alive = 0.0f;
    // At 1500 per second the beam needs about 0.13 s to come from z -200 to the play layer, so
    // most of its life of about 0.8 s is spent standing there and fading.
    while (!Objects().empty() && alive < 3.0f) {
        EXPECT_EQ(Objects()[0]->m_Position[2] <= 3.0f, true) << "it stops at the play layer";
        Fly(0.02f);
        alive += 0.02f;
        EXPECT_EQ(g_Machine.m_IonBeamFlying, 1);
    }
    for (CBlock* b : column)
        EXPECT_FALSE(InField(b));
    EXPECT_TRUE(InField(beside));
    EXPECT_NEAR(alive, 0.8f, 0.05f);
    // The flag was still 1 after the step that removed the beam. It takes one more step, with no
    // beam in the list, to clear it.
    Fly(0.02f);
    EXPECT_EQ(g_Machine.m_IonBeamFlying, 0);
}

TEST_F(FlyingObjects, TheBomberDropsBombsOnlyOverTheFieldAndABombBlowsUpAtThePlayLayer) {
    CFlyingObject* outside = Launch(FLYING_BOMBER, {-200.0f, 0.0f, -65.0f}, {1, 0.001f, 0});
    // Forty steps are 0.8 s, longer than the 0.45 s before a first bomb, so it is the place and
    // not the time that holds the bombs back. The bomber gets no further than about x = -160.
    Fly(0.02f, 40);
    EXPECT_EQ(Objects().size(), 1u) << "nothing dropped outside the field";
    EXPECT_EQ(g_Machine.m_BomberFlying, 1);
    EXPECT_EQ(outside->m_Side, 1.0f);
    g_Machine.m_FlyingObjects.Clear();

    CFlyingObject* bomber = Launch(FLYING_BOMBER, {0.0f, 0.0f, -65.0f}, {1, 0.001f, 0});
    bomber->m_Speed = 0.0f;  // hold it over the field
    // 22 steps make 0.44 s, just short of the drop, and the 23rd makes 0.46 s. The bomb therefore
    // appears in the very next step.
    Fly(0.02f, 22);
    EXPECT_EQ(Objects().size(), 1u) << "the first bomb after 0.45 s";
    Fly(0.02f);
    ASSERT_EQ(Objects().size(), 2u);
    CFlyingObject* bomb = Objects()[1];
    EXPECT_EQ(bomb->m_Type, FLYING_BOMB);
    // The bomb starts at z -59 and already moves in the step that drops it, 40 x 0.02 = 0.8, so it
    // is seen at about -58.2.
    EXPECT_NEAR(bomb->m_Position[2], -59.0f, 0.9f);
    // With h as the angle, the expected heading is the x part of (h, 0, 1) normalised, the same
    // rule as for a bomb launched by hand. Here h is about -1.57 and the heading about -0.843.
    const float h = std::asin(bomber->m_Direction[1]) - CMachine::kPi / 2.0f;
    EXPECT_NEAR(bomb->m_BombHeading, h / std::sqrt(1.0f + h * h), 1e-4f);
    EXPECT_EQ(Sounds(), std::vector<int>{30});

    bomber->m_Position = {-300.0f, 0.0f, -65.0f};  // no more bombs
    float t = 0.0f;
    // The bomber stays in the list, so a size of 1 means the bomb has gone. The size is tested
    // before the loop body reads the bomb, which must not be touched after its end.
    while (Objects().size() > 1 && t < 3.0f) {
        if (t > 0.5f) {
            EXPECT_EQ(bomb->m_BombScale, 1.0f) << "grown in half a second";
        }
        Fly(0.02f);
        t += 0.02f;
    }
    EXPECT_NEAR(t, 58.2f / 40.0f, 0.03f) << "it falls from -58.2 at 40 per second";
    EXPECT_EQ(Sounds(), std::vector<int>{21});
}

TEST_F(FlyingObjects, APlaneDropsAtMostTwoParachuteBoxesWithAnAllowedBonus) {
    CFlyingObject* plane = Launch(FLYING_PLANE, {-45.0f, 20.0f, -80.0f}, {1, 0, 0});
    // Half the usual speed of 80 gives it 3 s and 120 units of flight, from x -45 right across the
    // field, so there is time for more than the two boxes allowed.
    plane->m_Speed = 40.0f;
    for (int i = 0; i < 150; ++i)
        Fly(0.02f);
    // The count is asserted, not just expected, because the list's head is read next.
    ASSERT_EQ(BlockCount(), 2);
    CBlock* first = g_GameBlockField.m_Blocks.head->element;
    EXPECT_EQ(first->m_Style, STYLE_BOX);
    EXPECT_EQ(first->m_Kind, BLOCK_KIND_BOX);
    // Dropped at x about -20.6: column 3, row 5, layer 12.
    EXPECT_EQ(first->m_Cell, (math::Vec3{3, 5, 12}));
    EXPECT_EQ(first->m_Position, (math::Vec3{-18.0f, 21.0f, -72.0f}));
    EXPECT_EQ(first->m_HalfSize, (math::Vec3{6, 6, 6}));
    EXPECT_EQ(first->m_Scale, 0.25f);
    EXPECT_EQ(first->m_FallSpeed, 18.0f);
    EXPECT_EQ(first->m_HopsLeft, -2);
    EXPECT_EQ(first->m_TexCell[0], 4);
    EXPECT_EQ(first->m_TexCell[1], 7);
    // A box with half size 6 is 12 high and 12 deep while a cell is 6 by 6 there, so it occupies
    // two rows and two layers of its single column.
    for (int r = 5; r <= 6; ++r)
        for (int l = 12; l <= 13; ++l)
            EXPECT_EQ(g_GameBlockField.GridCell(3, r, l), CBlockField::kCellOccupied);
    // Kinds run from 0 to 28. Which of them a box may not carry is checked in the next test.
    EXPECT_GE(first->m_Bonus, 0);
    EXPECT_LT(first->m_Bonus, 29);
}

TEST_F(FlyingObjects, ABoxBonusIsNeverOneOfTheExcludedKindsAndANextBecomesTheMachineGun) {
    const std::set<int> never = {19, 6, 9, 11, 20, 21, 25, 28};
    std::set<int> seen;
    for (int ms = 0; ms < 3000; ms += 7) {
        // Only the clock is changed between draws. Steps of 7 ms up to 3 s give 429 of them, and
        // the excluded set leaves 21 of the 29 kinds, so at least 15 different ones is a loose
        // bound on the spread.
        clock.SetSeconds(static_cast<double>(ms) / 1000.0);
        const int kind = CMachine::ChooseBoxBonus();
        EXPECT_EQ(never.count(kind), 0u) << "kind " << kind << " at " << ms << " ms";
        seen.insert(kind);
    }
    EXPECT_TRUE(seen.count(4)) << "the machine gun, also from a drawn Next";
    EXPECT_GE(seen.size(), 15u);
}

TEST_F(FlyingObjects, TheWaveClearsMixersAndPlayLayerBlocksBelowItsTop) {
    // The mixers and blocks stand near both sides while the wave starts at x 0, so it has to clear
    // the full width. Only height and layer decide what it takes.
    CMixer* low = AddMixer(55.0f, -40.0f);
    CMixer* high = AddMixer(-50.0f, 30.0f);
    (void)low;
    CBlock* b1 = Place(0, 1, 9, 0);
    CBlock* b2 = Place(0, 8, 2, 0);
    CBlock* behind = Place(0, 1, 9, 1);
    // One of the two blocks carries a bonus, so the count at the end must be exactly 1.
    b2->m_Bonus = 3;
    Launch(FLYING_WAVE, {0.0f, g_Machine.m_Position[1] + 3.0f, 0.0f});
    Fly(0.02f);
    // The wave starts at y -39.1, above the low mixer at -40, while the other one at y 30 has to
    // wait until the wave has risen.
    ASSERT_EQ(MixerCount(), 1) << "the mixer below the wave's top goes in the first step";
    EXPECT_EQ(g_Mixers.m_List.head->element, high);
    // Sound 1 as the mixer is destroyed, sound 0 as it is removed.
    EXPECT_EQ(Sounds(), (std::vector<int>{1, 0}));
    for (int i = 0; i < 100 && !Objects().empty(); ++i)
        Fly(0.02f);
    EXPECT_FALSE(InField(b1));
    EXPECT_FALSE(InField(b2));
    EXPECT_TRUE(InField(behind));
    EXPECT_EQ(MixerCount(), 0);
    EXPECT_EQ(g_Bonuses.m_Count, 1) << "the wave drops the blocks' bonuses";
}

TEST_F(FlyingObjects, ObjectsKillTheMixersTheyTouchAndOnlyShellsAndBulletsDieOnThem) {
    struct Case {
        int type;
        bool diesOnMixer;
    };
    for (const Case& c : {Case{FLYING_MISSILE, false}, Case{FLYING_SHELL, true},
                          Case{FLYING_BULLET, true}, Case{FLYING_MILL, false}}) {
        SCOPED_TRACE(c.type);
        g_Machine.m_FlyingObjects.Clear();
        // Every case removes its mixer, so the next one starts with none and a count of 0 proves
        // the kill.
        AddMixer(0.0f, 5.0f);
        Launch(c.type, {0.0f, 0.0f, 0.0f});
        Fly(0.001f);
        EXPECT_EQ(MixerCount(), 0);
        EXPECT_EQ(Objects().empty(), c.diesOnMixer);
        // Sound 1 is counted on its own because an object that dies on the mixer may add sounds of
        // its own.
        EXPECT_EQ(Count(Sounds(), 1), 1);
    }
}

TEST_F(FlyingObjects, AMillTurnsNearTheTopAndEndsFarBelow) {
    // The limit is 0.8 x 56 = 44.8, and the two mills start on either side of it. Both start at x
    // 0 and so have side 1.
    CFlyingObject* low = Launch(FLYING_MILL, {0.0f, 40.0f, -6.0f}, {1, 0, 0});
    CFlyingObject* high = Launch(FLYING_MILL, {0.0f, 50.0f, -6.0f}, {1, 0, 0});
    Fly(0.01f);
    EXPECT_EQ(low->m_Direction, (math::Vec3{1, 0, 0})) << "below 0.8 H it flies straight";
    EXPECT_NEAR(high->m_Direction[1], -0.0185f, 1e-4f) << "side 1 turns it clockwise";
    g_Machine.m_FlyingObjects.Clear();
    // One step of 1.5 takes the mill to y -141.5. Since mills ignore the walls, this lower limit
    // is what removes one from the list.
    Launch(FLYING_MILL, {0.0f, -140.0f, -6.0f}, {0, -1, 0});
    Fly(0.01f);
    EXPECT_TRUE(Objects().empty());
    EXPECT_TRUE(Sounds().empty()) << "silently";
}

// These effects belong to the machine and are moved by the same UpdateFlyingObjects step as the
// objects, so Fly alone drives them.
class FollowingEffects : public FlyingFixture {
protected:
    CExplosion* AddEffect(int type, math::Vec3 origin, math::Vec3 direction = {},
                          math::Vec3 second = {}, uint8_t flag = 0) {
        // The effect is built by hand and appended to the machine's list. Its start time differs
        // from STOPPED_TIME, so it counts as running, and the returned pointer is only for reading
        // and adjusting it.
        auto* e = new CExplosion;
        e->m_Type = static_cast<uint8_t>(type);
        e->m_Origin = origin;
        e->m_EmitDirection = direction;
        e->m_SecondPoint = second;
        e->m_Flag = flag;
        e->m_StartTime = 10.0f;
        g_Machine.m_Effects.m_Effects.AppendElement(e);
        return e;
    }
};

TEST_F(FollowingEffects, ExhaustAndSmokeMoveOnAndStopAtTheEdgeOfTheHalfField) {
    // Effects move at half the objects' speed against half the field, limits 31 and 28. Exhaust
    // rises 3.75 per 0.1 s without needing a direction: 22, 25.75, then 29.5, past 28. Smoke
    // follows its direction by 7.5: 25 to 32.5, past 31 at once.
    CExplosion* exhaust = AddEffect(5, {0, 22, 0});
    CExplosion* smoke = AddEffect(6, {25, 0, 0}, {1, 0, 0});
    Fly(0.1f);
    EXPECT_FLOAT_EQ(exhaust->m_Origin[1], 25.75f);
    EXPECT_FLOAT_EQ(smoke->m_Origin[0], 32.5f);
    EXPECT_EQ(smoke->m_StartTime, STOPPED_TIME) << "beyond half of W";
    EXPECT_NE(exhaust->m_StartTime, STOPPED_TIME);
    Fly(0.1f);
    EXPECT_FLOAT_EQ(smoke->m_Origin[0], 32.5f) << "a stopped smoke stays";
    EXPECT_EQ(exhaust->m_StartTime, STOPPED_TIME) << "beyond half of H";
}

TEST_F(FollowingEffects, MillAndBomberTrailsRunBesideTheirSecondPoint) {
    CExplosion* mill = AddEffect(10, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1);
    CExplosion* bomber = AddEffect(11, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0);
    g_Machine.m_SwayAngle = 0.1f;
    Fly(0.1f);
    // The second points run at half the speed of their objects: 75 per second for the mill and 25
    // for the bomber.
    EXPECT_FLOAT_EQ(mill->m_SecondPoint[1], 7.5f);
    EXPECT_FLOAT_EQ(mill->m_Origin[1], 7.5f) << "it moves with the second point below 0.4 H";
    EXPECT_FLOAT_EQ(bomber->m_SecondPoint[0], 2.5f);
    // Flag 0: second point - (7.5 n + (0, 0, 7 x sway)) - d, n = (0, -1, 0).
    EXPECT_FLOAT_EQ(bomber->m_Origin[0], 2.5f - 1.0f);
    EXPECT_FLOAT_EQ(bomber->m_Origin[1], 7.5f);
    EXPECT_FLOAT_EQ(bomber->m_Origin[2], -0.7f);

    mill->m_SecondPoint = {0, 30, 0};  // above 0.4 H: it turns and the origin runs beside it
    Fly(0.01f);
    // The direction is read after the step, because the turn has just changed it and the origin is
    // placed at right angles to the new one, 2.65 away.
    const math::Vec3 d = mill->m_EmitDirection;
    EXPECT_GT(d[0], 0.0f) << "side 1 turns it clockwise, as the mill";
    const math::Vec3 n = {d[1], -d[0], 0.0f};
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(mill->m_Origin[i], mill->m_SecondPoint[i] + 2.65f * n[i], 1e-4f);

    mill->m_SecondPoint = {0, -72, 0};
    bomber->m_SecondPoint = {176, 0, 0};
    // A step of zero seconds moves nothing, so the stops come from the second points' positions
    // alone.
    Fly(0.0f);
    EXPECT_EQ(mill->m_StartTime, STOPPED_TIME);
    EXPECT_EQ(bomber->m_StartTime, STOPPED_TIME);
}

TEST_F(FollowingEffects, TheSmokeOfAShellThatDiesOnABlockEnds) {
    Place(0, 4, 6, 0);
    Launch(FLYING_SHELL, {-30.0f, 0.0f, 0.0f});  // flies on
    Launch(FLYING_SHELL, {-6.0f, 10.5f, 0.0f});  // dies on the block
    // No field ties a smoke to its shell; they are matched by their order among the running smokes
    // and the shells. The smokes must therefore be added in the order of the launches.
    CExplosion* first = AddEffect(6, {-15, 0, 0}, {0, 1, 0});
    CExplosion* second = AddEffect(6, {-3, 5, 0}, {0, 1, 0});
    Fly(0.001f);
    EXPECT_EQ(Objects().size(), 1u);
    EXPECT_NE(first->m_StartTime, STOPPED_TIME);
    EXPECT_EQ(second->m_StartTime, STOPPED_TIME) << "the second running smoke, of the second shell";
}

}  // namespace
