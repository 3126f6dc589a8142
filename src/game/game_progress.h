#pragma once
// The record of the game in play (g_GameProgress), followed by the text tables that the pages,
// panels and screens show. So far the fields the level loading and the start-up settings fill;
// the game flow (level, lives, score, the heads-up texts, countdowns, bonus choice) joins them.

#include <array>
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
