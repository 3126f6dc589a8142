// The players screen and the profiles: choosing, creating and deleting a player. The records in
// use are 0 to m_LastProfile without gaps, and the players screen lists one entry per record in
// record order with consecutive ids, so an entry's record is its id minus the first entry's id.

#include <algorithm>
#include <array>

#include "field/game_files.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"

namespace {

constexpr int kLastSlot = MAX_PROFILES - 1;

CMenuItem* PlayersScreen() {
    return g_pMenu->FindByKey(CMenu::SECTION_MAIN, 8);
}

CMenuItem* CreateButton() {
    return g_pMenu->FindByKey(CMenu::SECTION_PLAYERS, 1);
}

void UpdateCreateButton() {
    g_pMenu->SetItemDisabled(CreateButton(), g_GameApp.m_LastProfile >= kLastSlot);
}

// Selects the entry of record `index`, after clearing every selection.
void SelectProfileEntry(int index) {
    CMenu& menu = *g_pMenu;
    menu.ClearSelection();
    const int32_t first = menu.GetFirstProfileId(PlayersScreen());
    if (CMenuItem* entry = menu.FindProfileEntry(first + index)) entry->m_Selected = 1;
}

void AddProfileEntry(int index) {
    g_pMenu->AddItemFlag(g_GameApp.m_Profiles[static_cast<std::size_t>(index)].name.data(),
                         PlayersScreen(), OnProfileListClick, MENU_ITEM_PROFILE, 0.0f, 0.0f,
                         -200.0f, 1.0f, true, nullptr, true);
}

// The record of the selected entry; -1 when no entry is selected.
int SelectedProfile() {
    CMenu& menu = *g_pMenu;
    const int32_t selected = menu.GetSelectedProfileId(PlayersScreen());
    if (selected == 0) return -1;
    return selected - menu.GetFirstProfileId(PlayersScreen());
}

bool ValidRecord(int index) {
    return index >= 0 && index < MAX_PROFILES;
}

// A paused game of the profile being deleted ends here: its score goes into the table under
// the deleted player's name.
void RecordPausedScore(const CProfile& deleted) {
    if (g_GameApp.m_GameState != GAME_STATE_PAUSED) return;
    g_GameFiles.LoadHighScores(kHighScoreFile, g_GameProgress.m_Score);
    const int entry = g_GameFiles.m_HighScores.newEntry;
    if (entry < 0 || entry >= kHighScoreEntries) return;
    g_GameFiles.m_HighScores.names[static_cast<std::size_t>(entry)] = deleted.name.data();
    g_GameFiles.SaveHighScores(kHighScoreFile);
}

}  // namespace

void OpenPlayersScreen() {
    UpdateCreateButton();
    SelectProfileEntry(g_GameApp.m_CurrentProfile);
    g_GameApp.m_ProfileOnEntry = g_GameApp.m_CurrentProfile;
    g_pMenu->SetScreenOf(PlayersScreen());
}

void OpenCreateProfileScreen() {
    UpdateCreateButton();
    if (g_GameApp.m_LastProfile >= kLastSlot) return;
    g_GameApp.m_CurrentProfile = g_GameApp.m_LastProfile + 1;
    g_pMenu->SetScreenOf(CreateButton());
}

void OpenDeleteProfileScreen() {
    g_GameApp.m_CurrentProfile = SelectedProfile();
    g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_PLAYERS, 2));
}

void ConfirmProfile() {
    // With no entry selected nothing is taken: the profile stays the one of the screen's opening.
    const int selected = SelectedProfile();
    g_GameApp.m_CurrentProfile = selected >= 0 ? selected : g_GameApp.m_ProfileOnEntry;
    g_pMenu->SetScreen("");
    if (g_GameApp.m_CurrentProfile != g_GameApp.m_ProfileOnEntry) {
        g_GameProgress.m_GameOver = 0;
        g_pMenu->SetContinueItemVisible(false);
        g_GameApp.m_GameState = GAME_STATE_MENU;
    }
}

void CancelProfileChange() {
    g_GameApp.m_CurrentProfile = g_GameApp.m_ProfileOnEntry;
    g_pMenu->SetScreen("");
}

void OnProfileListClick() {
    CMenuItem* screen = PlayersScreen();
    bool again = false;
    for (auto* n = g_pMenu->m_Items.head; n != nullptr; n = n->next) {
        CMenuItem& item = *n->element;
        if (item.m_Type != MENU_ITEM_PROFILE || item.m_pParent != screen) continue;
        if (item.m_Highlighted && item.m_Selected) again = true;
        item.m_Selected = item.m_Highlighted;
    }
    if (again) ConfirmProfile();
}

void KeepProfileOfPausedGame() {
    if (g_GameApp.m_GameState != GAME_STATE_PAUSED || g_pMenu == nullptr) return;
    const CMenu& menu = *g_pMenu;
    // The players screen, the creation screen with its missing-name notice and the delete
    // screen: while one of them is shown, the current profile may be another than the game's,
    // which is the one the players screen was opened with.
    const bool onProfileScreen =
        menu.IsScreenOf(CMenu::SECTION_MAIN, 8) || menu.IsScreenOf(CMenu::SECTION_PLAYERS, 1) ||
        menu.IsScreenOf(CMenu::SECTION_PLAYERS, 2) || menu.IsScreenOf(CMenu::SECTION_CREATE, 2);
    if (onProfileScreen) CancelProfileChange();
}

void CancelCreateProfile() {
    if (g_GameApp.m_LastProfile != -1)
        g_pMenu->SetScreenOf(PlayersScreen());
    else
        g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_CREATE, 2));
}

void OnCreateProfileConfirm() {
    const int index = g_GameApp.m_CurrentProfile;
    if (!ValidRecord(index)) return;
    CProfile& profile = g_GameApp.m_Profiles[static_cast<std::size_t>(index)];
    const bool named = profile.name[0] != '\0';
    if (named && g_GameApp.m_LastProfile < kLastSlot) {
        ++g_GameApp.m_LastProfile;
        profile.ResetProgress();
        AddProfileEntry(index);
        SelectProfileEntry(index);
    }
    UpdateCreateButton();
    if (!named)
        g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_CREATE, 2));
    else if (index == 0)
        g_pMenu->SetScreen("");
    else
        g_pMenu->SetScreenOf(PlayersScreen());
}

void OnDeleteProfileConfirm() {
    CGameApp& app = g_GameApp;
    if (app.m_LastProfile < 0) {
        OpenCreateProfileScreen();
        return;
    }
    if (app.m_CurrentProfile < 0) return;
    const int deleted = SelectedProfile();
    if (!ValidRecord(deleted) || deleted > app.m_LastProfile) return;
    if (app.m_ProfileOnEntry == app.m_CurrentProfile) {
        g_GameProgress.m_GameOver = 0;
        g_pMenu->SetContinueItemVisible(false);
        RecordPausedScore(app.m_Profiles[static_cast<std::size_t>(deleted)]);
        // The paused game belonged to the deleted player and has been recorded: it cannot be
        // resumed any more.
        if (app.m_GameState == GAME_STATE_PAUSED) app.m_GameState = GAME_STATE_MENU;
        app.m_ProfileOnEntry = 0;
    } else if (app.m_ProfileOnEntry > deleted) {
        // The remembered player's record moves down with the compaction below.
        --app.m_ProfileOnEntry;
    }
    app.m_Profiles[static_cast<std::size_t>(deleted)] = CProfile{};
    app.m_CurrentProfile = 0;

    // Compaction: the records that have been played keep their order from record 0.
    const std::array<CProfile, MAX_PROFILES> old = app.m_Profiles;
    app.m_Profiles = {};
    int kept = 0;
    for (const CProfile& record : old) {
        if (record.bestLevel[0] != 0 || record.bestLevel[1] != 0)
            app.m_Profiles[static_cast<std::size_t>(kept++)] = record;
    }
    // A record in use that was never played is dropped too: records 0 to m_LastProfile stay
    // records that were kept.
    app.m_LastProfile = std::min(app.m_LastProfile - 1, kept - 1);

    CMenuItem* players = PlayersScreen();
    while (g_pMenu->RemoveProfileEntry(players)) {
    }
    for (int i = 0; i <= app.m_LastProfile; ++i)
        AddProfileEntry(i);
    g_pMenu->SetScreenOf(players);
    if (app.m_LastProfile < kLastSlot) g_pMenu->SetItemDisabled(CreateButton(), false);
    app.m_CurrentProfile = 0;
    SelectProfileEntry(0);
    if (app.m_LastProfile < 0) OpenCreateProfileScreen();
}
