#pragma once
// The menu object (g_pMenu, made by the entry point). So far only the screen changes that the
// game flow asks for, each remembered so the flow can be followed without the menu screens; the
// items, the screens of "menu.ini", the navigation and the drawing join this class.

#include <string>

class CMenu {
public:
    // The screens the game flow opens.
    enum class Screen {
        Root,
        HighScores,    // the screen of the root's fourth item
        PackFinished,  // the screen of the "last_game" header ("continue_game" items)
        LevelPage,
    };

    // The root screen.
    void ShowRootScreen() { m_Screen = Screen::Root; }
    // The high-score screen (the table is read by the caller).
    void ShowHighScoreScreen() { m_Screen = Screen::HighScores; }
    // The pack-finished screen: items 1 and 2 (next pack, end) while packs are left, else only
    // item 3 (end).
    void ShowPackFinishedScreen(bool allPacksFinished) {
        m_Screen = Screen::PackFinished;
        m_AllPacksFinished = allPacksFinished;
    }
    // The root screen's continue item (resumes a paused game).
    void SetContinueItemVisible(bool visible) { m_ContinueVisible = visible; }
    // Every level thumbnail selected exactly when its level number equals `level`.
    void SelectLevelThumbnail(int level) { m_SelectedLevel = level; }
    // The level page `page` (0..4) of pack `packIndex` (0..3).
    void OpenLevelPage(int packIndex, int page) {
        m_Screen = Screen::LevelPage;
        m_LevelPack = packIndex;
        m_LevelPage = page;
    }
    // Clears the highlight of every item.
    void ClearHighlights() {}

    Screen m_Screen = Screen::Root;
    bool m_AllPacksFinished = false;
    bool m_ContinueVisible = false;
    int m_SelectedLevel = 0;
    int m_LevelPack = 0;
    int m_LevelPage = 0;
};

// The menu; null until the entry point makes it (the game flow then changes no screen).
extern CMenu* g_pMenu;
