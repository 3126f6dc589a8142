/*
 * Wraps one SDL window, or none in headless mode, behind a message queue that the caller drains
 * one message at a time. PeekMessage and GetMessage both go through PumpOne, which serves posted
 * messages first, then pulls SDL events, shows them to the raw listeners and turns them into
 * messages with Translate. A null m_Native marks headless mode, where size, title and minimised
 * state come from plain fields instead of SDL. Create or CreateHeadless comes first; the
 * destructor releases what Create acquired.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/gfx/gl_device.h"
#include "platform/os/message_box.h"

namespace platform {
namespace {
SDL_Window* Sdl(void* native) {
    return static_cast<SDL_Window*>(native);
}
}  // namespace

Window::~Window() {
    if (m_Native != nullptr) {
        // The owner is cleared before the window dies, so message boxes are not left with a
        // dangling pointer.
        os::SetMessageBoxOwner(nullptr);
        SDL_DestroyWindow(Sdl(m_Native));
    }
    if (m_OwnsSdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zephyrlode2: cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    // Set before the window is made, so the destructor shuts video down even when SDL_CreateWindow
    // fails below.
    m_OwnsSdlVideo = true;
    // The device draws into the window when it can: its pixels have to be the back buffer's.
    gfx::GlDevice::ChooseWindowPixelFormat();
    // A window's pixel format is settled at creation, so the choice above has to come first.
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "zephyrlode2: cannot create the window: %s\n", SDL_GetError());
        return false;
    }
    m_Native = window;
    m_Created = true;
    os::SetMessageBoxOwner(window);
    return true;
}

void Window::CreateHeadless(int width, int height) {
    m_HeadlessWidth = width;
    m_HeadlessHeight = height;
    m_Created = true;
}

void Window::PostMessage(const WindowMessage& message) {
    m_Posted.push_back(message);
}

void Window::PostQuitMessage(int exitCode) {
    // Queued behind whatever is already posted: after a posted Paint, PostQuitMessage(3) yields
    // Paint first, then Quit with wParam 3.
    PostMessage(WindowMessage{MessageType::Quit, exitCode, 0, 0});
}

// Returns false and leaves `message` untouched for events that have no counterpart.
bool Window::Translate(const void* sdlEvent, WindowMessage& message) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_QUIT:
            message = {MessageType::Close, 0, 0, 0};
            return true;
        case SDL_MOUSEMOTION:
            message = {MessageType::MouseMove, 0, e.motion.x, e.motion.y};
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    message = {MessageType::Close, 0, 0, 0};
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    message = {MessageType::Size, kSizeMinimized, 0, 0};
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    message = {MessageType::Size, kSizeRestored, 0, 0};
                    return true;
                // Maximizing is reported as a SysCommand, not as a Size with kSizeMaximized.
                case SDL_WINDOWEVENT_MAXIMIZED:
                    message = {MessageType::SysCommand, kSysMaximize, 0, 0};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    message = {MessageType::Activate, kActivateActive, 0, 0};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    message = {MessageType::Activate, kActivateInactive, 0, 0};
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    message = {MessageType::Paint, 0, 0, 0};
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

namespace {

// What the desktop (the X server, other windows, the real pointer) tells a window, as opposed
// to a request to close it.
bool IsDesktopEvent(const WindowMessage& message) {
    // Close and Paint still get through. SetCursor needs no case, because PumpOne makes it from a
    // MouseMove that has already passed this filter.
    switch (message.type) {
        case MessageType::Activate:
        case MessageType::Size:
        case MessageType::SysCommand:
        case MessageType::MouseMove:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Window::PumpOne(bool wait, WindowMessage& message) {
    for (;;) {
        // SDL is not read until the posted queue is empty.
        if (!m_Posted.empty()) {
            message = m_Posted.front();
            m_Posted.pop_front();
            return true;
        }
        if (m_Native == nullptr) {
            if (!wait) return false;
            // A headless window has nothing to wait for: deliver a paint so the loop goes on.
            message = {MessageType::Paint, 0, 0, 0};
            return true;
        }
        SDL_Event event;
        const int got = wait ? SDL_WaitEvent(&event) : SDL_PollEvent(&event);
        if (got == 0) return false;
        // Listeners run before translation, so they also see events that are untranslated or
        // ignored below. The pointer refers to a local and is valid only during the call.
        for (const auto& listener : m_Listeners)
            listener(&event);
        if (Translate(&event, message)) {
            if (m_IgnoreDesktopEvents && IsDesktopEvent(message)) continue;
            if (message.type == MessageType::MouseMove) {
                // As on Windows, a pointer move over the window first asks for its cursor.
                m_Posted.push_back(message);
                // One motion event gives two messages: a move to (10, 20) returns SetCursor now
                // and leaves MouseMove 10, 20 in the queue for a later call.
                message = {MessageType::SetCursor, 0, 0, 0};
            }
            return true;
        }
        if (!wait) continue;  // an event the game does not see: look at the next one
    }
}

bool Window::PeekMessage(WindowMessage& message) {
    return PumpOne(false, message);
}

void Window::GetMessage(WindowMessage& message) {
    PumpOne(true, message);
}

void Window::Destroy(const std::function<void(const WindowMessage&)>& handler) {
    // The window is only hidden here; Native() stays valid while the handler runs, and
    // SDL_DestroyWindow waits for the destructor.
    if (m_Native != nullptr) SDL_HideWindow(Sdl(m_Native));
    handler(WindowMessage{MessageType::Destroy, 0, 0, 0});
}

void Window::SetTitle(const std::string& title) {
    if (m_Native != nullptr) {
        SDL_SetWindowTitle(Sdl(m_Native), title.c_str());
    } else {
        m_HeadlessTitle = title;
    }
}

std::string Window::Title() const {
    return m_Native != nullptr ? SDL_GetWindowTitle(Sdl(m_Native)) : m_HeadlessTitle;
}

void Window::ClientSize(int& width, int& height) const {
    if (m_Native != nullptr) {
        SDL_GetWindowSize(Sdl(m_Native), &width, &height);
    } else {
        width = m_HeadlessWidth;
        height = m_HeadlessHeight;
    }
}

void Window::SetClientSize(int width, int height) {
    if (m_Native != nullptr) {
        SDL_SetWindowSize(Sdl(m_Native), width, height);
    } else {
        m_HeadlessWidth = width;
        m_HeadlessHeight = height;
    }
}

void Window::SetPosition(int x, int y) {
    if (m_Native != nullptr) SDL_SetWindowPosition(Sdl(m_Native), x, y);
}

bool Window::IsMinimized() const {
    if (m_Native == nullptr) return m_HeadlessMinimized;
    return (SDL_GetWindowFlags(Sdl(m_Native)) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::Raise() {
    if (m_Native != nullptr) SDL_RaiseWindow(Sdl(m_Native));
}

// Listeners run in the order added and cannot be removed, so whatever they capture must stay valid
// while the window pumps. Adding one from inside a listener would change the vector PumpOne is
// walking.
void Window::AddRawEventListener(RawEventListener listener) {
    m_Listeners.push_back(std::move(listener));
}

}  // namespace platform
