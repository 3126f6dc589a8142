/*
 * Opens a second X connection with a mapped window of its own, so that a test can move keyboard
 * focus off an SDL window and back and send pointer motion. The connection is kept only if XTest
 * is present, and Focus and MoveBy need one that Ok() accepts.
 */
#include "integration/x/x_focus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace xtest {
namespace {
Display* Dpy(void* d) {
    return static_cast<Display*>(d);
}
}  // namespace

FocusThief::FocusThief() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        return;
    }
    m_Display = d;
    m_Window = XCreateSimpleWindow(d, DefaultRootWindow(d), 400, 400, 200, 200, 0, 0, 0);
    XMapWindow(d, m_Window);
    // The round trip has the server handle the map request first; focusing an unviewable window is
    // a BadMatch error.
    XSync(d, False);
}

FocusThief::~FocusThief() {
    if (m_Display == nullptr) return;
    if (m_Window != 0) XDestroyWindow(Dpy(m_Display), m_Window);
    XCloseDisplay(Dpy(m_Display));
}

unsigned long FocusThief::X11WindowOf(void* sdlWindow) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (sdlWindow == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

void FocusThief::Focus(unsigned long window) {
    XSetInputFocus(Dpy(m_Display), window, RevertToParent, CurrentTime);
    XSync(Dpy(m_Display), False);
}

void FocusThief::MoveBy(int dx, int dy) {
    for (int i = 0; i < 10; ++i)
        XTestFakeRelativeMotionEvent(Dpy(m_Display), dx / 10, dy / 10, 0);
    XSync(Dpy(m_Display), False);
}

}  // namespace xtest
