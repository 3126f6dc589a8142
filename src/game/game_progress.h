#pragma once
// The record of the game in play (g_GameProgress), followed by the text tables that the pages,
// panels and screens show. So far the fields the level loading and the start-up settings fill;
// the game flow (level, lives, score, the heads-up texts, countdowns, bonus choice) joins them.

#include <array>
#include <cstdint>
#include <string>

#include "framework/static_object.h"

class CGameProgress {
public:
    // A text-table entry is a fixed 255-byte slot: at most 254 characters.
    static constexpr std::size_t kTextSlotSize = 255;

    // Reads every table from "text.ini" (english) or "text_rus.ini" in the data folder; a
    // missing key or file gives "xxx".
    void ReadTextTables(bool english);

    float m_BaseCameraDistance = 0.0f;  // camera distance that fits the level
    float m_DelayAfterLevel = 0.0f;     // seconds between a completed level and the next

    // --- Read and written by the balls and the block rules (balls branch). ---
    // Blocks until the next random bonus (quick at a level start, after a lost ball and when a
    // super shot ends), from the ball modes, the ball count and the machine's flying objects.
    int32_t ComputeBonusDelay(bool quick);
    // The next random bonus kind 0..28; sets m_BonusCountdown anew.
    int32_t ChooseNextBonusType();
    // The game flow's handler of the last lost ball (takes a life, serves a new ball or ends
    // the game); the game flow fills it in.
    void OnBallLost();

    uint8_t m_Level = 0;               // current level number, 1..100
    uint32_t m_Score = 0;              // score of the game
    uint8_t m_GameOver = 0;            // the game is over and waits for a key or click
    float m_LevelEndCountdown = 0.0f;  // seconds until the next level; 0 when none runs
    int32_t m_IntroFlight = 0;         // intro camera flight under way: 0 none, 2 or 3
    int32_t m_BatteryCount = 0;        // battery bonuses chosen since the level started
    int32_t m_PrevBonusKind = -1;      // the kind chosen last, -1 for none
    int32_t m_BonusCountdown = 0;      // removed blocks still to come before a random bonus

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
};

ZL_DECLARE_STATIC_OBJECT(CGameProgress, g_GameProgress);
