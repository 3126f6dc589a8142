// The mouse of SDL's input source while another window of the display has the keyboard focus:
// movement made for that window never reaches the game, neither while it is away nor when the
// focus comes back. On a virtual X server of the test's own, so no other test's window takes
// the focus or moves the pointer meanwhile.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "integration/x/x_focus.h"
#include "integration/x/x_session.h"
#include "platform/input/sdl_input_source.h"
#include "platform/window/window.h"

namespace {

// Pumps the window until `done` holds or five seconds have passed.
bool PumpUntil(platform::Window& window, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    platform::WindowMessage message;
    while (std::chrono::steady_clock::now() < end) {
        while (window.PeekMessage(message)) {
        }
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Pump(platform::Window& window, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil(window, [&] { return std::chrono::steady_clock::now() >= end; });
}

class SdlInputFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Ok()) << "no virtual X server (Xvfb with the XTest extension)";
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr) previousDisplay = display;
        setenv("DISPLAY", x.Name().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        thief = std::make_unique<xtest::FocusThief>();
        ASSERT_TRUE(thief->Ok());
        ASSERT_TRUE(window.Create("zl focus test", 320, 240));
        gameWindow = xtest::FocusThief::X11WindowOf(window.Native());
        ASSERT_NE(gameWindow, 0u);
        thief->Focus(gameWindow);
        ASSERT_TRUE(PumpUntil(window, [&] { return Focused(); })) << "the window took no focus";
    }
    void TearDown() override {
        if (previousDisplay.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        }
    }

    bool Focused() const {
        return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window.Native())) &
                SDL_WINDOW_INPUT_FOCUS) != 0;
    }
    platform::MouseState Read() {
        platform::MouseState mouse;
        source->ReadMouse(mouse);
        return mouse;
    }

    xtest::XServer x;
    std::string previousDisplay;
    std::unique_ptr<xtest::FocusThief> thief;
    unsigned long gameWindow = 0;
    platform::Window window;
    std::unique_ptr<platform::SdlInputSource> source;
};

TEST_F(SdlInputFocusTest, MovementMadeWhileAnotherWindowHasTheFocusIsNeverRead) {
    source = std::make_unique<platform::SdlInputSource>(window);
    source->SetMouseExclusive(true);
    Pump(window, 100);
    Read();

    // The game's own movement is read.
    thief->MoveBy(40, 0);
    Pump(window, 100);
    EXPECT_GT(Read().lX, 0) << "the mouse reaches the game while it has the focus";

    thief->TakeFocus();
    ASSERT_TRUE(PumpUntil(window, [&] { return !Focused(); }));
    Read();
    thief->MoveBy(300, 200);
    Pump(window, 100);
    const platform::MouseState away = Read();
    EXPECT_EQ(away.lX, 0) << "read while another window has the focus";
    EXPECT_EQ(away.lY, 0);

    thief->MoveBy(300, 200);
    Pump(window, 100);
    thief->Focus(gameWindow);
    ASSERT_TRUE(PumpUntil(window, [&] { return Focused(); }));
    const platform::MouseState back = Read();
    EXPECT_EQ(back.lX, 0) << "read when the focus came back";
    EXPECT_EQ(back.lY, 0);

    thief->MoveBy(40, 0);
    Pump(window, 100);
    EXPECT_GT(Read().lX, 0) << "the mouse reaches the game again";
}

}  // namespace
