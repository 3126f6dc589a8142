#include "game/game_app.h"

ZL_DEFINE_STATIC_OBJECT(CGameApp, g_GameApp);

CGameApp::CGameApp() {
    m_Name = kGameTitle;
    m_bQuitRequest = false;
    m_bActive = false;
    m_GameState = GAME_STATE_START;
    m_MenuGrey = 240.0f;
    m_LoadingFadeTime = 0.0f;
    m_bEnglish = 1;
    m_Profiles[0] = CProfile{};
    m_CurrentProfile = m_LastProfile = -1;
    m_PackIndex = 0;
    m_PackPresent.fill(0);
}

void CGameApp::MessageDispatched() {
    // Until the loading screen starts to fade, a message keeps its timer at 0.
    if (!m_LoadingFadeStarted) m_LoadingFadeTime = 0.0f;
}
