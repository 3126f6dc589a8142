#pragma once
// The application base: the main window, the main loop with its frame timing, and the virtual
// operations through which the loop calls the game. The device and the display modes are kept
// here too (graphics_app_device.cpp).

#include <cstdint>
#include <string>

#include "framework/frame_time_filter.h"
#include "platform/window/window.h"

class CGraphicsApp;

// The one application object; the constructor stores its own address here.
extern CGraphicsApp* g_pActiveApp;

class CGraphicsApp {
public:
    CGraphicsApp();

    // Virtual operations, in slot order.
    virtual void Shutdown() {}
    virtual int64_t HandleWindowMessage(const platform::WindowMessage& message);
    virtual int Run();
    virtual int RunFrame() { return 0; }
    virtual void PollInput() {}
    virtual int IdleHook() { return 0; }
    virtual void ReleaseDevice() {}
    virtual ~CGraphicsApp();

    CGraphicsApp(const CGraphicsApp&) = delete;
    CGraphicsApp& operator=(const CGraphicsApp&) = delete;

    // Stores the settings-loaded flag and creates the window (and, once the device exists, the
    // display-mode table and the device). Negative on failure; the caller ends the program.
    int Create(bool settingsLoaded);
    // A window without a display, for the headless player and tests.
    int CreateHeadless(bool settingsLoaded);

    // The frame-rate meter: frames per second, measured over at least one second.
    float UpdateFrameRate();

    // The default handling of a message (DefWindowProc): a close request destroys the window.
    int64_t DefWindowProc(const platform::WindowMessage& message);

    platform::Window& Window() { return m_Window; }

    // Fields, in the order of the base's record.
    bool m_SleepWhenIdle = false;
    bool m_SettingsLoaded = false;
    bool m_bActive = false;
    std::string m_Name;
    uint32_t m_WindowStyle = 0;
    uint32_t m_WindowWidth = 1024;
    uint32_t m_WindowHeight = 768;
    // Display choice (the device and display-mode group).
    bool m_b32BitWanted = true;
    bool m_b32BitSupported = true;
    uint32_t m_ModeIndex = 0;
    bool m_bWindowed = false;
    bool m_bQuitRequest = false;
    float m_PrevTime = 0.0f;
    float m_CurTime = 0.0f;
    float m_FrameTime = 0.0f;

protected:
    // What the loop needs to know of the game: the game state (the frame-time filter applies in
    // the playing, menu and paused states and clips only while playing), and a hook run after
    // every dispatched message (the loading fade-out timer).
    virtual int GameStateForTiming() const { return 0; }
    virtual void MessageDispatched() {}

    platform::Window m_Window;
    framework::FrameTimeFilter m_FrameFilter;

private:
    void DispatchMessage(const platform::WindowMessage& message);
    void FilterFrameTime();

    // The frame-rate meter.
    int m_FrameCalls = 0;
    float m_LastRateTime = 0.0f;
    float m_FramesPerSecond = 0.0f;
};
