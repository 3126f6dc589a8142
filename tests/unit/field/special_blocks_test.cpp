// The special blocks of the field update and the falling layers of the per-frame rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "unit/field/play_fixture.h"

namespace {

class SpecialBlocks : public PlayFixture {
protected:
    // A plain style 0 block in layer 0 that travels sideways: direction 1 is towards higher
    // columns, -1 towards lower ones.
    static CBlock* Moving(float column, float row, float direction) {
        CBlock* b = Place(0, column, row, 0);
        b->m_Moving = 1;
        b->m_Move = {direction, 0, 0};
        return b;
    }
    static void Steps(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i)
            g_GameBlockField.Update(dt);
    }
};

// Column 8 of a 10-column level: one cell step to column 9 (x 54), then the right wall at
// x + 6 >= 62 turns it back at 55.9 without a cell step.
TEST_F(SpecialBlocks, AMovingBlockTurnsBackAtTheWall) {
    CBlock* b = Moving(8, 2, 1);
    int steps = 0;
    // The step limit ends the loop if the block never turns, so a fault shows up as a failed check
    // and not as a hang.
    while (b->m_Move[0] > 0 && steps < 200) {
        g_GameBlockField.Update(0.01f);
        ++steps;
        EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
    }
    EXPECT_EQ(b->m_Move[0], -1.0f);
    // Cells are 12 wide, so the half width is 6: touching the wall at 62 puts the centre at 56,
    // and it is set back by a further 0.1.
    EXPECT_FLOAT_EQ(b->m_Position[0], 62 - 6 - 0.1f);
    EXPECT_EQ(b->m_Cell[0], 9.0f);
    EXPECT_EQ(g_GameBlockField.GridCell(9, 2, 0), 10);
}

TEST_F(SpecialBlocks, TwoMovingBlocksMeetingBothTurnInTheSameStep) {
    CBlock* a = Moving(2, 2, 1);
    CBlock* b = Moving(4, 2, -1);
    int steps = 0;
    // The blocks start 24 apart with column 3 free between them. The loop stops as soon as either
    // one turns, so finding both reversed afterwards proves it happened in the same step.
    while (a->m_Move[0] > 0 && b->m_Move[0] < 0 && steps < 100) {
        g_GameBlockField.Update(0.01f);
        ++steps;
    }
    EXPECT_EQ(a->m_Move[0], -1.0f);
    EXPECT_EQ(b->m_Move[0], 1.0f);
    EXPECT_LT(b->m_Position[0] - a->m_Position[0], 12.0f) << "they touch";
    // Two half widths make 12, so a distance between 11 and 12 means the blocks turned on first
    // overlap and not after sinking into each other.
    EXPECT_GT(b->m_Position[0] - a->m_Position[0], 11.0f);
}

// The spawned mixers are moved out of the spawn areas after every step, so only the limit of
// 3 per generator holds the generators back.
TEST_F(SpecialBlocks, GeneratorsKeepToTheirLimitAndCycleTheDirections) {
    g_GameProgress.m_Level = 1;
    for (float column : {1.0f, 6.0f}) {
        CBlock* g = Place(STYLE_GENERATOR, column, 1, 0, 50);
        g->m_SpawnTimer = 0.0f;
    }
    g_GameBlockField.m_GeneratorCount = 2;
    std::vector<math::Vec3> directions;
    // 1000 steps of 0.02 are 20 seconds of play, enough for both generators to run into their
    // limit.
    for (int step = 0; step < 1000; ++step) {
        g_GameBlockField.Update(0.02f);
        for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next) {
            CMixer& m = *node->element;
            // A mixer above y -20 is a new one. Parking it at -40 clears the spawn area and also
            // marks it as recorded, so each direction is noted once. It stays in the list and
            // still counts towards the limit.
            if (m.m_Position[1] > -20) {
                directions.push_back(m.m_Direction);
                m.m_Position = {0, -40, 0};
            }
        }
    }
    EXPECT_EQ(g_Mixers.m_Count, 6);
    EXPECT_EQ(g_GameBlockField.m_GeneratorMixers, 6);
    const float s = std::sqrt(0.5f);
    // The fifth and sixth directions are both up and right, so this is not a plain round of four.
    // A round of five whose last step repeats the first gives this list.
    const std::vector<math::Vec3> expected = {{s, s, 0},   {-s, s, 0}, {s, -s, 0},
                                              {-s, -s, 0}, {s, s, 0},  {s, s, 0}};
    ASSERT_EQ(directions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(directions[i][k], expected[i][k], 1e-6f) << "mixer " << i;
    }
}

TEST_F(SpecialBlocks, AGeneratorWaitsWhileAMixerHoldsItsSpawnAreaAndAboveLayer0SpawnsNone) {
    CBlock* g = Place(STYLE_GENERATOR, 1, 1, 0, 50);
    g_GameBlockField.m_GeneratorCount = 2;
    g->m_SpawnTimer = 1.0f;
    // Puts a mixer 3 units below the generator's centre, inside the area it spawns into.
    g_Mixers.Spawn(0, 1, 0, 0, g->m_Position[0], g->m_Position[1] - 3, 0, false);
    Steps(10, 0.05f);
    // Half a second passes, yet the timer still reads 1.0: a blocked generator does not count
    // down, it holds.
    EXPECT_FLOAT_EQ(g->m_SpawnTimer, 1.0f);
    EXPECT_EQ(g->m_SpawnFree, 0);

    g_Mixers.Clear();
    CBlock* high = Place(STYLE_GENERATOR, 6, 1, 2, 50);
    high->m_SpawnTimer = 0.0f;
    // Keeps the layer 0 generator from spawning in this step, so the advance of the cycle can only
    // come from the one in layer 2. That one restarts its timer at 3.5 although no mixer appeared.
    g->m_SpawnTimer = 100.0f;
    g_GameBlockField.Update(0.02f);
    EXPECT_EQ(g_Mixers.m_Count, 0);
    EXPECT_EQ(CBlockField::s_SpawnDirectionCycle, 1) << "the cycle still advances";
    EXPECT_FLOAT_EQ(high->m_SpawnTimer, 3.5f);
}

// The bottom limit is the bottom wall (y -50.5), 1.5 higher while the shield runs.
TEST_F(SpecialBlocks, ADropBlockGoesAtTheBottomLimit) {
    // Without the shield the limit is -50.5, with it -49.0. The same bottom edge of -50.0
    // therefore survives in the first case and is destroyed in the third.
    const struct {
        bool shield;
        float bottom;
        bool destroyed;
    } cases[] = {
        {false, -50.0f, false}, {false, -50.6f, true}, {true, -50.0f, true}, {true, -48.9f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shield " << c.shield << " bottom " << c.bottom);
        g_Machine.m_ShieldTime = c.shield ? 5.0f : 0.0f;
        CBlock* drop = Place(STYLE_DROPPER, 9, 19, 0);
        // The position is the centre and the block is 6 high, so a bottom edge of -50.6 needs a
        // centre of -47.6. The tiny time step below keeps the fall well inside the 0.1 margins.
        drop->m_Position[1] = c.bottom + 3.0f;
        g_GameBlockField.Update(0.001f);
        EXPECT_EQ(InField(drop), !c.destroyed);
        g_GameBlockField.Clear();
    }
}

TEST_F(SpecialBlocks, ADropBlockDropsRowByRowUntilTheCellBelowIsTaken) {
    CBlock* drop = Place(STYLE_DROPPER, 3, 2, 0);
    Place(0, 3, 5, 0);
    Steps(200);
    // The obstacle is in row 5, so row 4 is the last free cell. The block must come to rest
    // exactly on that cell's centre, not where the last step happened to leave it.
    EXPECT_EQ(drop->m_Cell[1], 4.0f);
    EXPECT_EQ(drop->m_Active, 0);
    EXPECT_FLOAT_EQ(drop->m_Position[1], g_Field.CellCentre(3, 4, 0)[1]);
}

TEST_F(SpecialBlocks, ADropBlockOnTheMachineBreaksItOnlyWithABallInPlay) {
    for (const bool ball : {false, true}) {
        SCOPED_TRACE(ball ? "ball in play" : "no ball");
        g_Machine.m_BreakingApart = 0;
        if (ball) Serve({0, 0, 0}, {0, 1, 0});
        CBlock* drop = Place(STYLE_DROPPER, 4, 17, 0);
        drop->m_Position = {0, g_Machine.m_Position[1] + 2.0f, 0};
        g_GameBlockField.Update(0.001f);
        // The drop block is used up on the machine in both cases; only the breaking depends on the
        // ball.
        EXPECT_FALSE(InField(drop));
        EXPECT_EQ(g_Machine.m_BreakingApart, ball ? 1 : 0);
        EXPECT_EQ(g_BallSet.m_BallCount, 0);
        if (ball) {
            const std::vector<int> sounds = Sounds();
            // The sounds are not read in the first round, so this list covers both rounds. A count
            // of 1 also shows that the drop without a ball did not play sound 19.
            EXPECT_EQ(Count(sounds, 19), 1);
        }
    }
}

// An explosive block set off by a neighbour burns its 0.2 s fuse, then destroys the blocks
// beside, above and below it and one layer nearer the camera.
TEST_F(SpecialBlocks, AnExplosiveBlockExplodesWhenItsFuseHasBurnt) {
    CBlock* explosive = Place(61, 4, 4, 0);
    // An explosive block with no hits left counts as set off and starts to burn. The neighbours
    // get 3 hits to show that the blast destroys them whatever they have left, while the diagonal
    // one has a single hit and must still survive.
    explosive->m_Hits = 0;
    CBlock* above = Place(0, 4, 3, 0, 3);
    CBlock* right = Place(0, 5, 4, 0, 3);
    CBlock* front = Place(0, 4, 4, 1, 3);
    CBlock* diagonal = Place(0, 5, 5, 0);
    float elapsed = 0.0f;
    while (InField(explosive) && elapsed < 1.0f) {
        EXPECT_TRUE(InField(above) && InField(right));
        g_GameBlockField.Update(0.02f);
        elapsed += 0.02f;
    }
    EXPECT_GT(elapsed, 0.19f);
    // The fuse of 0.2 s is about ten steps of 0.02; the window allows for rounding and for the
    // step in which the block goes.
    EXPECT_LT(elapsed, 0.25f);
    EXPECT_FALSE(InField(above) || InField(right) || InField(front));
    EXPECT_TRUE(InField(diagonal));
}

TEST_F(SpecialBlocks, AChainReachesAnExplosiveNeighbourOnlyAfterItsOwnFuse) {
    CBlock* first = Place(61, 2, 4, 0);
    first->m_Hits = 0;
    // Leaves less burning than one 0.02 step takes, so the first block explodes in the very next
    // update.
    first->m_Solidity = 0.01f;
    CBlock* second = Place(61, 3, 4, 0);
    second->m_Bonus = 5;
    CBlock* beyond = Place(0, 4, 4, 0);
    g_GameBlockField.Update(0.02f);
    EXPECT_FALSE(InField(first));
    ASSERT_TRUE(InField(second));
    EXPECT_EQ(second->m_Hits, 0);
    EXPECT_EQ(g_Bonuses.m_Count, 1) << "its bonus drops as it is set off";
    // The chain moves one block at a time: the second is set off but still stands, so its own
    // neighbour is untouched until 12 more steps, 0.24 s, have outlasted its fuse.
    EXPECT_TRUE(InField(beyond));
    Steps(12, 0.02f);
    EXPECT_FALSE(InField(second));
    EXPECT_FALSE(InField(beyond));
    EXPECT_EQ(g_Bonuses.m_Count, 1);
}

TEST_F(SpecialBlocks, ABallHittingABurningExplosiveDoesNotDropItsBonusAgain) {
    CBlock* burning = Place(61, 4, 3, 0);
    burning->m_Hits = 0;
    burning->m_Bonus = 5;
    // The ball starts right at the underside of column 4, row 3 and has speed 0, so the hit comes
    // from where it stands.
    CBall* ball = Serve({-6, 28, 0}, {0, 1, 0}, 0.0f);
    ball->Update(0.001f);
    EXPECT_FALSE(InField(burning));
    // The hits were set to 0 by hand, so no bonus fell earlier; a count of 0 means the ball
    // destroyed the block without releasing one.
    EXPECT_EQ(g_Bonuses.m_Count, 0);
}

// A pusher hit by a ball takes the next cell at once and slides into it, destroying the block
// standing there.
TEST_F(SpecialBlocks, APushedPusherSlidesOneCellAndDestroysWhatItMeets) {
    CBlock* pusher = Place(STYLE_PUSHER_LEFT, 4, 3, 0, 50);
    pusher->m_Move = {-1, 0, 0};
    CBlock* victim = Place(0, 3, 3, 0, 3);
    CBall* ball = Serve({-6, 28, 0}, {0, 1, 0}, 0.0f);
    ball->Update(0.001f);
    EXPECT_FALSE(InField(victim));
    // The cell changes in the same update as the hit, while the position is still on its way;
    // m_Active stays 1 until the slide ends on the centre of the new cell.
    EXPECT_EQ(pusher->m_Cell[0], 3.0f);
    EXPECT_EQ(pusher->m_Active, 1);
    Steps(20);
    EXPECT_EQ(pusher->m_Active, 0);
    EXPECT_FLOAT_EQ(pusher->m_Position[0], g_Field.CellCentre(3, 3, 0)[0]);
}

TEST_F(SpecialBlocks, AReleasedSwitchSlidesOutDestroyingTheRowAndGoesAtTheWall) {
    CBlock* sw = Place(STYLE_SWITCH_LEFT, 5, 3, 0, 50);
    sw->m_Active = 1;
    sw->m_Move = {-1, 0, 0};
    // Column 1 is left empty to show that the switch goes on across a gap. The blocks have 3 hits
    // each and are still destroyed in passing, so only the block in row 4 is left to count.
    for (float column : {0.0f, 2.0f, 3.0f})
        Place(0, column, 3, 0, 3);
    Place(0, 2, 4, 0);  // another row
    Steps(100);
    EXPECT_FALSE(InField(sw));
    EXPECT_EQ(BlockCount(), 1);
}

class FallingLayers : public SpecialBlocks {};

TEST_F(FallingLayers, ABlockInLayer2WithNothingBelowFallsToLayer0InOneSecond) {
    CBlock* b = Place(0, 3, 3, 2);
    float elapsed = 0.0f;
    g_GameBlockField.UpdateFalling(0.05f);
    elapsed += 0.05f;
    // The grid is updated at the start of the fall and m_FallDistance holds the way still to go,
    // so no other block can take the target cell meanwhile.
    EXPECT_EQ(b->m_Cell[2], 0.0f) << "the cells move down at once";
    EXPECT_TRUE(GridMatchesBlocks(g_GameBlockField));
    while (b->m_FallDistance > 0.0f && elapsed < 2.0f) {
        // Reading the sounds also clears them, so the final check proves that sound 23 is played
        // once, on landing, and not during the fall.
        EXPECT_TRUE(Sounds().empty());
        g_GameBlockField.UpdateFalling(0.05f);
        elapsed += 0.05f;
    }
    // Two layers are 12 units at 12 units a second. The tolerance lets rounding cost one extra
    // step of 0.05.
    EXPECT_NEAR(elapsed, 1.0f, 0.051f);
    EXPECT_EQ(b->m_Position[2], 0.0f);
    EXPECT_EQ(Sounds(), std::vector<int>{23});
}

TEST_F(FallingLayers, ABlockLandsOnTheFirstTakenCellBelowItsFootprint) {
    Place(0, 3, 3, 0);
    Place(0, 3, 3, 1);
    CBlock* wide = Place(74, 2, 3, 3);  // columns 2 and 3
    CBlock* lone = Place(0, 7, 7, 3);
    g_GameBlockField.UpdateFalling(0.01f);
    // The space under column 2 is empty, but column 3 is taken up to layer 1. One blocked cell is
    // enough to hold the whole block in layer 2.
    EXPECT_EQ(wide->m_Cell[2], 2.0f);
    EXPECT_EQ(lone->m_Cell[2], 0.0f);
    // One layer is 6 units, and 0.01 s at 12 units a second has already used up 0.12.
    EXPECT_FLOAT_EQ(wide->m_FallDistance, 6.0f - 0.12f);
}

TEST_F(FallingLayers, EmittersFollowTheirBlocksAndTheRecountSkipsIndestructibles) {
    CBlock* emitter = Place(STYLE_EMITTER_2, 3, 3, 2);
    Place(STYLE_INDESTRUCTIBLE, 5, 5, 0);
    auto* burst = new CExplosion;
    auto* effect = new CExplosion;
    // Only this one is made type 4. The other comes first in the list and must be passed over,
    // keeping its origin at zero.
    effect->m_Type = 4;
    g_Explosions.m_Effects.AppendElement(burst);
    g_Explosions.m_Effects.AppendElement(effect);
    g_GameBlockField.UpdateFalling(0.5f);
    EXPECT_EQ(g_GameBlockField.m_BlocksLeft, 1);
    const math::Vec3& p = emitter->m_Position;
    // The effect takes half the block's x and y, and a z 2.5 in front of the block. After 0.5 s
    // the block has fallen 6 of its 12 units and stands at z -6, so the effect follows the fall
    // and not the target cell.
    EXPECT_EQ(effect->m_Origin, (math::Vec3{p[0] / 2, p[1] / 2, -6.0f - 2.5f}));
    EXPECT_EQ(burst->m_Origin, (math::Vec3{0, 0, 0}));
}

}  // namespace
