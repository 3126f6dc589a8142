// The balls' block index must give exactly the list walk's answer (the first block in list
// order that the ball touches, with its face, hit position and hit cell) on any field, also
// while the game moves, drops, pushes, slides, drops forward and removes blocks.
#include <gtest/gtest.h>

#include <random>

#include "field/ball.h"
#include "unit/field/play_fixture.h"

namespace {

class BlockHitIndexTest : public PlayFixture {
protected:
    // Probe balls all over the field, near the blocks' layers, of the radii the game uses.
    void ExpectIndexMatchesWalk(std::mt19937& rng, int probes) {
        std::uniform_real_distribution<float> x(-75.0f, 75.0f), y(-65.0f, 65.0f), z(-30.0f, 3.0f);
        const float radii[] = {2.5f, 2.8f, 3.6f, 6.0f};
        CBall probe;
        for (int i = 0; i < probes; ++i) {
            probe.m_Position = {x(rng), y(rng), z(rng)};
            if (i % 4 == 0) probe.m_Position[2] = -6.0f * static_cast<float>(rng() % 4);
            probe.m_Radius = radii[rng() % 4];
            CBall::BlockHit indexed, walked;
            const bool viaIndex = probe.FindFirstBlockHit(indexed);
            const bool viaList = probe.FindFirstBlockHitInList(walked);
            ASSERT_EQ(viaIndex, viaList) << "probe at " << probe.m_Position[0] << ", "
                                         << probe.m_Position[1] << ", " << probe.m_Position[2];
            if (!viaList) continue;
            ++hits;
            ASSERT_EQ(indexed.block, walked.block);
            ASSERT_EQ(indexed.face, walked.face);
            ASSERT_EQ(indexed.position, walked.position);
            ASSERT_EQ(indexed.cell, walked.cell);
        }
    }

    static void RandomField(std::mt19937& rng) {
        const int styles[] = {0, 0, 0, 10, 59, 61, 63, 80, 81, 82, 83, 84, 85, 74, 164, 14, 66};
        const int count = 60 + static_cast<int>(rng() % 80);
        for (int i = 0; i < count; ++i) {
            const int style = styles[rng() % std::size(styles)];
            // Cells may repeat: then the block listed first must win.
            CBlock* b = Place(style, static_cast<float>(rng() % 10), static_cast<float>(rng() % 8),
                              static_cast<float>(rng() % 4), 1 + static_cast<int>(rng() % 3));
            if (rng() % 6 == 0) {
                b->m_Moving = 1;
                b->m_Move = {rng() % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f};
            }
        }
    }

    int hits = 0;
};

TEST_F(BlockHitIndexTest, RandomFieldsAndMovesGiveTheListWalksAnswer) {
    std::mt19937 rng(19);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        g_GameBlockField.Clear();
        g_BallSet.RemoveAll();
        RandomField(rng);
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(rng() % 628) / 100.0f;
            Serve({static_cast<float>(rng() % 100) - 50.0f, -20.0f, 0.0f},
                  {std::cos(a), std::sin(a), 0.0f}, 120.0f);
        }
        for (int step = 0; step < 150; ++step) {
            ExpectIndexMatchesWalk(rng, 40);
            if (HasFatalFailure()) return;
            g_GameBlockField.Update(0.02f);
            g_BallSet.Update(0.02f);
            if (step % 3 == 0) g_GameBlockField.UpdateFalling(0.05f);
            // Now and then a block is destroyed and removed, or a new one appears.
            if (step % 7 == 0 && g_GameBlockField.m_Blocks.tail != nullptr) {
                auto* node = g_GameBlockField.m_Blocks.head;
                for (unsigned skip = rng() % 20; skip > 0 && node->next != nullptr; --skip)
                    node = node->next;
                CBlock& b = *node->element;
                b.m_Hits = 0;
                b.m_Solidity = 0.0f;
                g_GameBlockField.RemoveOneDestroyed();
            }
            if (step % 11 == 0)
                Place(0, static_cast<float>(rng() % 10), static_cast<float>(rng() % 8), 0.0f);
        }
    }
    EXPECT_GT(hits, 1000) << "the probes must meet blocks";
    // Blocks sharing cells are outside the occupancy grid's rules; the fixture's grid check
    // is not for this field.
    g_GameBlockField.Clear();
}

}  // namespace
