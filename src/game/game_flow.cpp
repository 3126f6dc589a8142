// The game flow: level start and advance with the reset of every playing object, the lost
// ball, the game over and its acknowledgement, the level-end countdown, the pack-finished path
// and the level page a pack opens.

#include <algorithm>
#include <cstring>
#include <string>

#include "effects/debris.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/game_files.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/laser_beams.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"
#include "menus/menu.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

// StartLevel resets the playing objects and loads the level; if the load fails, FinishPack returns
// to the menu. During play, Update runs the level-end countdown into the next StartLevel, and
// OnBallLost either serves again or sets m_GameOver. While that is set, Update blows up the field
// and WaitForGameOverKey waits for the input that leads to OnGameOver. Progress is mirrored into
// the current profile when there is one. The flag below is 1 while a countdown's title is still to
// be shown, and returns to 1 when the countdown ends.
uint8_t g_LevelEndTitlePending = 1;

namespace {

constexpr const char* kHighScoreFile = "HighScores.dat";
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr float kNextDropDelay = 3.5f;
// Points per second: a frame of 0.02 s moves the shown score up by 30.
constexpr float kShownScoreRate = 1500.0f;
constexpr int kLevelsPerPage = 20;
constexpr int kLevelPages = 5;

// A heads-up text: the caption followed by the number, cut to its 100-byte slot.
std::string HudText(const std::string& caption, long long number) {
    std::string text = caption + std::to_string(number);
    if (text.size() >= CGameProgress::kHudTextSize) text.resize(CGameProgress::kHudTextSize - 1);
    return text;
}

float UiScaleX() {
    return g_GameApp.m_UiScale[0];
}

bool English() {
    return g_GameApp.m_bEnglish != 0;
}

std::string ProfileName(const CProfile& profile) {
    // strnlen stops at the array's end, so a name that fills the whole array without a terminator
    // is still read within bounds.
    return std::string(profile.name.data(), strnlen(profile.name.data(), profile.name.size()));
}

// The timed ball modes off, the normal size and speed back.
void ResetBallModes() {
    g_BallSet.m_CurrentSpeed = g_BallSet.m_StartSpeed;
    g_BallSet.m_ModeFlags = CBallSet::MODE_NORMAL;
    g_BallSet.m_CurveTimer = 0.0f;
    g_BallSet.m_ZigZagTimer = 0.0f;
}

// Both target pointers are nulled too, so no target chosen before a level start or a lost ball is
// kept.
void TowersIdle() {
    g_Towers.m_ActiveTime = 0.0f;
    g_Towers.m_Active = 0;
    g_Towers.m_Armed = 0;
    g_Towers.m_TargetRight = nullptr;
    g_Towers.m_TargetLeft = nullptr;
}

// A new ball stuck to the top of the machine.
void ServeBall() {
    const math::Vec3& m = g_Machine.m_Position;
    g_BallSet.AddBall(-0.05f, 1.0f, 0.0f, m[0], m[1] + g_Machine.m_Height + g_BallSet.m_Radius1,
                      m[2], true);
}

}  // namespace

// Null when no profile is selected (index -1) or the index is out of range. Callers test for it,
// and play then goes on without anything being stored.
CProfile* CGameProgress::CurrentProfile() {
    const int32_t index = g_GameApp.m_CurrentProfile;
    if (index < 0 || index >= MAX_PROFILES) return nullptr;
    return &g_GameApp.m_Profiles[static_cast<std::size_t>(index)];
}

void CGameProgress::RebuildLevelText() {
    m_LevelText = HudText(m_PanelTexts[0], m_Level);
}

void CGameProgress::RebuildLivesText() {
    m_LivesText = HudText(m_PanelTexts[1], m_Lives);
}

void CGameProgress::RebuildScoreText() {
    m_ScoreText = HudText(m_PanelTexts[2], m_Score);
}

void CGameProgress::AddLife() {
    if (m_Lives < kMaxLives) ++m_Lives;
    RebuildLivesText();
}

void CGameProgress::StartLevel() {
    const int state = g_GameApp.m_GameState;
    // A start from the menu or the pause state is always a new game. The countdown in Update calls
    // this while the state is still playing, which leads to the advance branch below unless
    // m_NewGame was already set.
    if (state == GAME_STATE_MENU || state == GAME_STATE_PAUSED) m_NewGame = 1;

    const std::size_t pack = static_cast<std::size_t>(std::clamp(g_GameApp.m_PackIndex, 0, 3));
    CProfile* profile = CurrentProfile();
    if (m_NewGame != 0) {
        // A level within range is kept, so a new game can begin at the level chosen by
        // ShowLevelSelectPage; only 0 or a number past kMaxLevel falls back to 1.
        if (m_Level == 0 || m_Level > kMaxLevel) m_Level = 1;
        if (profile != nullptr) {
            profile->currentLevel[pack] = m_Level;
            profile->savedSuperCharge = 0;
            profile->packFinished.fill(0);
        }
        m_Lives = kNewGameLives;
        m_Score = 0;
        m_LevelStartScore = 0;
        // UpdateShownScore only counts upwards, so a shown score left from the last game would
        // stay above the new one until the player passed it.
        m_ShownScore = 0.0f;
        m_NewGame = 0;
        g_Machine.ResetForNewGame();
    } else {
        ++m_Level;
        m_LevelStartScore = m_Score;
        if (profile != nullptr) {
            profile->currentLevel[pack] = m_Level;
            // The best level never drops: with a best of 12, reaching level 5 leaves 12.
            profile->bestLevel[pack] = std::max<int32_t>(profile->bestLevel[pack], m_Level);
        }
    }

    RebuildLevelText();
    RebuildLivesText();
    RebuildScoreText();

    if (profile != nullptr) {
        profile->savedLevel = m_Level;
        profile->savedPack = g_GameApp.m_PackIndex;
        // The saved score is the one at the start of the level, so points made during the level
        // are not in the record. The whole record is written before ResetPlayingObjects runs the
        // machine's level-start resets.
        profile->savedScore = static_cast<int32_t>(m_LevelStartScore);
        profile->savedLives = m_Lives;
        profile->savedSuperCharge = g_Machine.m_SuperCharge;
    }

    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    g_Input.SetMouseExclusive(true);

    // This must come before LoadLevel: it clears the block field and zeroes m_BlocksLeft, which
    // would wipe a level already loaded.
    ResetPlayingObjects();

    // Levels count from 1 for the player and from 0 for the loader, so level 1 asks for index 0.
    if (g_GameFiles.LoadLevel(g_GameApp.m_PackFolders[pack], m_Level - 1) !=
        CGameFiles::LevelLoadResult::Loaded) {
        FinishPack();
        return;
    }

    os::Srand(os::TimeGetTime());
    // The remainder is 0 or 1, so preset 2 or 3 is picked.
    SetIntroCameraPreset(os::Rand() % 2 + 2);
    m_LevelEndCountdown = 0.0f;
    m_GameOver = 0;

    const float size = 0.5f * UiScaleX();
    g_Messages.Add(1, 0, "default", kWhite, size, {250, 350, 0}, {350, 350, 0}, {250, 350, 0},
                   0.0f);
    g_Messages.Add(-1, 0, std::to_string(m_Level), kWhite, size, {800, 350, 0}, {250, 350, 0},
                   {800, 350, 0}, 0.0f);

    // The list is empty here: the first ball is served when the intro flight ends.
    g_BallSet.SetAllBallsState(CBallSet::STATE_HOLD);
}

void CGameProgress::ResetPlayingObjects() {
    g_BallSet.RemoveAll();
    g_Debris.Clear();
    g_Mixers.Clear();
    ResetBallModes();
    g_GameBlockField.m_SoundThrottle = 0.0f;
    g_GameBlockField.Clear();
    g_Explosions.Clear();
    g_Bonuses.Clear();
    g_Machine.ResetForLevelStart();
    g_Machine.m_Effects.Clear();
    g_Machine.Reset();
    g_GameBlockField.m_BlocksLeft = 0;
    // The mixers' kill counter starts again with their Clear.
    g_Bonuses.m_NextDropTimer = kNextDropDelay;
    m_PlaneCountdown = kPlaneInterval;
    // The bonus rotation and the battery count start afresh with a level. ResetAfterLostBall
    // leaves both alone, so they carry on across a lost ball.
    m_PrevBonusKind = -1;
    m_BatteryCount = 0;
    m_BonusCountdown = ComputeBonusDelay(true);
    TowersIdle();
    g_Towers.m_AimRight = {0.0f, -1.0f, 0.0f};
    g_Towers.m_AimLeft = {0.0f, -1.0f, 0.0f};
    g_Messages.Clear();
    g_LaserBeams.Clear();
}

void CGameProgress::FinishPack() {
    g_GameApp.m_GameState = GAME_STATE_MENU;
    // The level start took the mouse for play; the menu in a window gives it back.
    g_Input.SetMouseExclusive(false);
    const std::size_t pack = static_cast<std::size_t>(std::clamp(g_GameApp.m_PackIndex, 0, 3));
    bool allFinished = false;
    if (CProfile* profile = CurrentProfile()) {
        profile->packFinished[pack] = 1;
        // The first pack always counts. The others count only if present, and m_PackPresent has no
        // entry for the first, hence p - 1. With only pack 2 present, finishing packs 1 and 2
        // gives true. Without a profile the result stays false.
        allFinished = profile->packFinished[0] != 0;
        for (std::size_t p = 1; p < profile->packFinished.size(); ++p) {
            if (g_GameApp.m_PackPresent[p - 1] != 0 && profile->packFinished[p] == 0)
                allFinished = false;
        }
        profile->currentLevel[pack] = 1;
    }
    if (g_pMenu != nullptr) g_pMenu->ShowPackFinishedScreen(allFinished);
}

// Unlike ResetPlayingObjects, this does not clear the blocks, bonuses, mixers or explosions,
// because the same level goes on.
void CGameProgress::ResetAfterLostBall() {
    g_Machine.ResetForLostBall();
    g_Messages.DismissBonusMessages();
    g_BallSet.m_CurrentSpeed = g_BallSet.m_StartSpeed;
    g_GameBlockField.m_SoundThrottle = 0.0f;
    g_BallSet.m_CurveTimer = 0.0f;
    g_BallSet.m_ZigZagTimer = 0.0f;
    g_BallSet.m_ModeFlags = CBallSet::MODE_NORMAL;
    TowersIdle();
    m_PlaneCountdown = kPlaneInterval;
    m_BonusCountdown = ComputeBonusDelay(true);
}

void CGameProgress::OnBallLost() {
    ResetAfterLostBall();

    // m_Lives counts the balls in reserve: losing one at 1 leaves 0 and still serves another, and
    // the game ends at the next loss.
    if (m_Lives > 0) {
        --m_Lives;
        RebuildLivesText();
        if (m_GameOver == 0) ServeBall();
        return;
    }

    g_Messages.DismissBonusMessages();
    // Despite its name, x is the text size here; the positions are chosen by language.
    const float x = UiScaleX();
    const bool en = English();
    g_Messages.Add(4, 1, "default", kRed, x, {en ? 80.0f : 60.0f, 150, 0},
                   {en ? 220.0f : 200.0f, 150, 0}, {en ? 80.0f : 60.0f, 150, 0}, 0.0f);
    g_Messages.Add(4, 2, "default", kRed, x, {en ? 800.0f : 700.0f, 150, 0},
                   {en ? 220.0f : 100.0f, 150, 0}, {en ? 800.0f : 700.0f, 150, 0}, 0.0f);
    g_Messages.Add(4, 6, "default", kWhite, 0.5f * x, {en ? 340.0f : 360.0f, en ? 10.0f : 45.0f, 0},
                   {en ? 340.0f : 360.0f, 10, 0}, {en ? 340.0f : 360.0f, 10, 0}, 200.0f);
    m_GameOver = 1;
    m_GameOverTimer = kGameOverBlockInterval;
    // Whatever is held at this moment was pressed during play: it must be let go first.
    m_GameOverInputHeld = 1;
    // Level 0 stands for no saved game, as in EndSavedGame; the next StartLevel writes a level
    // number again.
    if (CProfile* profile = CurrentProfile()) profile->savedLevel = 0;
}

void CGameProgress::RecordHighScore() {
    g_GameFiles.LoadHighScores(kHighScoreFile, m_Score);
    const int entry = g_GameFiles.m_HighScores.newEntry;
    // An entry outside the table means the score did not place, and the file is left unwritten.
    if (entry < 0 || entry >= kHighScoreEntries) return;
    if (CProfile* profile = CurrentProfile())
        g_GameFiles.m_HighScores.names[static_cast<std::size_t>(entry)] = ProfileName(*profile);
    g_GameFiles.SaveHighScores(kHighScoreFile);
}

void CGameProgress::OnGameOver() {
    // Cleared first, which stops both the block explosions in Update and further calls from
    // WaitForGameOverKey.
    m_GameOver = 0;
    if (g_pMenu != nullptr) g_pMenu->ShowHighScoreScreen();
    RecordHighScore();
    g_GameApp.m_GameState = GAME_STATE_MENU;
    g_Input.SetMouseExclusive(false);
    if (g_pMenu != nullptr) g_pMenu->SetContinueItemVisible(false);
}

// Records the score as RecordHighScore does, but a score that places also puts the pack's current
// level back to 1. The saved level is zeroed whether it places or not.
void CGameProgress::EndSavedGame() {
    if (g_pMenu != nullptr) g_pMenu->ShowHighScoreScreen();
    g_GameFiles.LoadHighScores(kHighScoreFile, m_Score);
    const int entry = g_GameFiles.m_HighScores.newEntry;
    CProfile* profile = CurrentProfile();
    if (entry >= 0 && entry < kHighScoreEntries) {
        if (profile != nullptr)
            g_GameFiles.m_HighScores.names[static_cast<std::size_t>(entry)] = ProfileName(*profile);
        g_GameFiles.SaveHighScores(kHighScoreFile);
        g_Input.SetMouseExclusive(false);
        if (g_pMenu != nullptr) g_pMenu->SetContinueItemVisible(false);
        if (profile != nullptr) {
            const auto pack = static_cast<std::size_t>(std::clamp(g_GameApp.m_PackIndex, 0, 3));
            profile->currentLevel[pack] = 1;
        }
    }
    if (g_pMenu != nullptr) g_pMenu->SetContinueItemVisible(false);
    if (profile != nullptr) profile->savedLevel = 0;
}

void CGameProgress::ShowLevelSelectPage() {
    const CProfile* profile = CurrentProfile();
    int level = 1;
    if (profile != nullptr) {
        const auto pack = static_cast<std::size_t>(std::clamp(g_GameApp.m_PackIndex, 0, 3));
        // The best level is offered until it reaches kMaxLevel; from then on the level last played
        // is.
        level = profile->bestLevel[pack] >= kMaxLevel ? profile->currentLevel[pack]
                                                      : profile->bestLevel[pack];
    }
    m_Level = static_cast<uint8_t>(std::clamp(level, 0, 255));
    // Twenty levels share a page: level 20 gives 19 / 20 = 0, level 21 gives page 1. Level 0 also
    // lands on page 0.
    const int page = std::clamp((level - 1) / kLevelsPerPage, 0, kLevelPages - 1);
    if (g_pMenu != nullptr) {
        g_pMenu->SelectLevelThumbnail(level);
        g_pMenu->OpenLevelPage(g_GameApp.m_PackIndex, page);
        g_pMenu->ClearHighlights();
    }
}

void CGameProgress::Update(float step, int32_t introFlight) {
    // The game-over effect: the field blown up block by block.
    if (m_GameOver != 0) {
        if (m_GameOverTimer > 0.0f) {
            m_GameOverTimer -= step;
        } else if (auto* node = g_GameBlockField.m_Blocks.head) {
            CBlock& block = *node->element;
            // The explosion takes the block's position and colour before the removal below, and
            // the reference is not used after it. Zero hits and solidity mark the block as
            // destroyed for RemoveOneDestroyed. One block goes per interval until the list is
            // empty.
            g_Explosions.Create(EffectsDevice(), block.m_Position[0], block.m_Position[1],
                                block.m_Position[2], block.m_Colour, 0, 0);
            block.m_Hits = 0;
            block.m_Solidity = 0.0f;
            g_GameBlockField.RemoveOneDestroyed();
            m_GameOverTimer = kGameOverBlockInterval;
        } else {
            m_GameOverTimer = 0.0f;
        }
    }

    // The level-end countdown.
    if (m_LevelEndCountdown > 0.0f) {
        m_LevelEndCountdown -= step;
        if (m_LevelEndCountdown <= 0.0f) {
            // Set to exactly 0 so that the countdown does not run again on the next step.
            m_LevelEndCountdown = 0.0f;
            g_LevelEndTitlePending = 1;
            StartLevel();
        }
    }
    // The window lasts half a second, about 25 steps of 0.02 s, so the flag is what keeps the
    // title from being added on each of them.
    if (g_LevelEndTitlePending != 0 && m_LevelEndCountdown > 2.0f && m_LevelEndCountdown < 2.5f) {
        g_LevelEndTitlePending = 0;
        const float x = English() ? 325.0f : 385.0f;
        g_Messages.Add(3, 3, "default", kWhite, 0.75f * UiScaleX(), {x, -70, 0}, {x, 200, 0},
                       {x, -70, 0}, 0.0f);
    }

    if (introFlight != 0) UpdateIntroFlight(step);
}

void CGameProgress::UpdateShownScore(float frameTime) {
    if (m_ShownScore >= static_cast<float>(m_Score)) return;
    m_ShownScore += frameTime * kShownScoreRate;
    // The comparison drops the fraction: 1000.7 against a score of 1000 is left as it is, and the
    // text still reads 1000. A larger overshoot is pulled back to the score.
    if (static_cast<uint32_t>(m_ShownScore) > m_Score) m_ShownScore = static_cast<float>(m_Score);
    m_ScoreText = HudText(m_PanelTexts[2], static_cast<long long>(m_ShownScore));
}

void CGameProgress::WaitForGameOverKey() {
    if (m_GameOver == 0) return;
    const bool buttonDown = g_Input.IsMouseButtonDown(0) || g_Input.IsMouseButtonDown(1);
    // Buttons are read as held, not as clicked, so one still down from play would end the screen
    // at once. All keys and both buttons must first be seen up; that call returns too, and only a
    // later one accepts input.
    if (m_GameOverInputHeld != 0) {
        bool anyKeyDown = false;
        for (uint8_t key : g_Input.m_KeyState)
            anyKeyDown = anyKeyDown || (key & platform::kDownBit);
        if (!anyKeyDown && !buttonDown) m_GameOverInputHeld = 0;
        return;
    }
    if (g_Input.ReadCharKey() != CInput::CHAR_NONE || buttonDown) OnGameOver();
}
