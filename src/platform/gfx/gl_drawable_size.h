#pragma once
// The GL window as it really is. SDL reports the size it asked for, which in fullscreen without
// a window manager is the screen's while the window keeps its own size; on X the GLX drawable
// that is drawn into knows better. And without a window manager nobody grants a fullscreen
// request at all: there the window itself is made to cover the screen.

namespace gfx {

// `sdlWindow` is the SDL_Window* whose context is current.
void WindowDrawableSize(void* sdlWindow, int& width, int& height);

// False on an X server where no window manager runs (nothing answers a fullscreen request);
// true everywhere else.
bool WindowManagerRuns(void* sdlWindow);

}  // namespace gfx
