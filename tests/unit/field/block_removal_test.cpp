// Removal of destroyed blocks, the reveal of hidden blocks, the recount and the level-complete
// test.
#include <gtest/gtest.h>

#include "unit/field/play_fixture.h"

namespace {

// The tests call RemoveOneDestroyed directly, so each call's effect on the list, score, sounds and
// bonuses is seen alone.
class BlockRemoval : public PlayFixture {
protected:
    // Destroyed as the callers leave a block: no hits, as a rule no solidity.
    static CBlock* Destroyed(int style, float column, float row, float solidity = 0.0f) {
        // Place puts in a standing block at layer 0. Hits and solidity are overwritten afterwards,
        // so the block is already in the list when it becomes destroyed.
        CBlock* b = Place(style, column, row, 0);
        b->m_Hits = 0;
        b->m_Solidity = solidity;
        return b;
    }
};

// The first destroyed block that may go: not an explosive block with a burning fuse, not a
// multi-cell block that still shrinks.
TEST_F(BlockRemoval, TakesTheFirstBlockThatMayGo) {
    CBlock* shrinking = Destroyed(74, 0, 0, 0.2f);  // two columns, still shrinking
    CBlock* burning = Destroyed(61, 3, 0, 0.2f);    // explosive, fuse burning
    CBlock* standing = Place(0, 4, 0, 0);
    CBlock* single = Destroyed(0, 5, 0);
    // The first two destroyed blocks have solidity 0.2 and may not go yet, so the search has to
    // walk past them and past a standing block.
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_FALSE(InField(single));
    EXPECT_TRUE(InField(shrinking) && InField(burning) && InField(standing));

    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(BlockCount(), 3) << "nothing else may go";

    // Both blocks qualify now, but one call takes only one: the block placed first.
    shrinking->m_Solidity = 0.0f;
    burning->m_Solidity = 0.0f;
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_FALSE(InField(shrinking)) << "list order";
    EXPECT_TRUE(InField(burning));
}

TEST_F(BlockRemoval, ScoresByStyleButNotAfterGameOver) {
    const struct {
        int style;
        uint32_t points;
    } cases[] = {{0, 100}, {6, 200}, {59, 300}, {63, 500}, {164, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Reset for each style, so the expected value is the points of one removal and not a
        // running sum.
        g_GameProgress.m_Score = 0;
        Destroyed(c.style, 2, 2);
        g_GameBlockField.RemoveOneDestroyed();
        EXPECT_EQ(g_GameProgress.m_Score, c.points);
    }
    g_GameProgress.m_GameOver = 1;
    g_GameProgress.m_Score = 0;
    Destroyed(0, 2, 2);
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(g_GameProgress.m_Score, 0u);
}

TEST_F(BlockRemoval, TheSoundIsThrottledAndTranslucentBlocksSoundDifferently) {
    for (int i = 0; i < 3; ++i)
        Destroyed(0, static_cast<float>(i), 0);
    for (int i = 0; i < 3; ++i)
        g_GameBlockField.RemoveOneDestroyed();
    // Sounds() has to hand over only what was played since its last call, because the loop below
    // expects one entry per round.
    EXPECT_EQ(Sounds(), std::vector<int>{0}) << "three removals in one step, one sound";
    EXPECT_FLOAT_EQ(g_GameBlockField.m_SoundThrottle, 0.12f);

    // The two alphas lie on either side of the limit: 0x88 (136) still sounds translucent, 0x89
    // (137) sounds like a solid block.
    const struct {
        uint32_t colour;
        int sound;
    } cases[] = {{0x88FFFFFF, 27}, {0x89000000, 0}};
    for (const auto& c : cases) {
        // The throttle set by the previous removal would swallow this sound.
        g_GameBlockField.m_SoundThrottle = 0.0f;
        Destroyed(0, 1, 1)->SetColour(c.colour);
        g_GameBlockField.RemoveOneDestroyed();
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
    }
}

TEST_F(BlockRemoval, TheUpdateLowersTheThrottle) {
    g_GameBlockField.m_SoundThrottle = 0.12f;
    g_GameBlockField.Update(0.1f);
    EXPECT_NEAR(g_GameBlockField.m_SoundThrottle, 0.02f, 1e-6f);
    // 0.02 - 0.1 would be negative; the throttle has to stop at exactly 0, hence the comparison
    // without tolerance.
    g_GameBlockField.Update(0.1f);
    EXPECT_EQ(g_GameBlockField.m_SoundThrottle, 0.0f);
}

// A hidden block stays hidden while anything stands between it and the camera.
TEST_F(BlockRemoval, AHiddenBlockShowsOnlyWhenItsLastCoverGoes) {
    CBlock* hidden = Place(0, 2, 2, 0, 2);
    hidden->SetColour(0x00FF0000);
    // Nothing covers this block, so its style alone has to keep it hidden.
    CBlock* hiddenEmitter = Place(STYLE_EMITTER, 5, 5, 0, 2);
    hiddenEmitter->SetColour(0x00FF0000);
    // The covers stand at layers 1 and 3 with a gap at 2, so a test of the next layer alone would
    // reveal the block too early.
    CBlock* near = Place(0, 2, 2, 1);
    CBlock* nearer = Place(0, 2, 2, 3);

    near->m_Hits = 0;
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(hidden->m_Colour, 0x00FF0000u) << "still covered at layer 3";
    EXPECT_EQ(hidden->m_Hits, 2);

    nearer->m_Hits = 0;
    g_GameBlockField.RemoveOneDestroyed();
    // The reveal changes only the alpha, 0x00 to 0x78, takes back one of the two hits and carries
    // the alpha over to the material.
    EXPECT_EQ(hidden->m_Colour, 0x78FF0000u);
    EXPECT_EQ(hidden->m_Hits, 1);
    EXPECT_FLOAT_EQ(hidden->m_Material.Diffuse.a, 0x78 / 255.0f);
    EXPECT_EQ(hiddenEmitter->m_Colour, 0x00FF0000u) << "an emitter block is never revealed";
}

TEST_F(BlockRemoval, TheTimedBonusCountsDownOverBlocksWithoutABonus) {
    // Two removals without a bonus are needed: 2 to 1 drops nothing, and the next one drops a
    // bonus and starts a new delay.
    g_GameProgress.m_BonusCountdown = 2;
    CBlock* carrier = Destroyed(0, 1, 1);
    carrier->m_Bonus = 3;
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(g_GameProgress.m_BonusCountdown, 2) << "a block with its own bonus";
    EXPECT_EQ(g_Bonuses.m_Count, 0) << "its own bonus drops where it was destroyed";

    Destroyed(0, 1, 1);
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(g_GameProgress.m_BonusCountdown, 1);
    EXPECT_EQ(g_Bonuses.m_Count, 0);

    CBlock* last = Destroyed(0, 7, 4);
    // Copied before the call, because the block leaves the field in it.
    const math::Vec3 at = last->m_Position;
    g_GameBlockField.RemoveOneDestroyed();
    ASSERT_EQ(g_Bonuses.m_Count, 1);
    EXPECT_EQ(g_Bonuses.m_List.head->element->m_Position, (math::Vec3{at[0], at[1], 0}));
    EXPECT_GE(g_GameProgress.m_BonusCountdown, 14) << "a new delay";
    EXPECT_EQ(g_GameProgress.m_PrevBonusKind, g_Bonuses.m_List.head->element->m_Kind);
}

TEST_F(BlockRemoval, NothingToRemoveChangesNothing) {
    // At 1 the next counted removal would drop a bonus, so a call that counted without removing
    // would show here.
    g_GameProgress.m_BonusCountdown = 1;
    Place(0, 1, 1, 0);
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(BlockCount(), 1);
    EXPECT_EQ(g_GameProgress.m_BonusCountdown, 1);
    EXPECT_EQ(g_Bonuses.m_Count, 0);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BlockRemoval, ForgetsTowerTargetsOnTheWayAndStopsAnEmitter) {
    // The target is a standing block ahead of the emitter in the list; being passed is enough to
    // clear the tower's pointer.
    CBlock* target = Place(0, 0, 0, 0);
    CBlock* emitter = Destroyed(STYLE_EMITTER, 3, 2);
    g_Towers.m_TargetLeft = target;
    auto* effect = new CExplosion;
    effect->m_Type = 4;
    // The effect is tied to its emitter by type and place: half the block's x and y, at z -2.5. It
    // is read again after the removal, so the removal may stop it but not free it.
    effect->m_Origin = {emitter->m_Position[0] / 2, emitter->m_Position[1] / 2, -2.5f};
    g_Explosions.m_Effects.AppendElement(effect);
    g_GameBlockField.RemoveOneDestroyed();
    EXPECT_EQ(g_Towers.m_TargetLeft, nullptr);
    EXPECT_EQ(effect->m_StartTime, STOPPED_TIME);
}

class LevelComplete : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_GameProgress.m_DelayAfterLevel = 3.0f;
        // None of the three keeps the level from ending, though the box is still counted in
        // m_BlocksLeft.
        Place(STYLE_INDESTRUCTIBLE, 0, 0, 0);
        Place(STYLE_GENERATOR, 2, 0, 0);
        Place(STYLE_BOX, 4, 0, 0);
    }
    // One frame in the order of the phases, before and after drawing, each with a step of 0.02.
    static void Frame() {
        g_GameBlockField.RunFrameRules(CBlockField::FramePhase::BeforeDrawing, 0.02f);
        g_GameBlockField.RunFrameRules(CBlockField::FramePhase::AfterDrawing, 0.02f);
    }
};

TEST_F(LevelComplete, FiresOnceWhenOnlyBlocksThatDoNotCountAreLeft) {
    Serve({0, 0, 0}, {0, 1, 0});
    Frame();
    EXPECT_FLOAT_EQ(g_GameProgress.m_LevelEndCountdown, 3.0f);
    EXPECT_EQ(g_BallSet.m_BallCount, 0) << "the balls go";
    EXPECT_EQ(g_GameBlockField.m_BlocksLeft, 1) << "the box counts";

    // A countdown already under way. Firing again would set it back to 3.0 and take the new ball
    // away.
    g_GameProgress.m_LevelEndCountdown = 2.5f;
    Serve({0, 0, 0}, {0, 1, 0});
    Frame();
    EXPECT_FLOAT_EQ(g_GameProgress.m_LevelEndCountdown, 2.5f) << "not during the countdown";
    EXPECT_EQ(g_BallSet.m_BallCount, 1);
}

TEST_F(LevelComplete, NotAfterGameOverNorWhileABlockThatCountsIsLeft) {
    g_GameProgress.m_GameOver = 1;
    Frame();
    EXPECT_EQ(g_GameProgress.m_LevelEndCountdown, 0.0f);

    g_GameProgress.m_GameOver = 0;
    // It counts until it leaves the field: the box and this block make 2, and the countdown stays
    // at 0.
    Place(0, 6, 0, 0)->m_Hits = 0;  // destroyed, not yet removed
    Frame();
    EXPECT_EQ(g_GameProgress.m_LevelEndCountdown, 0.0f);
    EXPECT_EQ(g_GameBlockField.m_BlocksLeft, 2);
}

}  // namespace
