/*
 * Runs the message loop and times the frames. Run handles one message per turn and starts an idle
 * pass only when none is waiting; PumpMessages and RunIdlePass give the same two halves to an
 * outside driver. An idle pass measures and filters m_FrameTime before it calls the virtual input,
 * hook and frame functions, so these see the filtered value. Both create functions set up the
 * window first, then the modes, then the device.
 */
#include "framework/graphics_app.h"

#include "framework/app_timer.h"

CGraphicsApp* g_pActiveApp = nullptr;

namespace {
constexpr int kStatePlaying = 1;
constexpr int kStateMenu = 2;
constexpr int kStatePaused = 4;
constexpr uint32_t kIdleSleepMs = 100;
}  // namespace

CGraphicsApp::CGraphicsApp() {
    g_pActiveApp = this;
}

CGraphicsApp::~CGraphicsApp() {
    // Cleared only while it still points here, so another application object built later keeps its
    // entry.
    if (g_pActiveApp == this) g_pActiveApp = nullptr;
}

int CGraphicsApp::Create(bool settingsLoaded) {
    m_SettingsLoaded = settingsLoaded;
    if (!m_Window.Create(m_Name, static_cast<int>(m_WindowWidth),
                         static_cast<int>(m_WindowHeight))) {
        return E_FAIL;
    }
    m_bActive = false;
    m_Window.Raise();
    if (FAILED(EnumerateDisplayModes()) || FAILED(InitDevice(m_Window))) return E_FAIL;
    PresentBlackFrame();
    return S_OK;
}

int CGraphicsApp::CreateHeadless(bool settingsLoaded) {
    m_SettingsLoaded = settingsLoaded;
    m_Window.CreateHeadless(static_cast<int>(m_WindowWidth), static_cast<int>(m_WindowHeight));
    m_Window.SetTitle(m_Name);
    m_bActive = false;
    if (FAILED(EnumerateDisplayModes()) || FAILED(InitDevice(m_Window))) return E_FAIL;
    PresentBlackFrame();
    return S_OK;
}

int64_t CGraphicsApp::HandleWindowMessage(const platform::WindowMessage& message) {
    return DefWindowProc(message);
}

int64_t CGraphicsApp::DefWindowProc(const platform::WindowMessage& message) {
    if (message.type == platform::MessageType::Close) {
        // The callback leads back to the virtual HandleWindowMessage, so an override in a derived
        // class also receives what Destroy passes on.
        m_Window.Destroy([this](const platform::WindowMessage& m) { HandleWindowMessage(m); });
    }
    return 0;
}

void CGraphicsApp::DispatchMessage(const platform::WindowMessage& message) {
    HandleWindowMessage(message);
}

void CGraphicsApp::FilterFrameTime() {
    const int state = GameStateForTiming();
    if (state == kStatePlaying || state == kStateMenu || state == kStatePaused) {
        m_FrameTime = m_FrameFilter.Filter(m_FrameTime, state == kStatePlaying);
    }
}

int CGraphicsApp::Run() {
    platform::WindowMessage message;
    for (;;) {
        bool gotMessage;
        if (m_bActive) {
            gotMessage = m_Window.PeekMessage(message);
        } else {
            // While inactive this branch always counts as having a message, so Run never reaches
            // the idle pass.
            m_Window.GetMessage(message);
            gotMessage = true;
        }
        if (gotMessage) {
            // Quit leaves before the dispatch, so neither the handler nor MessageDispatched runs
            // for it.
            if (message.type == platform::MessageType::Quit)
                return static_cast<int>(message.wParam);
            DispatchMessage(message);
            MessageDispatched();
            continue;
        }
        RunIdlePass();
    }
}

bool CGraphicsApp::PumpMessages(int& exitCode) {
    platform::WindowMessage message;
    while (m_Window.PeekMessage(message)) {
        if (message.type == platform::MessageType::Quit) {
            exitCode = static_cast<int>(message.wParam);
            return false;
        }
        DispatchMessage(message);
        MessageDispatched();
    }
    return true;
}

void CGraphicsApp::RunIdlePass() {
    if (m_SleepWhenIdle) os::Sleep(kIdleSleepMs);
    if (!m_bActive) return;
    m_CurTime = static_cast<float>(AppTimer());
    m_FrameTime = m_CurTime - m_PrevTime;
    FilterFrameTime();
    // The close request is queued, not handled on the spot, so the current pass still finishes
    // first.
    if (m_bQuitRequest) m_Window.PostMessage({platform::MessageType::Close, 0, 0, 0});
    PollInput();
    IdleHook();
    // Tested again because the virtual calls just above may have changed the flag.
    if (m_bActive) RunFrame();
    m_PrevTime = m_CurTime;
}

float CGraphicsApp::UpdateFrameRate() {
    ++m_FrameCalls;
    const float now = static_cast<float>(AppTimer());
    const float passed = now - m_LastRateTime;
    if (passed > 1.0f) {
        // For example, 120 calls in 1.5 s give 80 frames per second, and m_FrameTime then becomes
        // 0.0125 s.
        m_FramesPerSecond = static_cast<float>(m_FrameCalls) / passed;
        m_FrameCalls = 0;
        m_LastRateTime = now;
        m_FrameTime = 1.0f / m_FramesPerSecond;
    }
    return m_FramesPerSecond;
}
