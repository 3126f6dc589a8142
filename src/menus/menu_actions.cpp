// The way from the main menu into a game: the saved game, a new game, the level packs, the level
// pages with their thumbnails, and the next pack after a finished one.

#include <algorithm>

#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "menus/high_scores.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"

namespace {

// Null when the index names no profile slot; callers must check before using it.
CProfile* CurrentProfile() {
    const int index = g_GameApp.m_CurrentProfile;
    if (index < 0 || index >= MAX_PROFILES) return nullptr;
    return &g_GameApp.m_Profiles[static_cast<std::size_t>(index)];
}

// Pack 0 needs no flag. The flags start at pack 1, so pack 2 is looked up at index 1.
bool PackPresent(int pack) {
    return pack == 0 || g_GameApp.m_PackPresent[static_cast<std::size_t>(pack - 1)] != 0;
}

bool NoExtraPack() {
    return !PackPresent(1) && !PackPresent(2) && !PackPresent(3);
}

// The section's keys count from 1 while packs count from 0, so pack 0 opens the screen of key 1.
// If no item carries that key, the null screen means the root screen.
void SelectLevelPack(int pack) {
    g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_LEVELS_PACK, pack + 1));
    g_GameApp.m_PackIndex = pack;
    g_GameProgress.ShowLevelSelectPage();
}

}  // namespace

// The header's screen is chosen only when the profile has a saved level and no game is paused.
// Otherwise the pack choice follows, or the level page of pack 0 directly when it is the only
// pack.
void OpenPlayMenu() {
    const CProfile* profile = CurrentProfile();
    if (profile != nullptr && profile->savedLevel != 0 &&
        g_GameApp.m_GameState != GAME_STATE_PAUSED) {
        g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_MAIN, 0));
    } else if (NoExtraPack()) {
        SelectLevelPack0();
    } else {
        g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_MAIN, 1));
    }
}

// Profile values are clamped before they are narrowed to bytes or used as an index. Saved level 7
// becomes 6 here, and the range 1 to 256 becomes 0 to 255, which just fits the byte.
void LoadSavedGame() {
    const CProfile* profile = CurrentProfile();
    if (profile == nullptr) return;
    CGameProgress& progress = g_GameProgress;
    // The level start adds one: the saved level is played again from its start.
    progress.m_Level = static_cast<uint8_t>(std::clamp(profile->savedLevel, 1, 256) - 1);
    progress.m_Score = std::min(static_cast<uint32_t>(profile->savedScore), kMaxScore);
    progress.m_LevelStartScore = progress.m_Score;
    progress.m_ShownScore = static_cast<float>(progress.m_Score);
    // Without the clamp, 300 saved lives would wrap to 44 in the byte instead of stopping at 255.
    progress.m_Lives = static_cast<uint8_t>(std::clamp(profile->savedLives, 0, 255));
    // A pack index from a settings file of another version must still name a pack folder.
    g_GameApp.m_PackIndex = std::clamp(profile->savedPack, 0, CGameApp::kPackCount - 1);
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    progress.m_NewGame = 0;
    g_Machine.ResetForNewGame();
    // Set after the machine's reset, so the saved charge is the value the level starts with.
    g_Machine.m_SuperCharge = std::clamp(profile->savedSuperCharge, 0, 3);
    if (g_Machine.m_SuperCharge == 3) {
        g_Machine.m_ChargePulseDirection = -1.0f;
        g_Machine.m_ChargePulse = 1.0f;
    }
    progress.StartLevel();
}

void OnNewGame() {
    if (NoExtraPack())
        SelectLevelPack0();
    else
        g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_MAIN, 1));
}

// Takes the lowest-numbered pack that is present and not finished: with pack 0 finished and pack 1
// absent, pack 2 is chosen if it is present and unfinished. When none qualifies, both pack indices
// stay as they were and the current pack starts over.
void ContinueInNextPack() {
    CProfile* profile = CurrentProfile();
    if (profile == nullptr) return;
    g_GameProgress.m_Level = 0;
    for (int pack = 0; pack < CGameApp::kPackCount; ++pack) {
        if (!PackPresent(pack) || profile->packFinished[static_cast<std::size_t>(pack)] != 0)
            continue;
        profile->savedPack = pack;
        g_GameApp.m_PackIndex = pack;
        break;
    }
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    g_GameProgress.m_NewGame = 0;
    g_GameProgress.StartLevel();
}

// A menu action takes no arguments, so each pack needs its own function to carry its number.
void SelectLevelPack0() {
    SelectLevelPack(0);
}

void SelectLevelPack1() {
    SelectLevelPack(1);
}

void SelectLevelPack2() {
    SelectLevelPack(2);
}

void SelectLevelPack3() {
    SelectLevelPack(3);
}

// The first activation of a thumbnail selects it, and activating the selected one again starts the
// level. The loop covers the thumbnails of every page, so a selection left on another page is
// cleared as well.
void OnLevelButton() {
    bool again = false;
    for (auto* n = g_pMenu->m_Items.head; n != nullptr; n = n->next) {
        CMenuItem& item = *n->element;
        if (item.m_Type != MENU_ITEM_LEVEL) continue;
        // Must be tested before the next statement overwrites the old selection; afterwards a
        // first activation would look like a second one.
        if (item.m_Highlighted && item.m_Selected) again = true;
        item.m_Selected = item.m_Highlighted;
    }
    if (again) StartLevel();
}

void ReturnToMainMenu() {
    g_pMenu->SetScreen("");
}

void StartLevel() {
    g_GameProgress.StartLevel();
}

void EndSavedGame() {
    g_GameProgress.EndSavedGame();
}
