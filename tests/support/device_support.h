#pragma once
// The game's screen as the tests' recording devices present it.

#include "platform/gfx/types.h"

namespace testsupport {

// A 1024 x 768 X8R8G8B8 back buffer without a depth buffer.
inline gfx::PresentParameters ScreenParams() {
    gfx::PresentParameters p;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = gfx::Format::X8R8G8B8;
    return p;
}

}  // namespace testsupport
