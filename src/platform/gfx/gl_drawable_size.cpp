/*
 * Asks X11 and GLX about the window where SDL's own answer may not do. Both functions get the
 * display through SDL and fall back to a default on other window systems.
 */
#include "platform/gfx/gl_drawable_size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <epoxy/glx.h>

namespace gfx {

void WindowDrawableSize(void* sdlWindow, int& width, int& height) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    // SDL's size stands whenever one of the checks below gives up.
    SDL_GL_GetDrawableSize(window, &width, &height);
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (display == nullptr || !epoxy_has_glx(display)) return;
    // This is the calling thread's current drawable, so the window's context must be current for
    // the size to be the window's.
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (drawable == 0) return;
    // Starting from zero shows a query that wrote nothing; the pair replaces SDL's size only when
    // both are positive.
    unsigned int w = 0;
    unsigned int h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w > 0 && h > 0) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
}

bool WindowManagerRuns(void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Without X11 a window manager is assumed.
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its check window on the
    // root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &data);
    const bool found = status == Success && data != nullptr && count == 1;
    // Xlib may allocate data even for an empty result, so it is freed whatever `found` says.
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace gfx
