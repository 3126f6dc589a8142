#pragma once
// The size of a GL window's drawable as it really is. SDL reports the size it asked for, which in
// fullscreen without a window manager is the screen's while the window keeps its own size; on X
// the GLX drawable that is drawn into knows better.

namespace gfx {

// `sdlWindow` is the SDL_Window* whose context is current.
void WindowDrawableSize(void* sdlWindow, int& width, int& height);

}  // namespace gfx
