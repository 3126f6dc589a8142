#pragma once
// The application base: the main window, the main loop with its frame timing, and the virtual
// operations through which the loop calls the game. The device and the display modes are kept
// here too (graphics_app_device.cpp).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/frame_time_filter.h"
#include "framework/result_codes.h"
#include "platform/gfx/adapter.h"
#include "platform/gfx/device.h"
#include "platform/gfx/sprite.h"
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
    // Releases the device, then the Direct3D object (nothing calls it: both live until the
    // process ends).
    virtual void ReleaseDevice();
    virtual ~CGraphicsApp();

    CGraphicsApp(const CGraphicsApp&) = delete;
    CGraphicsApp& operator=(const CGraphicsApp&) = delete;

    // Stores the settings-loaded flag, creates the window, the display-mode table and the
    // device, and presents one black frame. Negative on failure (the message has been shown);
    // the caller ends the program.
    int Create(bool settingsLoaded);
    // The same without a display: a headless window and a RecordingDevice, for the headless
    // player and tests.
    int CreateHeadless(bool settingsLoaded);

    // --- Device and display modes (graphics_app_device.cpp) ---------------------------------
    // Creates the adapter (unless one was given with UseAdapter), tests 32-bit support and
    // builds the mode table; the default entry goes into the mode index when it is 0 or not
    // an entry of the table.
    int32_t EnumerateDisplayModes();
    // Creates the device for the current display choice and fits the window to it.
    int32_t InitDevice(platform::Window& window);
    // The present parameters from the current mode and the windowed flag.
    void BuildPresentParams();
    // Switches the running device to the current display choice (after every default-pool
    // resource was released). Always 0; a failed reset shows later as a lost device.
    int32_t ApplyDisplayMode();
    // Resets the device with the stored present parameters; 0 on success.
    int32_t ResetDevice();
    // One presented frame of the loading screen (step 0 to 10, grey 0 to 255).
    void RenderLoadingFrame(gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar,
                            gfx::Texture* background, gfx::Texture* leftLogo,
                            gfx::Texture* rightLogo, int step, int grey);
    // The loading screen inside a begun scene, between the sprite's Begin and End.
    void DrawLoadingScreen(gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar,
                           gfx::Texture* background, gfx::Texture* leftLogo,
                           gfx::Texture* rightLogo, int step, int grey);
    // Gives the application its adapter before Create (tests: chosen modes and devices).
    void UseAdapter(std::unique_ptr<gfx::Adapter> adapter) { m_pD3D = std::move(adapter); }
    // Bits per colour channel of a format (0 for formats without colour channels).
    static uint32_t FormatChannelBits(gfx::Format format);
    // Opens the runtime maker's page after the start-up failure (tests replace it).
    static bool (*s_OpenWebPage)(std::string_view url);

    static constexpr int kMaxModes = 255;

    // The two halves of the main loop, for drivers that run it themselves (the headless player):
    // dispatch every waiting message (false, with the exit code, once the quit message came),
    // and one idle pass (time the frame, poll the input, run the frame).
    bool PumpMessages(int& exitCode);
    void RunIdlePass();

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
    // The device and display-mode group.
    gfx::SurfaceDesc m_BackBufferDesc;
    std::unique_ptr<gfx::Adapter> m_pD3D;  // the Direct3D object
    gfx::Device* m_pDevice = nullptr;      // the one device every drawing function uses
    bool m_b32BitWanted = true;
    bool m_b32BitSupported = true;
    bool m_bSaved32BitWanted = true;
    int32_t m_ModeIndex = 0;
    int32_t m_SavedModeIndex = 0;
    bool m_bWindowed = false;
    bool m_bSavedWindowed = false;
    std::array<uint32_t, kMaxModes> m_ModeNumbers{};
    uint32_t m_ModeCount = 0;
    uint32_t m_16BitModeCount = 0;
    uint32_t m_32BitModeCount = 0;
    gfx::DisplayMode m_DesktopMode;
    gfx::DisplayMode m_CurrentMode;
    std::array<std::string, kMaxModes> m_ModeNames;
    gfx::Format m_DeviceFormat = gfx::Format::Unknown;
    bool m_bQuitRequest = false;
    float m_PrevTime = 0.0f;
    float m_CurTime = 0.0f;
    float m_FrameTime = 0.0f;
    gfx::PresentParameters m_PresentParams;
    uint32_t m_MinChannelBits = 5;
    uint32_t m_MinModeWidth = 640;
    uint32_t m_MinModeHeight = 480;

protected:
    // What the loop needs to know of the game: the game state (the frame-time filter applies in
    // the playing, menu and paused states and clips only while playing), and a hook run after
    // every dispatched message (the loading fade-out timer).
    virtual int GameStateForTiming() const { return 0; }
    virtual void MessageDispatched() {}

    platform::Window m_Window;
    framework::FrameTimeFilter m_FrameFilter;
    // Owns the device m_pDevice points to. Declared after the window, so it goes first.
    std::unique_ptr<gfx::Device> m_Device;

private:
    int32_t CreateAdapter();
    int FindDefaultMode() const;
    void PlaceWindow(platform::Window& window);
    void PresentBlackFrame();

    void DispatchMessage(const platform::WindowMessage& message);
    void FilterFrameTime();

    // The frame-rate meter.
    int m_FrameCalls = 0;
    float m_LastRateTime = 0.0f;
    float m_FramesPerSecond = 0.0f;
};
