#pragma once
// A virtual X server of a test's own (no window manager), the real game started on it, and real
// input sent through the X server's test extension: what a player at that screen would do.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace xtest {

namespace fs = std::filesystem;

// Polls `done` every 50 ms until it holds or `seconds` have passed.
bool WaitUntil(const std::function<bool()>& done, double seconds);

// The client area of a window on the root window.
struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XServer {
public:
    // Starts Xvfb on a display number it picks itself, 1280 x 1024, with GLX.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Ok() const { return m_Display != nullptr; }
    const std::string& Name() const { return m_Name; }

    // The top-level window titled `title` (0 for none).
    unsigned long FindWindow(const std::string& title) const;
    bool Area(unsigned long window, WindowArea& area) const;
    image::Image Grab(unsigned long window) const;  // 0 grabs the root window

    // A key pressed and released at once (both events in one request, well under a
    // millisecond apart), by X key symbol.
    void TapKey(unsigned long keysym);
    // The left button pressed and released at once.
    void Click();
    // The pointer to a point of the root window.
    void MoveTo(int x, int y);
    // Relative movement in mouse counts, sent in small steps the server does not accelerate.
    void MoveBy(int dx, int dy);
    // The window manager's close request, as a title-bar close button sends it.
    void RequestClose(unsigned long window);

private:
    void Sync();
    pid_t m_Pid = -1;
    std::string m_Name;
    void* m_Display = nullptr;  // Display*
};

// The TZ setting under which the local time is now about midnight.
std::string MidnightTimeZone();

class GameProcess {
public:
    // The game on `server`'s display with its player data under `home`, at night (its menus
    // take the night's pictures whenever the test runs).
    GameProcess(const XServer& server, const fs::path& home);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Ok() const { return m_Pid > 0; }
    // Waits up to `seconds` for the process to end; its exit status, or -1 while it runs.
    int WaitExit(double seconds);
    bool Running();

private:
    pid_t m_Pid = -1;
    bool m_Exited = false;
    int m_Status = -1;
};

// The game's settings folder under a home of its own.
fs::path SettingsFolder(const fs::path& home);

// Colour tests of a picture: the mean colour of a small patch around (x, y).
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};
Rgb MeanColour(const image::Image& picture, int x, int y, int radius = 3);
// The menus' button plates: amber, or blue under the pointer.
bool IsPlate(const Rgb& c);

// Saves a screenshot where the tests keep their output; the path.
std::string SaveShot(const image::Image& picture, const std::string& name);

}  // namespace xtest
