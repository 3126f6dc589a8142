#pragma once
// What the X server shows in an SDL window (apart from Xlib's macros, which clash with names
// of the device and the test framework).

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace gfxtest {

// The window's top-left width x height pixels as 0xFFRRGGBB, top row first; empty when the
// window is not an X window.
std::vector<uint32_t> ReadWindow(SDL_Window* window, int width, int height);

}  // namespace gfxtest
