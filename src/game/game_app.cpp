#include "game/game_app.h"

#include "framework/app_timer.h"

CGameApp::CGameApp() {
    m_Name = kGameTitle;
    m_bQuitRequest = false;
}

int64_t CGameApp::HandleWindowMessage(const platform::WindowMessage& message) {
    using platform::MessageType;
    switch (message.type) {
        case MessageType::Destroy:
            Shutdown();
            m_Window.PostQuitMessage(0);
            return 0;
        case MessageType::Activate:
            if (message.wParam != platform::kActivateInactive) {
                m_PrevTime = static_cast<float>(AppTimer());
                m_bActive = true;
            } else if (m_bWindowed) {
                m_bActive = false;
            }
            return DefWindowProc(message);
        default:
            return DefWindowProc(message);
    }
}
