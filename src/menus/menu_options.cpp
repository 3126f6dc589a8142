// The display options page, the layout factors, resuming a paused game, entering the level
// editor and the orderly quit.

#include <cstdint>

#include "editor/editor.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "machine/mixer_manager.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"

namespace {

// The result is used only after a null test where its fields are read. Keys 1, 2 and 3 are the
// display, resolution and colour depth choices; key 4 is the screen that asks before a paused game
// is lost.
CMenuItem* GraphicsItem(int key) {
    return g_pMenu->FindByKey(CMenu::SECTION_GRAPHICS, key);
}

// The three choices of the graphics page show the given display choice.
void ShowDisplayChoice() {
    // Item 1 is the fullscreen wording and item 2 the windowed one. ApplyOptions reads the choice
    // back by comparing with item 1, so both functions must use the same numbering.
    const CMenuTexts& fullscreen = g_pMenu->Texts(CMenu::SECTION_FULLSCREEN);
    if (CMenuItem* display = GraphicsItem(1))
        display->m_ChoiceText = g_GameApp.m_bWindowed ? fullscreen.Item(2) : fullscreen.Item(1);
    // An index below 0 or past the mode count leaves the resolution text as it was.
    const int32_t mode = g_GameApp.m_ModeIndex;
    if (CMenuItem* resolution = GraphicsItem(2);
        resolution != nullptr && mode >= 0 && static_cast<uint32_t>(mode) < g_GameApp.m_ModeCount)
        resolution->m_ChoiceText = g_GameApp.m_ModeNames[static_cast<std::size_t>(mode)];
    if (CMenuItem* depth = GraphicsItem(3); depth != nullptr && g_GameApp.m_b32BitSupported)
        depth->m_ChoiceText = g_GameApp.m_b32BitWanted ? "32" : "16";
}

}  // namespace

// The item texts are the input here: they are turned back into the wanted settings, and the device
// is restored only if these differ from the saved ones.
void ApplyOptions() {
    CMenu& menu = *g_pMenu;
    menu.SetContinueItemVisible(false);
    const CMenuItem* display = GraphicsItem(1);
    const CMenuItem* resolution = GraphicsItem(2);
    const CMenuItem* depth = GraphicsItem(3);
    if (display != nullptr)
        g_GameApp.m_bWindowed =
            display->m_ChoiceText != menu.Texts(CMenu::SECTION_FULLSCREEN).Item(1);
    // Any text other than "16" counts as 32 bit.
    if (depth != nullptr) g_GameApp.m_b32BitWanted = depth->m_ChoiceText != "16";
    // The resolution is looked up in the part of the mode table of the chosen colour depth.
    const bool use32 = g_GameApp.m_b32BitWanted && g_GameApp.m_b32BitSupported;
    // The table holds the 16-bit modes first. With 10 of them and 8 32-bit modes, the search
    // covers 10 to 17 for 32 bit and 0 to 9 for 16 bit.
    const uint32_t first = use32 ? g_GameApp.m_16BitModeCount : 0;
    const uint32_t end = use32 ? g_GameApp.m_16BitModeCount + g_GameApp.m_32BitModeCount
                               : g_GameApp.m_16BitModeCount;
    // If no name matches, m_ModeIndex keeps its value.
    for (uint32_t m = first; resolution != nullptr && m < end && m < CGraphicsApp::kMaxModes; ++m) {
        if (g_GameApp.m_ModeNames[m] == resolution->m_ChoiceText) {
            g_GameApp.m_ModeIndex = static_cast<int32_t>(m);
            break;
        }
    }
    if (g_GameApp.m_ModeIndex == g_GameApp.m_SavedModeIndex &&
        g_GameApp.m_bWindowed == g_GameApp.m_bSavedWindowed &&
        g_GameApp.m_b32BitWanted == g_GameApp.m_bSaved32BitWanted)
        return;
    CMenuItem* graphicsScreen = menu.FindByKey(CMenu::SECTION_OPTIONS, 1);
    // Once the question's screen is the current one this test fails, so a second call goes on to
    // the restore.
    if (g_GameApp.m_GameState == GAME_STATE_PAUSED && menu.CurrentScreen() == graphicsScreen) {
        // A paused game would be lost: ask first.
        menu.SetScreenOf(GraphicsItem(4));
        g_Input.SetMouseExclusive(false);
        return;
    }
    menu.SetScreenOf(graphicsScreen);
    g_Input.SetMouseExclusive(false);
    g_GameApp.m_GameState = GAME_STATE_MENU;
    g_GameProgress.m_NewGame = 1;
    // The texts and scales are updated after the restore because they are computed from the back
    // buffer's size.
    g_GameApp.RestoreAll();
    UpdateOptionsTexts();
}

// The texts must be rewritten along with the fields; otherwise the next ApplyOptions would read
// the rejected choices from them again.
void RevertGraphicsOptions() {
    g_GameApp.m_bWindowed = g_GameApp.m_bSavedWindowed;
    g_GameApp.m_ModeIndex = g_GameApp.m_SavedModeIndex;
    g_GameApp.m_b32BitWanted = g_GameApp.m_bSaved32BitWanted;
    ShowDisplayChoice();
    g_pMenu->SetScreenOf(g_pMenu->FindByKey(CMenu::SECTION_MAIN, 2));
}

void UpdateOptionsTexts() {
    CMenu& menu = *g_pMenu;
    ShowDisplayChoice();
    const auto width = static_cast<float>(g_GameApp.m_BackBufferDesc.Width);
    const auto height = static_cast<float>(g_GameApp.m_BackBufferDesc.Height);
    // The factors are 1/1024 and 1/768, so the layout is designed for 1024 by 768; a back buffer
    // of 1280 by 960 gives 1.25 for both.
    menu.m_ScaleX = width * 0.0009765625f;
    menu.m_ScaleY = height * 0.0013020834f;
    menu.m_OriginX = width * 0.5f;
    menu.m_OriginY = height * CMenu::kOriginYFactor;
    g_GameApp.m_ScreenScale = {menu.m_ScaleX, menu.m_ScaleY};
    g_GameApp.m_UiScale = {menu.m_ScaleX, menu.m_ScaleY};
    menu.UpdateSliderKnobs();
}

void ResumeFromPause() {
    if (g_GameApp.m_GameState != GAME_STATE_PAUSED) return;
    // This must run before the state changes, as it does nothing unless the game is still paused.
    KeepProfileOfPausedGame();
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    g_Input.SetMouseExclusive(true);
    g_GameApp.RestoreSavedCamera();
}

void EnterLevelEditor() {
    g_GameProgress.m_IntroFlight = 0;
    g_GameApp.m_PackIndex = 0;
    g_CameraDistance = -300.0f;
    g_CameraTargetDistance = -300.0f;
    g_GameApp.m_GameState = GAME_STATE_EDITOR;
    g_Input.SetMouseExclusive(true);
    g_Field.m_FloorIndex = 0;
    // Balls, blocks and mixers left from a game are removed before the editor starts its empty
    // level.
    g_BallSet.RemoveAll();
    g_GameBlockField.Clear();
    g_Mixers.Clear();
    g_Editor.NewLevel(0);
    g_SceneYaw = 0.0f;
    // A quarter of pi, a pitch of 45 degrees.
    g_ScenePitch = 0.7853982f;
    g_SceneRoll = 0.0f;
}

void SaveSettingsAndQuit() {
    // Keyboard and mouse go back to shared use before the window closes.
    g_Input.SetMouseExclusive(false);
    g_GameApp.SaveSettingsFile();
    g_GameApp.m_bQuitRequest = true;
}
