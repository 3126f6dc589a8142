/*
 * Runs a private Xvfb and the game as child processes, and drives the game from outside as an X
 * client. An XServer must be up first, since GameProcess passes its display name to the child
 * through the environment. Tests then poll with WaitUntil, find the window by title, send input
 * through XTest and read pixels back with Grab for the colour checks. Both classes own their child
 * process and reap it, so the server object has to outlive the game that draws on it.
 */
#include "integration/x/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

extern char** environ;

namespace xtest {
namespace {

Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}

// The environment of this process with `replace` set (NAME=value each) and everything of
// the same names left out.
std::vector<std::string> Environment(const std::vector<std::string>& replace) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var = *e;
        // The comparison includes the '=', so a replacement "HOME=/t" drops variables starting
        // with the five characters "HOME=" but keeps "HOMEPAGE=x".
        const bool replaced = std::any_of(replace.begin(), replace.end(), [&](const auto& r) {
            return var.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0;
        });
        if (!replaced) env.push_back(var);
    }
    env.insert(env.end(), replace.begin(), replace.end());
    return env;
}

// The argv and envp arrays point into the strings of `args` and `env`, which therefore have to
// live until the spawn call returns. `args` needs at least the program name, which is looked up in
// PATH when it has no slash. Gives -1 when the spawn reports an error.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& v : env)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0].c_str(), actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// The game's windows come and go (SDL makes a short-lived window of its own while it starts
// GL): one that vanished between listing it and asking about it is no reason to end the test,
// which Xlib's own handler would do.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
    // Xlib ignores this value; returning at all lets the process carry on, so other errors are
    // printed but do not end the test.
    return 0;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The condition is tested before the deadline, so it runs at least once even with zero
        // seconds.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

XServer::XServer() {
    // The server writes the display number it chose to the pipe once it accepts clients.
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child needs just the write end, whose number it gets after -displayfd.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    m_Pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                   "+extension", "GLX", "-nolisten", "tcp"},
                  Environment({}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go before reading: while it is open, the read below would
    // never see end of file if the server died without writing a number.
    close(fds[1]);
    std::string number;
    char c = 0;
    // Blocks until the newline, so reaching it means the server is ready. Reading "99" and a
    // newline gives the name ":99"; a failed spawn or early end of file leaves the number empty
    // and Ok() false.
    while (m_Pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) return;
    m_Name = ":" + number;
    // The handler is global to the process, so it covers every Xlib connection here, not just this
    // one.
    XSetErrorHandler(OnXError);
    m_Display = XOpenDisplay(m_Name.c_str());
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_Display != nullptr &&
        !XTestQueryExtension(Dpy(m_Display), &event, &error, &major, &minor)) {
        // Without XTest no input could be sent, so the connection is dropped and Ok() reports
        // failure. The process id stays, and the destructor still stops the server.
        XCloseDisplay(Dpy(m_Display));
        m_Display = nullptr;
    }
}

XServer::~XServer() {
    // Disconnect before stopping the server: Xlib treats a lost connection as fatal when it next
    // uses it.
    if (m_Display != nullptr) XCloseDisplay(Dpy(m_Display));
    if (m_Pid > 0) {
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, nullptr, 0);
    }
}

// Looks only at direct children of the root, which is enough because no window manager reparents
// windows here. If titles repeat, the lowest in the stacking order wins.
unsigned long XServer::FindWindow(const std::string& title) const {
    Display* d = Dpy(m_Display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool XServer::Area(unsigned long window, WindowArea& area) const {
    Display* d = Dpy(m_Display);
    XWindowAttributes attributes;
    if (window == 0 || XGetWindowAttributes(d, window, &attributes) == 0) return false;
    Window child = 0;
    // Maps the window's own origin (0, 0) to root coordinates. On the failure return above, `area`
    // is left untouched.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &area.x, &area.y, &child);
    area.width = attributes.width;
    area.height = attributes.height;
    return true;
}

image::Image XServer::Grab(unsigned long window) const {
    Display* d = Dpy(m_Display);
    const Window target = window != 0 ? window : DefaultRootWindow(d);
    image::Image picture;
    XWindowAttributes attributes;
    // A failed query or capture yields the empty picture, with no pixels to index.
    if (XGetWindowAttributes(d, target, &attributes) == 0) return picture;
    XImage* shot = XGetImage(d, target, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) return picture;
    picture.width = static_cast<uint32_t>(attributes.width);
    picture.height = static_cast<uint32_t>(attributes.height);
    picture.rgba.resize(size_t{picture.width} * picture.height * 4);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long p = XGetPixel(shot, x, y);
            uint8_t* out = &picture.rgba[(size_t(y) * picture.width + size_t(x)) * 4];
            // The shifts fit the 24-bit screen requested at start, with red in bits 16 to 23:
            // pixel 0x30A0FF becomes 0x30, 0xA0, 0xFF. Alpha is set by hand because the screen has
            // none.
            out[0] = static_cast<uint8_t>((p & shot->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((p & shot->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(p & shot->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(shot);
    return picture;
}

// Xlib buffers requests; this flushes them and waits until the server has processed them.
void XServer::Sync() {
    XSync(Dpy(m_Display), False);
}

void XServer::TapKey(unsigned long keysym) {
    Display* d = Dpy(m_Display);
    // Only the key is looked up, not its modifiers, so the symbols for "a" and "A" press the same
    // key.
    const KeyCode code = XKeysymToKeycode(d, keysym);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    Sync();
}

void XServer::Click() {
    Display* d = Dpy(m_Display);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    Sync();
}

void XServer::MoveTo(int x, int y) {
    XTestFakeMotionEvent(Dpy(m_Display), 0, x, y, 0);
    Sync();
}

void XServer::MoveBy(int dx, int dy) {
    // Steps of 3 counts stay below the server's acceleration threshold; a pause after each
    // leaves SDL time to re-centre the system pointer, as a real mouse does.
    while (dx != 0 || dy != 0) {
        // Each axis is clamped separately and stays at 0 once used up: (7, -2) is sent as (3, -2),
        // (3, 0), (1, 0).
        const int sx = std::clamp(dx, -3, 3);
        const int sy = std::clamp(dy, -3, 3);
        XTestFakeRelativeMotionEvent(Dpy(m_Display), sx, sy, 0);
        Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        dx -= sx;
        dy -= sy;
    }
}

void XServer::RequestClose(unsigned long window) {
    Display* d = Dpy(m_Display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, window, False, NoEventMask, &event);
    Sync();
}

// At 15:40 UTC this gives "TZ=NIGHT+15", a local time of 00:40; the minutes are kept, so the
// result falls within the first hour of the day.
std::string MidnightTimeZone() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // POSIX zones count west of Greenwich: UTC minus the current hour is local midnight.
    return "TZ=NIGHT+" + std::to_string(utc.tm_hour);
}

GameProcess::GameProcess(const XServer& server, const fs::path& home) {
    fs::create_directories(home);
    const std::string exe = std::string(ZL_GAME_DIR) + "/zephyrlode2";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child only; the test's own working folder stays put.
    posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    m_Pid = Spawn({exe},
                  Environment({"DISPLAY=" + server.Name(), "HOME=" + home.string(),
                               "XDG_DATA_HOME=" + (home / "data").string(), "SDL_AUDIODRIVER=dummy",
                               "LIBGL_ALWAYS_SOFTWARE=1", MidnightTimeZone()}),
                  &actions);
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
    // Once Running() has reaped the child, its id may belong to another process, so it must not be
    // signalled again.
    if (m_Pid > 0 && !m_Exited) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
}

bool GameProcess::Running() {
    if (m_Exited) return false;
    int status = 0;
    // WNOHANG returns at once. A successful wait reaps the child and its status can't be fetched
    // twice, so it is stored here.
    if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        m_Exited = true;
        // Death by signal maps to 128 plus its number, as shells do: SIGKILL (9) gives 137.
        m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !m_Exited;
}

int GameProcess::WaitExit(double seconds) {
    WaitUntil([this] { return !Running(); }, seconds);
    return m_Exited ? m_Status : -1;
}

fs::path SettingsFolder(const fs::path& home) {
    return home / "data" / "Morvek" / "Zephyrlode2 Orvane";
}

Rgb MeanColour(const image::Image& picture, int x, int y, int radius) {
    Rgb sum;
    int n = 0;
    for (int py = y - radius; py <= y + radius; ++py) {
        for (int px = x - radius; px <= x + radius; ++px) {
            // Pixels outside the picture are skipped and not counted: radius 3 averages 49 pixels
            // inside, but 16 at corner (0, 0). If none remain, the result is black.
            if (px < 0 || py < 0 || px >= int(picture.width) || py >= int(picture.height)) continue;
            const uint8_t* p = &picture.rgba[(size_t(py) * picture.width + size_t(px)) * 4];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    }
    if (n > 0) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

bool IsPlate(const Rgb& c) {
    // For example (200, 130, 40) passes as amber and (40, 90, 180) as blue, while greys fail both
    // because their channels are equal.
    const bool amber = c.r > 100 && c.r > c.g + 30 && c.g > c.b + 20 && c.b < 90;
    const bool blue = c.b > 110 && c.b > c.r + 60 && c.g > 40;
    return amber || blue;
}

std::string SaveShot(const image::Image& picture, const std::string& name) {
    const std::string path = std::string(ZL_TEST_OUTPUT_DIR) + "/" + name + ".png";
    std::string error;
    image::WritePng(path, picture, error, false);
    return path;
}

}  // namespace xtest
