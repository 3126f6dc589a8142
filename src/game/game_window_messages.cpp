// The game's window procedure: keeps the active flag in step with minimising, restoring and
// activation, hides the system cursor, feeds the pointer in windowed menus and swallows the
// system commands that would move or resize the window.

#include "framework/app_timer.h"
#include "framework/audio.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "platform/gfx/picture_fit.h"
#include "platform/os/shell.h"

int64_t CGameApp::HandleWindowMessage(const platform::WindowMessage& message) {
    using platform::MessageType;
    switch (message.type) {
        case MessageType::Close:
            // While the resources load the window cannot go yet: the main loop closes it as
            // soon as it runs.
            if (m_bLoadingResources) {
                m_bQuitRequest = true;
                return 0;
            }
            // Every orderly quit keeps the player's progress, not only the menu's exit item.
            if (!m_bSettingsSaved) SaveSettingsFile();
            return DefWindowProc(message);
        case MessageType::Destroy:
            OnWindowDestroyed();
            return 0;
        case MessageType::Size:
            if (message.wParam == platform::kSizeMinimized ||
                message.wParam == platform::kSizeMaxHide) {
                // A minimised game opens the pause menu before the application turns inactive.
                if (m_GameState == GAME_STATE_PLAYING) PauseFromPlay();
                // The mouse goes back to the system in every state, the editor's too.
                g_Input.UnacquireMouse();
                g_Audio.Pause();
                m_bActive = false;
            } else {
                m_PrevTime = static_cast<float>(AppTimer());
                m_bActive = true;
                g_Audio.Resume();
            }
            return DefWindowProc(message);
        case MessageType::Activate:
            if (message.wParam == platform::kActivateActive ||
                message.wParam == platform::kActivateClick) {
                m_PrevTime = static_cast<float>(AppTimer());
                m_bActive = true;
            } else if (m_bWindowed) {
                m_bActive = false;
            }
            return DefWindowProc(message);
        case MessageType::SetCursor:
            if (m_bActive && !m_bWindowed) {
                os::ShowSystemCursor(false);
                return 1;
            }
            return DefWindowProc(message);
        case MessageType::SysCommand:
            if (message.wParam == platform::kSysSize || message.wParam == platform::kSysMove ||
                message.wParam == platform::kSysMaximize ||
                message.wParam == platform::kSysKeyMenu) {
                return 1;
            }
            return DefWindowProc(message);
        case MessageType::MouseMove:
            if (m_bWindowed && m_bActive && m_pDevice != nullptr &&
                m_GameState != GAME_STATE_PLAYING) {
                // The system cursor is over the window; the pointer is over the picture,
                // which Present may have scaled into a window of another size.
                int width = 0;
                int height = 0;
                m_Window.ClientSize(width, height);
                const gfx::PictureRect picture =
                    gfx::FitPicture(m_BackBufferDesc.Width, m_BackBufferDesc.Height, width, height);
                gfx::WindowToPicture(picture, m_BackBufferDesc.Width, m_BackBufferDesc.Height,
                                     message.x, message.y, g_Input.m_PointerX, g_Input.m_PointerY);
                os::ShowSystemCursor(false);
            }
            return DefWindowProc(message);
        default:
            return DefWindowProc(message);
    }
}

void CGameApp::OnWindowDestroyed() {
    Shutdown();
    const std::string url = os::ReadUrlFile("homepage.url");
    if (!url.empty()) os::ShellOpenUrl(url);
    m_Window.PostQuitMessage(0);
}
