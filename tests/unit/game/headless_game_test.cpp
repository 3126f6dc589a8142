// Whole games played headless over the real objects: a scripted player steers the machine with
// the arrow keys and serves with Space, frame by frame through the fixed update steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/file_io.h"
#include "unit/game/game_fixture.h"

namespace {

// Frames of 25 ms: two update steps each (20 ms and 5 ms).
constexpr float kFrame = 0.025f;

class HeadlessGame : public GameFixture {
protected:
    // Holds Space for one frame: the stuck ball leaves.
    void Serve() {
        Frame(kFrame, {KEY_SPACE});
        Frame(kFrame);
    }

    // The keys that bring the machine to x (within a unit).
    static std::vector<int> KeysToward(float x) {
        const float mx = g_Machine.m_Position[0];
        if (mx < x - 1.0f) return {KEY_RIGHT};
        if (mx > x + 1.0f) return {KEY_LEFT};
        return {};
    }

    // Under the ball, offset so that the bounce sends it towards the first block left: the ball
    // leaves along the line from below the machine's centre through itself.
    static std::vector<int> SteerUnderBall() {
        const CBall* ball = FirstBall();
        if (ball == nullptr) return {};
        float aim = ball->m_Position[0];
        if (const auto* node = g_GameBlockField.m_Blocks.head) {
            const float towards = node->element->m_Position[0] - ball->m_Position[0];
            aim -= std::clamp(towards * 0.25f, -9.0f, 9.0f);
        }
        return KeysToward(aim);
    }

    // Away from the ball, to the side it is not on; with no ball the left arrow stays down.
    static std::vector<int> SteerAwayFromBall() {
        const CBall* ball = FirstBall();
        if (ball == nullptr) return {KEY_LEFT};
        return {ball->m_Position[0] < 0.0f ? KEY_RIGHT : KEY_LEFT};
    }
};

TEST_F(HeadlessGame, PlaysASmallLevelToCompletionAndGoesOnToTheNext) {
    // Four columns (W 26): three blocks in the top row.
    WriteLevel(1, Level(4, 10, {{0, 0}, {1, 0}, {3, 0}}));
    WriteLevel(2, Level(4, 10, {{2, 3}}));
    StartNewGame();
    ASSERT_EQ(BlockCount(), 3);
    EXPECT_EQ(g_GameProgress.m_LevelText, "Level: 1");
    Serve();
    EXPECT_EQ(FirstBall()->m_Stuck, 0);

    uint32_t lastScore = 0;
    int frames = 0;
    std::vector<uint32_t> scores;
    while (g_GameProgress.m_LevelEndCountdown == 0.0f && frames < 8000) {
        Frame(kFrame, SteerUnderBall());
        ++frames;
        ASSERT_EQ(g_GameProgress.m_Lives, 3) << "the ball was lost at frame " << frames;
        if (g_GameProgress.m_Score != lastScore) {
            lastScore = g_GameProgress.m_Score;
            scores.push_back(lastScore);
        }
    }
    ASSERT_GT(g_GameProgress.m_LevelEndCountdown, 0.0f) << "the level was not completed";
    EXPECT_EQ(scores, (std::vector<uint32_t>{100, 200, 300})) << "100 points a block";
    EXPECT_EQ(BlockCount(), 0);
    EXPECT_EQ(g_BallSet.m_BallCount, 0) << "the balls go with the level";

    // The countdown of the delay after a level, then the next level.
    for (int i = 0; i < 200 && g_GameProgress.m_Level == 1; ++i)
        Frame(kFrame);
    EXPECT_EQ(g_GameProgress.m_Level, 2);
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
    EXPECT_EQ(g_GameProgress.m_LevelStartScore, 300u);
    EXPECT_EQ(g_GameProgress.m_Lives, 3);
    EXPECT_EQ(BlockCount(), 1);
    EXPECT_EQ(g_GameApp.m_Profiles[0].bestLevel[0], 2);
    // The intro flight of level 2, then its first ball.
    for (int i = 0; i < 1000 && g_BallSet.m_BallCount == 0; ++i)
        Frame(kFrame);
    EXPECT_EQ(g_GameProgress.m_ShownScore, 300.0f) << "the shown score has caught up";
    EXPECT_EQ(g_GameProgress.m_ScoreText, "Score: 300");
    ASSERT_EQ(g_BallSet.m_BallCount, 1) << "the first ball of level 2 is served";
}

TEST_F(HeadlessGame, LosesEveryLifeToTheGameOverAndRecordsTheScore) {
    // Ten columns (W 62): two full rows to hit on the way.
    std::vector<std::pair<uint32_t, uint32_t>> cells;
    for (uint32_t c = 0; c < 10; ++c) {
        cells.push_back({c, 0});
        cells.push_back({c, 1});
    }
    WriteLevel(1, Level(10, 10, cells));
    StartNewGame();

    std::vector<int> livesSeen{g_GameProgress.m_Lives};
    uint32_t scoreAtLoss = 0;
    int frames = 0;
    while (g_GameProgress.m_GameOver == 0 && frames < 20000) {
        if (FirstBall() != nullptr && FirstBall()->m_Stuck != 0) {
            Serve();
            continue;
        }
        Frame(kFrame, SteerAwayFromBall());
        ++frames;
        if (g_GameProgress.m_Lives != livesSeen.back()) {
            livesSeen.push_back(g_GameProgress.m_Lives);
            EXPECT_GE(g_GameProgress.m_Score, scoreAtLoss) << "a lost ball costs no points";
            scoreAtLoss = g_GameProgress.m_Score;
            EXPECT_EQ(g_GameProgress.m_LivesText,
                      "Lives: " + std::to_string(g_GameProgress.m_Lives));
        }
        ASSERT_EQ(g_GameProgress.m_Level, 1) << "the level must not be completed";
    }
    ASSERT_EQ(g_GameProgress.m_GameOver, 1);
    EXPECT_EQ(livesSeen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_GT(g_GameProgress.m_Score, 0u) << "the balls hit blocks on the way";
    EXPECT_EQ(g_BallSet.m_BallCount, 0);
    EXPECT_EQ(g_GameApp.m_Profiles[0].savedLevel, 0);

    // The field is blown up block by block; the player still holds the arrow key from play.
    const uint32_t finalScore = g_GameProgress.m_Score;
    for (int i = 0; i < 200 && BlockCount() > 0; ++i)
        Frame(kFrame, {KEY_LEFT});
    EXPECT_EQ(BlockCount(), 0);
    EXPECT_EQ(g_GameProgress.m_Score, finalScore);
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING) << "the held key does not count";

    Frame(kFrame);
    Frame(kFrame, {KEY_ENTER});
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    EXPECT_TRUE(ShowsScreen(CMenu::SECTION_MAIN, 4));
    HighScoreTable table;
    table.Read(os::ReadWholeFile(g_GameApp.m_SettingsFolder + "HighScores.dat"), 0, "Nobody");
    EXPECT_EQ(table.names[0], kPlayerName);
    EXPECT_EQ(table.scores[0], std::to_string(finalScore));
}

}  // namespace
