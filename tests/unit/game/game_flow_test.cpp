/*
 * Plays the game from level start through lost balls, level end, pack end and game over, and
 * checks what is left in the shared global objects, the profile, the menu and the high-score file.
 * A test works on the fixture's fresh objects and small level files, sets fields directly to reach
 * a situation quickly, then calls the game or steps Frame() until the result shows. StartLevel
 * acts on the game state it finds: from the menu or the pause menu it begins a new game, from play
 * it goes on to the next level, so the state has to be right before the call. Waiting loops carry
 * a step limit, so an event that never comes ends in a failed check and not in a hang.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "field/block_style.h"
#include "platform/os/crt_rand.h"
#include "platform/os/file_io.h"
#include "unit/game/game_fixture.h"

namespace {

// The pack has just two levels here, so level 2 is the last one and a further start from play
// finishes the pack.
class GameFlow : public GameFixture {
protected:
    // StartLevel reads the level files, so a test can still replace level 1 by writing it again
    // before StartNewGame.
    void SetUp() override {
        GameFixture::SetUp();
        // Level 1 has two blocks, the number the reset test counts after each start.
        WriteLevel(1, Level(10, 10, {{0, 0}, {9, 0}}));
        WriteLevel(2, Level(10, 10, {{4, 2}}));
    }

    // Profile 0 is the one the fixture makes current. Its per-pack arrays count from zero, so
    // index 0 is pack 1.
    CProfile& Profile() { return g_GameApp.m_Profiles[0]; }

    // Lets the last ball go out of play, the towers' beams take it away and the ball set's
    // wait run out.
    void LoseBall() {
        // A fatal assertion leaves only this helper and the calling test runs on, so callers check
        // the outcome themselves.
        ASSERT_NE(FirstBall(), nullptr);
        FirstBall()->m_InPlay = 0;
        // Armed by hand, so the test does not depend on how the towers come to that state in play.
        g_Towers.m_Armed = 1;
        for (int i = 0; i < 500 && g_BallSet.m_BallCount != 0; ++i)
            Frame(FIXED_TIME_STEP);
        ASSERT_EQ(g_BallSet.m_BallCount, 0);
        // The ball set waits half a second on the time source before the handler runs.
        for (int i = 0; i < 60 && g_BallSet.m_BallCount == 0 && g_GameProgress.m_GameOver == 0; ++i)
            Frame(FIXED_TIME_STEP);
    }
};

// Every playing object, made dirty before a level start, is back at its start value after it.
struct ResetCase {
    const char* what;
    // Runs just before the level start and isReset just after it. Both work on the global objects
    // and need no captures.
    std::function<void()> dirty;
    std::function<bool()> isReset;
};

// The cases share one set of objects and run in order, so each one also starts from what the
// previous level start left behind.
TEST_F(GameFlow, LevelStartResetsEveryPlayingObject) {
    StartNewGame();
    const std::vector<ResetCase> cases = {
        {"ball speed", [] { g_BallSet.m_CurrentSpeed = 170.0f; },
         [] { return g_BallSet.m_CurrentSpeed == g_BallSet.m_StartSpeed; }},
        {"ball modes", [] { g_BallSet.m_ModeFlags = CBallSet::MODE_NORMAL | CBallSet::MODE_FIRE; },
         [] { return g_BallSet.m_ModeFlags == CBallSet::MODE_NORMAL; }},
        {"curve and zig-zag timers",
         [] { g_BallSet.m_CurveTimer = g_BallSet.m_ZigZagTimer = 7.0f; },
         [] { return g_BallSet.m_CurveTimer == 0.0f && g_BallSet.m_ZigZagTimer == 0.0f; }},
        {"sound throttle", [] { g_GameBlockField.m_SoundThrottle = 0.1f; },
         [] { return g_GameBlockField.m_SoundThrottle == 0.0f; }},
        {"blocks of the old level", [] { g_GameBlockField.AddBlock(100, 100, 0); },
         [] {
             // The block count after each start guards this too: a surviving extra block would
             // make it 3, not 2.
             return g_GameBlockField.FindBlockAt({100, 100, 0}) == nullptr;
         }},
        {"bonuses", [] { g_Bonuses.AddBonus(0, 0, 0, 3, false); },
         [] { return g_Bonuses.m_Count == 0 && g_Bonuses.m_NextDropTimer == 3.5f; }},
        {"mixers", [] { g_Mixers.Spawn(0, 1, 0, 0, 0, 0, 0, false); },
         [] { return g_Mixers.m_Count == 0; }},
        {"shield", [] { g_Machine.m_ShieldTime = 9.0f; },
         [] { return g_Machine.m_ShieldTime == 0.0f; }},
        {"width",
         [] {
             g_Machine.ChangeWidth(true);
             // The short update gives the machine a step to act on the change, so that the scale
             // and the half width are covered as well as the level.
             g_Machine.Update(0.01f);
         },
         [] {
             return g_Machine.m_WidthLevel == 0 && g_Machine.m_WidthScale == 1.0f &&
                    g_Machine.m_HalfWidth == g_Machine.m_BaseHalfWidth;
         }},
        {"magnet and weapon",
         [] {
             g_Machine.m_Magnet = 1;
             g_Machine.m_Weapon = WEAPON_GUN;
             g_Machine.m_Ammo = 4;
         },
         [] {
             return g_Machine.m_Magnet == 0 && g_Machine.m_Weapon == WEAPON_NONE &&
                    g_Machine.m_Ammo == 0;
         }},
        {"dip and recoil",
         [] {
             g_Machine.m_Dip = -1.0f;
             g_Machine.m_DipDirection = -1;
             g_Machine.m_Recoil = -2.0f;
             g_Machine.m_RecoilDirection = 1;
         },
         [] {
             return g_Machine.m_Dip == 0.0f && g_Machine.m_DipDirection == 0 &&
                    g_Machine.m_Recoil == 0.0f && g_Machine.m_RecoilDirection == 0;
         }},
        {"break-apart",
         [] {
             g_Machine.m_BreakingApart = 1;
             g_Machine.m_BreakApartValue = 3.0f;
         },
         [] { return g_Machine.m_BreakingApart == 0 && g_Machine.m_BreakApartValue == 255.0f; }},
        {"charge pulse",
         [] {
             g_Machine.m_ChargePulse = 0.3f;
             g_Machine.m_ChargePulseDirection = 1.0f;
         },
         [] {
             // The start value is not zero for every field. The pulse begins at 1 with direction
             // -1, so a reset that merely cleared the fields would fail here, as it would for the
             // 255 of the break-apart and the 45 of the plane countdown.
             return g_Machine.m_ChargePulse == 1.0f && g_Machine.m_ChargePulseDirection == -1.0f;
         }},
        {"plane countdown", [] { g_GameProgress.m_PlaneCountdown = 2.0f; },
         [] { return g_GameProgress.m_PlaneCountdown == 45.0f; }},
        {"bonus choice",
         [] {
             g_GameProgress.m_PrevBonusKind = 4;
             g_GameProgress.m_BatteryCount = 2;
             g_GameProgress.m_BonusCountdown = 77;
         },
         [] {
             // The bonus countdown has no single start value, so the check takes 3 or 4; the 77
             // set before lies well outside.
             return g_GameProgress.m_PrevBonusKind == -1 && g_GameProgress.m_BatteryCount == 0 &&
                    g_GameProgress.m_BonusCountdown >= 3 && g_GameProgress.m_BonusCountdown <= 4;
         }},
        {"towers",
         [] {
             g_Towers.m_Armed = g_Towers.m_Active = 1;
             g_Towers.m_ActiveTime = 5.0f;
             g_Towers.m_AimLeft = {1, 0, 0};
         },
         [] {
             // Both aims must point straight down after the start, although only the left one was
             // turned away.
             return g_Towers.m_Armed == 0 && g_Towers.m_Active == 0 &&
                    g_Towers.m_ActiveTime == 0.0f && g_Towers.m_AimLeft == math::Vec3{0, -1, 0} &&
                    g_Towers.m_AimRight == math::Vec3{0, -1, 0};
         }},
        {"laser beams", [] { g_LaserBeams.m_BeamCount = 2; },
         [] { return g_LaserBeams.m_BeamCount == 0; }},
        {"balls", [] { g_BallSet.AddBall(0, 1, 0, 0, 0, 0, false); },
         [] { return g_BallSet.m_BallCount == 0; }},
        {"level-end countdown and game over",
         [] {
             g_GameProgress.m_GameOver = 1;
             g_GameProgress.m_LevelEndCountdown = 0.5f;
         },
         [] { return g_GameProgress.m_GameOver == 0 && g_GameProgress.m_LevelEndCountdown == 0; }},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.dirty();
        // The previous start left the state at playing, and a start from there would go on to
        // level 2 instead of loading level 1 again.
        g_GameApp.m_GameState = GAME_STATE_MENU;
        g_GameProgress.m_Level = 1;
        g_GameProgress.StartLevel();
        EXPECT_TRUE(c.isReset());
        EXPECT_EQ(BlockCount(), 2) << "the level is loaded after the resets";
    }
}

TEST_F(GameFlow, LevelStartLoadsTheLevelAndStartsAnIntroFlightOfKindTwoOrThree) {
    std::vector<int> kinds;
    for (int i = 0; i < 12; ++i) {
        // No frame runs in this loop, so the virtual clock would otherwise stand still. The
        // growing advance, 0.137 s and then 0.274 s, gives each start a different time.
        clock.Advance(0.137 * (i + 1));
        g_GameApp.m_GameState = GAME_STATE_MENU;
        g_GameProgress.m_Level = 1;
        g_GameProgress.StartLevel();
        kinds.push_back(g_GameProgress.m_IntroFlight);
        EXPECT_EQ(g_BallSet.m_BallCount, 0) << "the first ball comes at the end of the flight";
    }
    for (int kind : kinds)
        EXPECT_TRUE(kind == 2 || kind == 3);
    // Each kind has to turn up among the twelve starts; a choice stuck on 2 would pass the loop
    // above but fail here.
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), 2), 0);
    EXPECT_NE(std::count(kinds.begin(), kinds.end(), 3), 0);

    // The flight's end serves the first ball stuck on top of the machine.
    for (int i = 0; i < 1000 && g_GameProgress.m_IntroFlight != 0; ++i)
        Frame(FIXED_TIME_STEP);
    ASSERT_NE(FirstBall(), nullptr);
    EXPECT_EQ(FirstBall()->m_Stuck, 1);
    // The ball's centre lies one radius above the machine's top, so the ball rests on it without
    // overlapping.
    EXPECT_FLOAT_EQ(FirstBall()->m_Position[1],
                    g_Machine.m_Position[1] + g_Machine.m_Height + g_BallSet.m_Radius1);
    // The whole list is compared, so a message left over from one of the eleven earlier starts
    // would fail the test too.
    EXPECT_EQ(MessageKeys(), (std::vector<std::string>{"1/0", "-1/0"}));
}

TEST_F(GameFlow, EveryLevelLoadSwitchesTheTuneAndAMissingLevelDoesNot) {
    // Filters the recorded audio calls down to those that begin with the tune change; rfind with
    // position 0 matches only at the start of the string.
    const auto tuneMoves = [&] {
        std::vector<std::string> moves;
        for (const std::string& call : audio->Calls())
            if (call.rfind("SetMusicOrder", 0) == 0) moves.push_back(call);
        return moves;
    };
    // Drops what the backend recorded during set-up, so that the list holds only the calls of the
    // level starts.
    audio->ClearCalls();
    g_GameApp.m_GameState = GAME_STATE_MENU;
    g_GameProgress.m_Level = 1;
    g_GameProgress.StartLevel();  // level 1
    g_GameProgress.StartLevel();  // level 2, from play
    EXPECT_EQ(tuneMoves(), (std::vector<std::string>{"SetMusicOrder 20", "SetMusicOrder 0"}));
    g_GameProgress.StartLevel();  // there is no level 3: the pack is finished
    // The calls are not cleared between the starts, so a size still at 2 means the third start
    // added no tune change.
    EXPECT_EQ(tuneMoves().size(), 2u) << "nothing was loaded";
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
}

// State, level and score are put in place before StartLevel and the expected values are read after
// it. Lives need no input column, since each case begins with 1: a new game raises it to 3, the
// next level keeps it.
struct StartCase {
    const char* what;
    int state;
    uint8_t level;
    uint32_t score;
    uint8_t expectedLevel;
    uint8_t expectedLives;
    uint32_t expectedScore;
    // A new game at level 2 leaves the best level at 1. It rises to 2 only in the case that gets
    // there from play.
    int32_t expectedBest;
};

// A new game keeps the stored level when it is in range, so 2 stays 2, while 0 and 150 become 1. A
// start from play moves on first, so a stored 1 becomes 2.
TEST_F(GameFlow, NewGameOrNextLevelByTheStateItStartsFrom) {
    const std::vector<StartCase> cases = {
        {"new game from the menu", GAME_STATE_MENU, 2, 900, 2, 3, 0, 1},
        {"new game from the pause menu", GAME_STATE_PAUSED, 1, 900, 1, 3, 0, 1},
        {"a stored level 0 starts at 1", GAME_STATE_MENU, 0, 0, 1, 3, 0, 1},
        {"a stored level above 100 starts at 1", GAME_STATE_MENU, 150, 0, 1, 3, 0, 1},
        {"next level while playing", GAME_STATE_PLAYING, 1, 900, 2, 1, 900, 2},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the progress of the case before, so that the best level is not carried from one
        // case to the next.
        Profile().ResetProgress();
        // Pack 1 is marked as finished so that both outcomes can be seen: a new game clears the
        // mark, the next level keeps it.
        Profile().packFinished = {1, 1, 0, 0};
        g_Machine.m_SuperCharge = 2;
        g_GameProgress.m_Lives = 1;
        g_GameProgress.m_Score = c.score;
        g_GameProgress.m_ShownScore = static_cast<float>(c.score);
        g_GameApp.m_GameState = c.state;
        g_GameProgress.m_Level = c.level;
        g_GameProgress.StartLevel();

        EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
        EXPECT_EQ(g_GameProgress.m_Level, c.expectedLevel);
        EXPECT_EQ(g_GameProgress.m_Lives, c.expectedLives);
        EXPECT_EQ(g_GameProgress.m_Score, c.expectedScore);
        EXPECT_EQ(g_GameProgress.m_LevelStartScore, c.expectedScore);
        EXPECT_EQ(Profile().currentLevel[0], c.expectedLevel);
        EXPECT_EQ(Profile().bestLevel[0], c.expectedBest);
        EXPECT_TRUE(input->MouseExclusive());
        // The saved game is the level just started.
        EXPECT_EQ(Profile().savedLevel, c.expectedLevel);
        EXPECT_EQ(Profile().savedLives, c.expectedLives);
        EXPECT_EQ(Profile().savedScore, static_cast<int32_t>(c.expectedScore));
        // Parts the cases for the checks below: a new game drops the super charge and the finished
        // mark, the next level carries both over as 2 and 1.
        const bool newGame = c.state != GAME_STATE_PLAYING;
        EXPECT_EQ(Profile().savedSuperCharge, newGame ? 0 : 2);
        EXPECT_EQ(Profile().packFinished[0], newGame ? 0 : 1);
        // On the next level the shown score stays at 900 and does not count up from zero again.
        EXPECT_EQ(g_GameProgress.m_ShownScore, newGame ? 0.0f : static_cast<float>(c.score));
        EXPECT_EQ(g_GameProgress.m_LevelText, "Level: " + std::to_string(c.expectedLevel));
        EXPECT_EQ(g_GameProgress.m_LivesText, "Lives: " + std::to_string(c.expectedLives));
        EXPECT_EQ(g_GameProgress.m_ScoreText, "Score: " + std::to_string(c.expectedScore));
    }
}

TEST_F(GameFlow, LivesAndScoreThroughLostBallsNewServesAndTheGameOver) {
    StartNewGame();
    g_GameProgress.m_Score = 1234;
    struct Loss {
        uint8_t livesAfter;
        bool gameOver;
    };
    // Lives count the balls still in reserve. The game starts with 3, the first three losses use
    // these up, and only the fourth, with 0 left, is the game over.
    const Loss losses[] = {{2, false}, {1, false}, {0, false}, {0, true}};
    for (const Loss& loss : losses) {
        // The cast prints a number; a uint8_t would go into the message as a character.
        SCOPED_TRACE(testing::Message() << "lives after " << int(loss.livesAfter));
        // These fields are moved away from their start values before each loss, so the checks
        // after LoseBall also cover the reset on the last one, which serves no ball.
        g_Machine.m_ShieldTime = 3.0f;
        g_BallSet.m_CurrentSpeed = 170.0f;
        g_Towers.m_Armed = 1;
        LoseBall();
        EXPECT_EQ(g_GameProgress.m_Lives, loss.livesAfter);
        EXPECT_EQ(g_GameProgress.m_LivesText, "Lives: " + std::to_string(loss.livesAfter));
        EXPECT_EQ(g_GameProgress.m_GameOver, loss.gameOver ? 1 : 0);
        EXPECT_EQ(g_GameProgress.m_Score, 1234u) << "a lost ball costs no points";
        EXPECT_EQ(g_Machine.m_ShieldTime, 0.0f);
        EXPECT_EQ(g_BallSet.m_CurrentSpeed, g_BallSet.m_StartSpeed);
        EXPECT_EQ(g_Towers.m_Armed, 0);
        if (!loss.gameOver) {
            ASSERT_EQ(g_BallSet.m_BallCount, 1) << "a new ball is served";
            EXPECT_EQ(FirstBall()->m_Stuck, 1);
            EXPECT_FLOAT_EQ(FirstBall()->m_Position[0], g_Machine.m_Position[0]);
        } else {
            EXPECT_EQ(g_BallSet.m_BallCount, 0);
            EXPECT_EQ(Profile().savedLevel, 0) << "the saved game is dropped";
            // The list also holds earlier messages of the level, so only the last three are
            // compared.
            const auto keys = MessageKeys();
            EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
                      (std::vector<std::string>{"4/1", "4/2", "4/6"}));
        }
    }
    // Nothing more happens while the game is over.
    for (int i = 0; i < 100; ++i)
        Frame(FIXED_TIME_STEP, {KEY_LEFT});
    EXPECT_EQ(g_GameProgress.m_Lives, 0);
    EXPECT_EQ(g_BallSet.m_BallCount, 0);
}

TEST_F(GameFlow, GameOverBlowsTheFieldUpBlockByBlockWithoutPoints) {
    // Replaces the two-block level and has to come before StartNewGame, which loads it.
    WriteLevel(1, Level(10, 10, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    StartNewGame();
    // With no life in reserve the very next loss is the game over.
    g_GameProgress.m_Lives = 0;
    g_GameProgress.m_Score = 500;
    LoseBall();
    ASSERT_EQ(g_GameProgress.m_GameOver, 1);
    std::vector<int> counts;
    // Four blocks at no more than six steps each need 24 steps, so 30 are enough to empty the
    // field.
    for (int i = 0; i < 30; ++i) {
        Frame(FIXED_TIME_STEP);
        counts.push_back(BlockCount());
    }
    // One block at a time, one every 0.1 seconds (five or, with the float timer, six steps).
    EXPECT_EQ(BlockCount(), 0);
    EXPECT_EQ(g_GameProgress.m_Score, 500u);
    // Holds the zero-based frames in which the count fell. Counts of 4, 4, 4, 4, 3 record a
    // removal at index 4.
    std::vector<int> removalSteps;
    int previous = 4;
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        const int now = counts[static_cast<std::size_t>(i)];
        EXPECT_GE(now, previous - 1) << "one block per removal";
        if (now < previous) removalSteps.push_back(i);
        previous = now;
    }
    ASSERT_EQ(removalSteps.size(), 4u);
    // Index 4 is the fifth frame, and five steps of 0.02 s make the 0.1 seconds.
    EXPECT_GE(removalSteps[0], 4) << "the first block goes 0.1 seconds after the game over";
    for (std::size_t k = 1; k < removalSteps.size(); ++k) {
        const int gap = removalSteps[k] - removalSteps[k - 1];
        EXPECT_TRUE(gap == 5 || gap == 6) << gap;
    }
    EXPECT_EQ(g_GameProgress.m_GameOverTimer, 0.0f) << "no block left";
}

TEST_F(GameFlow, GameOverIsAcknowledgedByANewKeyOrClickAndRecordsTheScore) {
    StartNewGame();
    g_GameProgress.m_Lives = 0;
    g_GameProgress.m_Score = 1500;
    // Shown on purpose, so that the check after the game over proves that the item gets hidden.
    menu.SetContinueItemVisible(true);
    // The player still holds the left arrow and the fire button from play.
    FirstBall()->m_InPlay = 0;
    // LoseBall is of no use here because its frames hold no key, and the keys have to stay down
    // right through the game over.
    g_Towers.m_Armed = 1;
    for (int i = 0; i < 500 && g_GameProgress.m_GameOver == 0; ++i)
        Frame(FIXED_TIME_STEP, {KEY_LEFT}, {0});
    ASSERT_EQ(g_GameProgress.m_GameOver, 1);
    for (int i = 0; i < 20; ++i)
        Frame(FIXED_TIME_STEP, {KEY_LEFT}, {0});
    EXPECT_EQ(g_GameProgress.m_GameOver, 1) << "keys held over from play do not count";
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);

    // A frame with nothing held releases the arrow and the button. After it, the space key in the
    // next frame counts as a new press.
    Frame(FIXED_TIME_STEP);
    Frame(FIXED_TIME_STEP, {KEY_SPACE});
    EXPECT_EQ(g_GameProgress.m_GameOver, 0);
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    EXPECT_TRUE(ShowsScreen(CMenu::SECTION_MAIN, 4));
    EXPECT_FALSE(ContinueVisible());
    EXPECT_FALSE(input->MouseExclusive());

    // First run: the player's name with 1500 first, nine default entries after it.
    const HighScoreTable& table = g_GameFiles.m_HighScores;
    // The index of the row just inserted: 0 is the top, and -1 would mean that the score got no
    // place.
    EXPECT_EQ(table.newEntry, 0);
    EXPECT_EQ(table.names[0], kPlayerName);
    EXPECT_EQ(table.scores[0], "1500");
    EXPECT_EQ(table.names[9], "Nobody");
    const auto file = os::ReadWholeFile(g_GameApp.m_SettingsFolder + "HighScores.dat");
    ASSERT_TRUE(file.has_value());
    HighScoreTable reread;
    // Reads the written bytes into a second table, so the entry is proved on disk as well as in
    // memory. The name passed in is the one for default entries.
    reread.Read(file, 0, "Nobody");
    EXPECT_EQ(reread.names[0], kPlayerName);
    EXPECT_EQ(reread.scores[0], "1500");
}

TEST_F(GameFlow, ARightClickAlsoAcknowledgesTheGameOverAndALowScoreIsNotWritten) {
    // A full table of 2000s: a game of 300 gets no place and writes nothing.
    HighScoreTable full;
    // Reading without a file fills the table with default entries. The scores are held as text,
    // hence the string below.
    full.Read(std::nullopt, 0, "Best");
    for (auto& s : full.scores)
        s = "2000";
    ASSERT_TRUE(
        os::WriteFileAtomically(g_GameApp.m_SettingsFolder + "HighScores.dat", full.Encode()));
    // The bytes are kept to be compared after the game, which shows that the file's content did
    // not change at all.
    const auto before = os::ReadWholeFile(g_GameApp.m_SettingsFolder + "HighScores.dat");

    StartNewGame();
    g_GameProgress.m_Lives = 0;
    g_GameProgress.m_Score = 300;
    LoseBall();
    ASSERT_EQ(g_GameProgress.m_GameOver, 1);
    Frame(FIXED_TIME_STEP);
    // Button 1 is the right one. The frame before it holds nothing, so the click arrives as a new
    // press.
    Frame(FIXED_TIME_STEP, {}, {1});
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    EXPECT_EQ(g_GameFiles.m_HighScores.newEntry, -1);
    EXPECT_EQ(os::ReadWholeFile(g_GameApp.m_SettingsFolder + "HighScores.dat"), before);
}

TEST_F(GameFlow, AnUnwritableHighScoreFileIsReportedAndTheGameGoesOn) {
    // The parent folder does not exist either, so creating a file there fails.
    g_GameApp.m_SettingsFolder = (folder.Root() / "missing" / "deeper").string() + "/";
    StartNewGame();
    g_GameProgress.m_Lives = 0;
    g_GameProgress.m_Score = 10;
    LoseBall();
    Frame(FIXED_TIME_STEP);
    Frame(FIXED_TIME_STEP, {KEY_ENTER});
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    // One box in all: starting the level with the same unusable folder reports nothing, only the
    // high scores do.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could't save HighScores");
    EXPECT_EQ(boxes[0].caption, kGameTitle);
    EXPECT_EQ(g_GameFiles.m_HighScores.scores[0], "10") << "the table keeps the insertion";
}

struct PackCase {
    const char* what;
    std::vector<uint8_t> present;  // packs 2, 3, 4
    // Starts at pack 1, unlike the list above, which starts at pack 2. Pack 2 is therefore index 1
    // here and index 0 there.
    std::vector<int32_t> finishedBefore;
    bool allFinished;
};

// The screen offers either items 1 and 2, while another present pack is unfinished, or item 3 once
// all present packs are finished.
TEST_F(GameFlow, CompletingTheLastLevelOfAPackShowsThePackFinishedScreen) {
    const std::vector<PackCase> cases = {
        {"only pack 1", {0, 0, 0}, {0, 0, 0, 0}, true},
        {"pack 2 present, not finished", {1, 0, 0}, {0, 0, 0, 0}, false},
        {"pack 2 present and finished", {1, 0, 0}, {0, 1, 0, 0}, true},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartNewGame();
        // Set after StartNewGame, because a new game clears the finished mark of its pack.
        std::copy(c.present.begin(), c.present.end(), g_GameApp.m_PackPresent.begin());
        std::copy(c.finishedBefore.begin(), c.finishedBefore.end(), Profile().packFinished.begin());
        g_GameProgress.StartLevel();  // level 2, the pack's last
        ASSERT_EQ(g_GameProgress.m_Level, 2);
        Frame(FIXED_TIME_STEP);
        g_GameProgress.m_Score = 4321;
        // Starts the level-end countdown. The fixture's delay of 150 hundredths is 75 steps, so
        // 200 steps are ample.
        g_Machine.FinishLevel();
        for (int i = 0; i < 200 && g_GameApp.m_GameState == GAME_STATE_PLAYING; ++i)
            Frame(FIXED_TIME_STEP);
        EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
        EXPECT_TRUE(ShowsScreen(CMenu::SECTION_LAST_GAME, 0));
        EXPECT_EQ(menu.FindByKey(CMenu::SECTION_CONTINUE_GAME, 1)->m_Visible, !c.allFinished);
        EXPECT_EQ(menu.FindByKey(CMenu::SECTION_CONTINUE_GAME, 2)->m_Visible, !c.allFinished);
        EXPECT_EQ(menu.FindByKey(CMenu::SECTION_CONTINUE_GAME, 3)->m_Visible, c.allFinished);
        EXPECT_EQ(Profile().packFinished[0], 1);
        EXPECT_EQ(Profile().currentLevel[0], 1);
        // The pack has two levels and still 3 is recorded: the start moves on to level 3 before it
        // finds that there is none.
        EXPECT_EQ(Profile().bestLevel[0], 3) << "the level tried counts as reached";
        EXPECT_EQ(g_GameProgress.m_Score, 4321u) << "the score is kept for the next pack";
        EXPECT_FALSE(input->MouseExclusive()) << "the menu in a window has the system's mouse";
        // Each message box raised on the way becomes a failure that shows its text, and the test
        // goes on to the next case.
        for (const auto& b : boxes)
            ADD_FAILURE() << b.text;
    }
}

// Level 1 and the pack's last level differ in the first of the two messages, 2/0 against 2/5; the
// second, 2/4, is the same for both.
TEST_F(GameFlow, TheLastLevelShowsItsOwnLevelCompleteMessage) {
    StartNewGame();
    g_Machine.FinishLevel();
    auto keys = MessageKeys();
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"2/0", "2/4"}));
    // The balls go at once and not only when the countdown has run out.
    EXPECT_EQ(g_BallSet.m_BallCount, 0);
    // The delay of 1.5 s takes 75 steps and the limit is 100.
    for (int i = 0; i < 100 && g_GameProgress.m_Level == 1; ++i)
        Frame(FIXED_TIME_STEP);
    ASSERT_EQ(g_GameProgress.m_Level, 2);
    g_Machine.FinishLevel();
    keys = MessageKeys();
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()),
              (std::vector<std::string>{"2/5", "2/4"}));
}

struct CountdownCase {
    uint32_t delayHundredths;
    // The delay divided by the step: 300 hundredths are 3 s, and 3 / 0.02 gives 150 steps.
    int stepsToNextLevel;
    bool titleShown;
};

TEST_F(GameFlow, TheLevelEndCountdownRunsTheDelayFromLevelsIni) {
    const CountdownCase cases[] = {
        {300, 150, true},  // 3 s: the title comes as the countdown passes 2.5 .. 2.0
        {150, 75, false},  // 1.5 s never passes through 2.0 .. 2.5
        {0, 1, false},     // 0 is one step
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delayHundredths);
        folder.Write("data/levels.ini",
                     "[general]\ndelay_after_level=" + std::to_string(c.delayHundredths) + "\n");
        // The fixture has already read its own delay during set-up, so the rewritten file has to
        // be read again before it takes effect.
        g_GameApp.ReadLevelPackSettings();
        StartNewGame();
        g_Messages.Clear();
        g_GameProgress.m_Score = 700;

        // The field's test finds only an indestructible block left: the level is complete.
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
            node->element->m_Kind = BLOCK_KIND_INDESTRUCTIBLE;
        // This frame notices the finished level and starts the countdown at its full value. It is
        // not among the steps counted below.
        Frame(FIXED_TIME_STEP);
        EXPECT_FLOAT_EQ(g_GameProgress.m_LevelEndCountdown, g_GameProgress.m_DelayAfterLevel);
        EXPECT_EQ(g_BallSet.m_BallCount, 0);

        int steps = 0;
        int titles = 0;
        while (g_GameProgress.m_Level == 1 && steps < 1000) {
            Frame(FIXED_TIME_STEP);
            ++steps;
            for (const std::string& key : MessageKeys())
                titles += key == "3/3" ? 1 : 0;
            // With the list emptied after each frame, a message is counted only in the frame that
            // adds it; otherwise the title would count again in every later frame.
            if (g_GameProgress.m_Level == 1) g_Messages.Clear();
        }
        // One step either way is allowed, since repeated subtraction of a float step may end
        // slightly early or late.
        EXPECT_NEAR(steps, c.stepsToNextLevel, 1);
        EXPECT_EQ(g_GameProgress.m_Level, 2);
        EXPECT_EQ(titles, c.titleShown ? 1 : 0);
        EXPECT_EQ(g_GameProgress.m_LevelStartScore, 700u);
        EXPECT_EQ(g_GameProgress.m_LevelEndCountdown, 0.0f);
        EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
    }
}

// At this rate 0.2 s add 300 points. Another full second would lead to 1800, so the value stops at
// the real score of 1000.
TEST_F(GameFlow, TheShownScoreCountsUpAtFifteenHundredPointsPerSecond) {
    StartNewGame();
    g_GameProgress.m_Score = 1000;
    g_GameProgress.UpdateShownScore(0.2f);
    EXPECT_FLOAT_EQ(g_GameProgress.m_ShownScore, 300.0f);
    EXPECT_EQ(g_GameProgress.m_ScoreText, "Score: 300");
    g_GameProgress.UpdateShownScore(1.0f);
    EXPECT_FLOAT_EQ(g_GameProgress.m_ShownScore, 1000.0f) << "never beyond the score";
    EXPECT_EQ(g_GameProgress.m_ScoreText, "Score: 1000");
    // A marker text: it survives only if the text is not built again once the shown score has
    // caught up.
    g_GameProgress.m_ScoreText = "unchanged";
    g_GameProgress.UpdateShownScore(1.0f);
    EXPECT_EQ(g_GameProgress.m_ScoreText, "unchanged");
}

TEST_F(GameFlow, LivesSaturateAt255) {
    // Starts one below the limit, so the first life reaches 255 and the second must leave it there
    // instead of wrapping to 0.
    g_GameProgress.m_Lives = 254;
    g_GameProgress.AddLife();
    EXPECT_EQ(g_GameProgress.m_Lives, 255);
    g_GameProgress.AddLife();
    EXPECT_EQ(g_GameProgress.m_Lives, 255);
    EXPECT_EQ(g_GameProgress.m_LivesText, "Lives: 255");
}

TEST_F(GameFlow, TheLevelPageHoldsTheBestLevel) {
    struct Case {
        int32_t best, current, level, page;
    };
    // A page holds 20 levels and pages count from zero: level 20 is on page (20 - 1) / 20 = 0,
    // level 21 on page 1. The best level is selected until it is 100; then the current one is
    // taken, so 37 leads to page 1.
    const Case cases[] = {{1, 1, 1, 0},   {20, 3, 20, 0}, {21, 3, 21, 1},
                          {80, 3, 80, 3}, {81, 3, 81, 4}, {100, 37, 37, 1}};
    // Pack 3 present, so that its level pages exist.
    g_GameApp.m_PackPresent = {0, 1, 0};
    // Pages are made when the menus are built, and the fixture's menu was built before pack 3 was
    // marked as present. Hence a second menu.
    CMenu packMenu;
    packMenu.BuildMenus();
    g_pMenu = &packMenu;
    g_GameApp.m_PackIndex = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best);
        Profile().bestLevel[2] = c.best;
        Profile().currentLevel[2] = c.current;
        g_GameProgress.ShowLevelSelectPage();
        EXPECT_EQ(g_GameProgress.m_Level, c.level);
        std::vector<int> selected;
        for (auto* n = packMenu.FirstNode(); n != nullptr; n = n->next)
            if (n->element->m_Type == MENU_ITEM_LEVEL && n->element->m_Selected)
                selected.push_back(n->element->LevelNumber());
        // Two copies of the level are expected, one from pack 1 and one from pack 3, the packs
        // present here.
        EXPECT_EQ(selected, std::vector<int>(2, c.level)) << "once in each present pack";
        const CMenuItem* page = packMenu.FindById(CMenu::LevelPageId(2, c.page));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(packMenu.CurrentScreen(), page);
        EXPECT_EQ(packMenu.FindByKey(CMenu::SECTION_LEVELS_PACK, 3)->m_Id, 24)
            << "pack 3's first page";
    }
    // The global must not keep pointing to the local menu, which is destroyed at the end of this
    // test.
    g_pMenu = &menu;
}

TEST_F(GameFlow, EndingASavedGameRecordsTheScoreAndDropsTheSave) {
    StartNewGame();
    g_GameProgress.m_Score = 800;
    // Moved away from 1, so that the return to level 1 can be seen below.
    Profile().currentLevel[0] = 7;
    g_GameProgress.EndSavedGame();
    EXPECT_TRUE(ShowsScreen(CMenu::SECTION_MAIN, 4));
    EXPECT_EQ(g_GameFiles.m_HighScores.names[0], kPlayerName);
    EXPECT_EQ(Profile().savedLevel, 0);
    EXPECT_EQ(Profile().currentLevel[0], 1);
    EXPECT_FALSE(ContinueVisible());
}

}  // namespace
