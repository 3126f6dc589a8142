#pragma once
// The record of the game in play (g_GameProgress): level, lives, score and the heads-up texts
// that show them, the start of a new game or of the next level with the reset of every playing
// object, the loss of the last ball, the game over and its acknowledgement, the countdown
// between a completed level and the next; then the text tables that the pages, panels and
// screens show, and the state of the random bonus choice.

#include <array>
#include <cstdint>
#include <string>

#include "framework/static_object.h"

struct CProfile;

class CGameProgress {
public:
    // A text-table entry is a fixed 255-byte slot: at most 254 characters.
    static constexpr std::size_t kTextSlotSize = 255;
    // A heads-up text is a 100-byte slot: at most 99 characters.
    static constexpr std::size_t kHudTextSize = 100;
    static constexpr uint8_t kNewGameLives = 3;
    static constexpr uint8_t kMaxLives = 255;
    static constexpr float kPlaneInterval = 45.0f;
    static constexpr float kGameOverBlockInterval = 0.1f;
    static constexpr uint8_t kMaxLevel = 100;

    // --- The game flow (game_flow.cpp). ---
    // Starts a new game (from the menu or the pause menu, or when m_NewGame is set) or the
    // next level: every playing object reset, the level loaded and the intro flight started;
    // a level that does not exist finishes the pack.
    void StartLevel();
    // The last ball has been gone for its wait: a life taken and a new ball served, or the
    // game over.
    void OnBallLost();
    // The game over is acknowledged: the score goes into the high-score table, back to the menu.
    void OnGameOver();
    // The end action of the pack-finished screen: the score into the high-score table.
    void EndSavedGame();
    // Opens the level page of the current pack with the level to play selected.
    void ShowLevelSelectPage();
    // The per-frame driver's wait after a game over, once per frame: a key or a click that
    // begins after the game is over runs OnGameOver.
    void WaitForGameOverKey();
    // The per-frame driver's shown score, once per frame: counts up towards the score at 1500
    // points per second of frame time and rebuilds the score text.
    void UpdateShownScore(float frameTime);
    // One update step: the game-over effect, the level-end countdown, the intro flight.
    void Update(float step, int32_t introFlight);

    // The heads-up texts: a "panel" caption followed by the number.
    void RebuildLevelText();
    void RebuildLivesText();
    void RebuildScoreText();
    // One life more, held at 255 (the life bonus).
    void AddLife();

    // --- The intro camera flight (intro_flight.cpp). ---
    // Starts the flight of the kind 2 or 3 from the level's fitted camera distance.
    void SetIntroCameraPreset(int32_t kind);
    // One step of the flight; at its end the first ball is served.
    void UpdateIntroFlight(float step);

    // --- Bonus timing and choice (game_progress_bonus.cpp). ---
    // Blocks until the next random bonus (quick at a level start, after a lost ball and when a
    // super shot ends), from the ball modes, the ball count and the machine's flying objects.
    int32_t ComputeBonusDelay(bool quick);
    // The next random bonus kind 0..28; sets m_BonusCountdown anew.
    int32_t ChooseNextBonusType();

    // Reads every table from "text.ini" (english) or "text_rus.ini" in the data folder; a
    // missing key or file gives "xxx".
    void ReadTextTables(bool english);

    uint8_t m_Level = 0;  // current level number, 1..100
    uint8_t m_Lives = 0;  // spare lives
    uint32_t m_Score = 0;
    uint32_t m_LevelStartScore = 0;  // score when the current level started
    float m_ShownScore = 0.0f;       // counts up towards m_Score
    std::string m_LevelText;
    std::string m_LivesText;
    std::string m_ScoreText;
    uint8_t m_NewGame = 0;              // the next StartLevel starts a new game
    uint8_t m_GameOver = 0;             // the game is over and waits for a key or click
    float m_PlaneCountdown = 0.0f;      // seconds to the next block-dropping plane
    float m_BaseCameraDistance = 0.0f;  // camera distance that fits the level
    float m_DelayAfterLevel = 0.0f;     // seconds between a completed level and the next
    float m_LevelEndCountdown = 0.0f;   // seconds until the next level; 0 when none runs
    float m_GameOverTimer = 0.0f;       // seconds to the next block of the game-over effect
    int32_t m_IntroFlight = 0;          // intro camera flight under way: 0 none, 2 or 3

    // The text tables, entry k of a section in slot k - 1 (keys "item_1", "item_2", ...).
    std::array<std::string, 1> m_HighScoreTexts;  // "high_scores": default player name
    std::array<std::string, 7> m_PanelTexts;      // "panel": heads-up captions
    std::array<std::string, 9> m_VersionTexts;    // "version": menu overlays
    std::array<std::string, 30> m_BonusTexts;     // "bonuses": bonus help pages
    std::array<std::string, 14> m_InfoTexts;      // "info": controls help page
    std::array<std::string, 14> m_CreditsTexts;   // "credits": credits page
    std::array<std::string, 11> m_FeatureTexts;   // "features": features help page
    std::array<std::string, 15> m_BlockTexts;     // "blocks": blocks help page
    std::array<std::string, 22> m_PlayerTexts;    // "players": profile and question screens

    int32_t m_BatteryCount = 0;    // battery bonuses chosen since the level started
    int32_t m_PrevBonusKind = -1;  // the kind chosen last, -1 for none
    int32_t m_BonusCountdown = 0;  // removed blocks still to come before a random bonus

    // The game over is acknowledged only by a key or a button pressed after it began: set
    // while something held over from play is still down (game_flow.cpp).
    uint8_t m_GameOverInputHeld = 0;

private:
    // The resets of every playing object at a level start, in the game's order.
    void ResetPlayingObjects();
    // The resets that a lost ball shares with the level start.
    void ResetAfterLostBall();
    // Ends a pack whose next level does not exist.
    void FinishPack();
    void RecordHighScore();
    CProfile* CurrentProfile();
};

// Lets the level-end title be shown once per countdown (1 at load).
extern uint8_t g_LevelEndTitlePending;

ZL_DECLARE_STATIC_OBJECT(CGameProgress, g_GameProgress);
