#pragma once
// The main window and its message queue. Messages come from SDL's events (or are posted by the
// game and by tests); a headless window has no SDL window and only the posted messages.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/window_message.h"

namespace platform {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window titled `title` with a client area of width x height, centred on the
    // desktop, visible, ready for an OpenGL context. False when SDL cannot make it.
    bool Create(const std::string& title, int width, int height);
    // A window without a display: messages are only those posted.
    void CreateHeadless(int width, int height);

    bool IsHeadless() const { return m_Native == nullptr; }
    bool IsCreated() const { return m_Created; }
    // IsIconic: the window is minimised (a headless window when told so).
    bool IsMinimized() const;
    void SetHeadlessMinimized(bool minimized) { m_HeadlessMinimized = minimized; }

    // PeekMessage with PM_REMOVE: the next message, without waiting.
    bool PeekMessage(WindowMessage& message);
    // GetMessage: waits for the next message.
    void GetMessage(WindowMessage& message);
    // PostMessage to the window's own queue.
    void PostMessage(const WindowMessage& message);
    void PostQuitMessage(int exitCode);

    // DestroyWindow: the window goes away and Destroy is delivered to `handler` at once.
    void Destroy(const std::function<void(const WindowMessage&)>& handler);

    void SetTitle(const std::string& title);
    std::string Title() const;
    void ClientSize(int& width, int& height) const;
    void SetClientSize(int width, int height);
    // Moves the window's client area to (x, y) on the desktop.
    void SetPosition(int x, int y);
    void Raise();

    // The SDL_Window* behind the window, for the rest of the platform layer (GL context, input,
    // message boxes); null when headless.
    void* Native() const { return m_Native; }

    // Every SDL event the window pumps is also handed to these listeners (the input layer
    // follows the wheel and text through them). The argument is an SDL_Event*.
    using RawEventListener = std::function<void(const void* sdlEvent)>;
    void AddRawEventListener(RawEventListener listener);

    // A window driven by a script (the headless player on GL) takes no focus, size or pointer
    // events from the desktop: other windows on the same display must not change its game.
    void IgnoreDesktopEvents() { m_IgnoreDesktopEvents = true; }
    bool IgnoresDesktopEvents() const { return m_IgnoreDesktopEvents; }

private:
    bool Translate(const void* sdlEvent, WindowMessage& message);
    bool PumpOne(bool wait, WindowMessage& message);

    void* m_Native = nullptr;
    bool m_Created = false;
    bool m_OwnsSdlVideo = false;
    int m_HeadlessWidth = 0;
    int m_HeadlessHeight = 0;
    bool m_HeadlessMinimized = false;
    bool m_IgnoreDesktopEvents = false;
    std::string m_HeadlessTitle;
    std::deque<WindowMessage> m_Posted;
    std::vector<RawEventListener> m_Listeners;
};

}  // namespace platform
