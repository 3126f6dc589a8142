// The input on SDL's own devices in a real window (on the virtual X server): nothing held at
// start, the mouse captured and released without trouble.

#include <gtest/gtest.h>

#include "framework/input.h"
#include "platform/window/window.h"

namespace {

TEST(SdlInput, AFreshWindowHasNothingHeldAndTheMouseCanBeCapturedAndReleased) {
    platform::Window window;
    if (!window.Create("zl input test", 320, 240)) GTEST_SKIP() << "no display";
    g_InputObject.Construct();
    CInputContext context;
    context.windowed = [] { return true; };
    g_Input.SetContext(context);
    ASSERT_EQ(g_Input.Create(window), 0);
    platform::WindowMessage message;
    for (int pass = 0; pass < 5; ++pass) {
        while (window.PeekMessage(message)) {
        }
        g_Input.PollKeyboard();
        g_Input.PollMouse();
        g_Input.SetMouseExclusive(pass % 2 == 0);
    }
    for (int code = 0; code < kKeyStateSize; ++code)
        EXPECT_FALSE(g_Input.IsKeyDown(code)) << code;
    EXPECT_EQ(g_Input.m_MouseState.lZ, 0);
    EXPECT_EQ(g_Input.ReadCharKey(), CInput::CHAR_NONE);
    g_Input.ReleaseMouse();
    g_Input.ReleaseKeyboard();
    g_InputObject.Destroy();
}

}  // namespace
