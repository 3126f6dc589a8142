// Stand-ins for the camera values and the full device restore while their owners are not linked
// in; every definition here is weak, so the real one wins as soon as it is part of the program.

#include "menus/pending_links.h"
#include "game/game_app.h"

__attribute__((weak)) float g_SceneYaw = 0.0f;
__attribute__((weak)) float g_ScenePitch = 0.0f;
__attribute__((weak)) float g_SceneRoll = 0.0f;
__attribute__((weak)) float g_CameraDistance = -168.0f;
__attribute__((weak)) float g_CameraTargetDistance = -168.0f;
__attribute__((weak)) float g_SavedCamera[4] = {0.0f, 0.0f, 0.0f, -168.0f};

// The application's full restore rebuilds the device and takes new saved display choices.
__attribute__((weak)) void CGameApp::RestoreAll() {
    m_bSaved32BitWanted = m_b32BitWanted;
    m_SavedModeIndex = m_ModeIndex;
    m_bSavedWindowed = m_bWindowed;
}
