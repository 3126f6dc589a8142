/*
 * Runs the real game under a script and reports what happened through files and an exit code. Run
 * parses the script, prepares the folders, installs a clock and an input source of its own, starts
 * the game and passes the commands one by one to a Session. Commands that take time go through
 * Session::Frame, which lets the autopilot steer, moves the clock, runs one pass of the game and
 * then counts events by comparing the game's globals with the values of the frame before. The
 * globals have to be constructed before the game starts, and they are destroyed before the old
 * clock returns.
 */
#include "player.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "autopilot.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/static_objects.h"
#include "machine/machine.h"
#include "platform/image/image.h"
#include "platform/input/scripted_input_source.h"
#include "platform/os/clock.h"
#include "platform/os/freed_memory.h"
#include "platform/os/paths.h"
#include "play_script.h"

namespace player {
namespace {

const char* StateName(int state) {
    switch (state) {
        case GAME_STATE_START:
            return "start";
        case GAME_STATE_PLAYING:
            return "playing";
        case GAME_STATE_MENU:
            return "menu";
        case GAME_STATE_EDITOR:
            return "editor";
        case GAME_STATE_PAUSED:
            return "paused";
        case GAME_STATE_LOADING:
            return "loading";
        default:
            return "unknown";
    }
}

// The player's clock moves only when the player moves it: one frame time a frame, one a splash
// pass. Sleeps take no time, so a run is the same however the game waits.
class FrameClock final : public os::ClockSource {
public:
    double Seconds() override { return m_Seconds; }
    // A fixed hour, so nothing that depends on the time of day differs between runs.
    int LocalHour() override { return 12; }
    void Sleep(uint32_t /*milliseconds*/) override {}
    void Advance(double seconds) { m_Seconds += seconds; }

private:
    double m_Seconds = 0.0;
};

// A field of a /proc file ("VmRSS:", "Pss:", ...) in kilobytes; 0 where /proc does not tell.
long ProcKilobytes(const char* file, const char* field) {
    // A file that cannot be opened yields no lines, so it ends in the same 0 as a missing field.
    // Fields are matched at the start of a line, and atol skips the blanks before the number.
    std::ifstream status(file);
    const size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length);
    }
    return 0;
}

// The bytes malloc hands out at the moment, in kilobytes: against the resident size it tells
// the heap in use from pages the allocator keeps.
long HeapInUseKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so
    // both are needed for the sum.
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

std::string Fixed(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

bool WriteScreenshot(const std::string& path) {
    std::vector<uint32_t> argb;
    uint32_t width = 0, height = 0;
    if (g_GameApp.m_pDevice == nullptr ||
        !g_GameApp.m_pDevice->ReadBackBuffer(argb, width, height)) {
        std::fprintf(stderr, "zephyrlode2-play: no pixels to write (use --gl for screenshots)\n");
        return true;  // the recording device has no pixels: not an error of the script
    }
    image::Image picture;
    picture.width = width;
    picture.height = height;
    // The cast comes first so that the product is worked out in size_t and not in 32 bits.
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        // Each pixel is one word with alpha on top, then red, green and blue: 0xFF204060 becomes
        // the bytes 32, 64, 96. Alpha is written as 255 whatever the back buffer holds, so the
        // picture is opaque.
        picture.rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        picture.rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        picture.rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        picture.rgba[i * 4 + 3] = 255;
    }
    std::string error;
    if (!image::WritePng(path, picture, error, false)) {
        std::fprintf(stderr, "zephyrlode2-play: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Drives the game frame by frame.
class Session {
public:
    // Keeps a reference to the options, so they must outlive the session. The output folder has to
    // exist by now, or memory.txt cannot be opened.
    Session(const Options& options, std::shared_ptr<platform::ScriptedInputSource> input)
        : m_Options(options), m_Input(std::move(input)) {
        if (options.memoryEvery > 0) m_Memory.open(options.outDir + "/memory.txt");
    }

    // Runs one frame and returns false once the game has asked to end, in which case no pass is
    // run and no events are counted. The autopilot and the clock come before the pass, so the game
    // sees this frame's keys and time.
    bool Frame() {
        if (m_Autopilot) m_Autopilot->Steer(*m_Input, FrameTime());
        ++m_Frames;
        m_Clock.Advance(FrameTime());
        int exitCode = 0;
        if (!g_GameApp.PumpMessages(exitCode)) {
            m_Ended = true;
            return false;
        }
        const uint64_t drawsBefore = DrawCount();
        g_GameApp.RunIdlePass();
        const uint64_t drawsAfter = DrawCount();
        // A device made anew during the frame counts from 0.
        m_LastFrameDraws = drawsAfter >= drawsBefore ? drawsAfter - drawsBefore : drawsAfter;
        CountEvents();
        // The counter goes up in each inactive frame, but the message appears just for the first.
        if (!g_GameApp.m_bActive && m_InactiveFrames++ == 0) {
            // The window lost the focus (or was minimised): the game stands still while the
            // script goes on, so this run is no longer the script's game.
            std::fprintf(stderr, "zephyrlode2-play: frame %d: the game is inactive\n", m_Frames);
        }
        if (m_Options.memoryEvery > 0 && m_Frames % m_Options.memoryEvery == 0) {
            // Flushed at once, so a watcher can follow the run.
            m_Memory << m_Frames << " " << ProcKilobytes("/proc/self/status", "VmRSS:") << " "
                     << ProcKilobytes("/proc/self/smaps_rollup", "Pss:") << " "
                     << HeapInUseKilobytes() << std::endl;
        }
        return true;
    }

    float FrameTime() const { return 1.0f / static_cast<float>(m_Options.framesPerSecond); }

    // Carries out one command and returns false to stop the script as failed. Names and numbers
    // are converted without checks because ParseScript has turned down the bad ones. A game that
    // ends during a command is no failure; m_Ended tells Run to stop.
    bool Execute(const Command& c) {
        const auto& a = c.args;
        if (c.verb == "wait") {
            for (int i = 0; i < std::stoi(a[0]) && !m_Ended; ++i)
                Frame();
        } else if (c.verb == "key") {
            const int code = *KeyCodeByName(a[1]);
            // "down" and "tap" both press the key here. After "down" it stays held through later
            // commands until an "up" releases it.
            m_Input->SetKey(code, a[0] != "up");
            if (a[0] == "tap") {
                Frame();
                m_Input->SetKey(code, false);
            }
        } else if (c.verb == "mouse") {
            if (a[0] == "move") {
                m_Input->MoveMouse(std::stoi(a[1]), std::stoi(a[2]));
            } else {
                m_Input->SetButton(*MouseButtonByName(a[1]), a[0] == "down");
            }
        } else if (c.verb == "click") {
            m_Input->SetButton(*MouseButtonByName(a[0]), true);
            Frame();
            m_Input->SetButton(*MouseButtonByName(a[0]), false);
        } else if (c.verb == "wheel") {
            m_Input->TurnWheel(std::stoi(a[0]));
        } else if (c.verb == "type") {
            for (char ch : a[0]) {
                const auto code = KeyCodeByName(ch == ' ' ? "SPACE" : std::string(1, ch));
                // A character without a key of that name, such as a comma, is skipped and takes no
                // frame. Upper and lower case press the same key, without Shift.
                if (!code) continue;
                m_Input->SetKey(*code, true);
                Frame();
                // The frame with the key up separates equal letters: "ll" takes four frames and
                // gives two presses instead of one long one.
                m_Input->SetKey(*code, false);
                Frame();
            }
        } else if (c.verb == "screenshot") {
            return WriteScreenshot(m_Options.outDir + "/" + a[0] + ".png");
        } else if (c.verb == "summary") {
            return WriteSummary();
        } else if (c.verb == "start-level") {
            // What the level page's thumbnail does: a new game from the chosen level.
            g_GameApp.m_PackIndex = std::stoi(a[0]) - 1;
            g_GameProgress.m_Level = static_cast<uint8_t>(std::stoi(a[1]));
            g_GameProgress.m_NewGame = 1;
            g_GameProgress.StartLevel();
            Frame();
            // Reset after the frame, so that whatever the change of game made CountEvents add is
            // dropped. The new lives become the base for later losses.
            m_LevelsFinished = 0;
            m_LivesLost = 0;
            m_Lives = g_GameProgress.m_Lives;
        } else if (c.verb == "autopilot") {
            if (a[0] == "on") {
                // emplace replaces an autopilot that is already running, so a second "on" starts
                // again from its seed.
                m_Autopilot.emplace(a.size() > 1 ? static_cast<uint32_t>(std::stoul(a[1])) : 1u);
            } else {
                m_Autopilot.reset();
                // The keys and the button last set by the autopilot would otherwise stay down in
                // the input source. This also lets go of the same ones if the script held them.
                Autopilot::Release(*m_Input);
            }
        } else if (c.verb == "wait-level-end") {
            // Compared as a change from the value at the start, since levels finished earlier are
            // still in the count.
            const int finished = m_LevelsFinished;
            for (int i = 0; i < std::stoi(a[0]) && !m_Ended; ++i) {
                Frame();
                if (m_LevelsFinished != finished || g_GameProgress.m_GameOver != 0) break;
            }
        } else if (c.verb == "quit") {
            // The message is handled by the pump inside Frame, so a few frames are run to let the
            // game act on it.
            g_GameApp.Window().PostMessage({platform::MessageType::Close, 0, 0, 0});
            for (int i = 0; i < 10 && !m_Ended; ++i)
                Frame();
        } else {
            std::fprintf(stderr, "zephyrlode2-play: line %d: \"%s\" is not available yet\n", c.line,
                         c.verb.c_str());
            return false;
        }
        return true;
    }

    // Each summary is appended as a block headed by the frame it was taken at.
    bool WriteSummary() {
        // The first summary of a run clears what an earlier run left in the file, and later ones
        // add to it.
        std::ofstream out(m_Options.outDir + "/summary.txt",
                          m_Summaries == 0 ? std::ios::trunc : std::ios::app);
        out << "frame: " << m_Frames << "\n" << Summary();
        out << "levels finished: " << m_LevelsFinished << "\n";
        out << "lives lost: " << m_LivesLost << "\n";
        out << "draws: " << m_LastFrameDraws << "\n";
        ++m_Summaries;
        return static_cast<bool>(out);
    }
    int Summaries() const { return m_Summaries; }
    bool PositionsStayedFinite() const { return m_NotFiniteFrame == 0; }

    FrameClock m_Clock;
    bool m_Ended = false;
    int m_Frames = 0;
    int m_Summaries = 0;

private:
    static uint64_t DrawCount() {
        // There may be no device, for instance before one is made; that counts as no draws.
        return g_GameApp.m_pDevice != nullptr ? g_GameApp.m_pDevice->DrawCount() : 0;
    }

    // What a frame did to the game in progress: a level completed (its countdown began), lives
    // lost (bonuses may give some back; those are not counted).
    void CountEvents() {
        const bool ending = g_GameProgress.m_LevelEndCountdown > 0.0f;
        // The countdown stays above zero for many frames, so only its start counts as a finished
        // level.
        if (ending && !m_LevelEnding) ++m_LevelsFinished;
        m_LevelEnding = ending;
        const int lives = g_GameProgress.m_Lives;
        // Going from 3 lives to 2 adds one loss. Going back to 3 adds nothing but moves the base,
        // so the next drop to 2 counts again.
        if (lives < m_Lives) m_LivesLost += m_Lives - lives;
        m_Lives = lives;
        // Frames are numbered from 1, so 0 can mean that none was bad. Only the first bad frame is
        // kept and reported; it makes the whole run fail in the end.
        if (m_NotFiniteFrame == 0 && !PositionsFinite()) {
            m_NotFiniteFrame = m_Frames;
            std::fprintf(stderr, "zephyrlode2-play: frame %d: a position is not a number\n",
                         m_Frames);
        }
    }

    static bool PositionsFinite() {
        const auto finite = [](const math::Vec3& v) {
            return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
        };
        for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next) {
            if (!finite(node->element->m_Position) || !finite(node->element->m_Direction))
                return false;
        }
        return finite(g_Machine.m_Position);
    }

    std::optional<Autopilot> m_Autopilot;
    bool m_LevelEnding = false;
    int m_LevelsFinished = 0;
    int m_LivesLost = 0;
    int m_Lives = 0;
    uint64_t m_LastFrameDraws = 0;
    int m_NotFiniteFrame = 0;  // the first frame with a position that is not a number
    int m_InactiveFrames = 0;  // frames the game did not run (its window inactive)
    std::ofstream m_Memory;    // memory.txt: "frame resident proportional heap" lines (kB)
    const Options& m_Options;
    std::shared_ptr<platform::ScriptedInputSource> m_Input;
};

}  // namespace

// Reads the game's globals directly, so it is valid only between their construction and
// destruction. Balls are numbered by their place in the list, so a number can pass to another ball
// when one leaves.
std::string Summary() {
    std::ostringstream s;
    s << "state: " << StateName(g_GameApp.m_GameState) << "\n";
    s << "pack: " << g_GameApp.m_PackIndex + 1 << "\n";
    // The cast makes a byte-sized value print as a number and not as a character.
    s << "level: " << static_cast<int>(g_GameProgress.m_Level) << "\n";
    s << "lives: " << static_cast<int>(g_GameProgress.m_Lives) << "\n";
    s << "score: " << g_GameProgress.m_Score << "\n";
    s << "game over: " << (g_GameProgress.m_GameOver != 0 ? "yes" : "no") << "\n";
    s << "balls: " << g_BallSet.m_BallCount << "\n";
    s << "blocks left: " << g_GameBlockField.m_BlocksLeft << "\n";
    int number = 0;
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next) {
        const CBall& b = *node->element;
        s << "ball " << ++number << ": at " << Fixed(b.m_Position[0]) << " "
          << Fixed(b.m_Position[1]) << " " << Fixed(b.m_Position[2]) << " heading "
          << Fixed(b.m_Direction[0]) << " " << Fixed(b.m_Direction[1]) << " "
          << Fixed(b.m_Direction[2]) << "\n";
    }
    return s.str();
}

int Run(const Options& options) {
    // As the game's entry point.
    os::GiveFreedMemoryBack();
    std::ifstream scriptFile(options.scriptPath);
    if (!scriptFile) {
        std::fprintf(stderr, "zephyrlode2-play: cannot read %s\n", options.scriptPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << scriptFile.rdbuf();
    // The whole script is checked before the game starts, so a mistake in its last line shows at
    // once and not after a long run.
    const ParseResult script = ParseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "zephyrlode2-play: %s: %s\n", options.scriptPath.c_str(),
                     script.error.c_str());
        return 1;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    // Made absolute before the chdir below, after which a relative path would lead into the game
    // folder.
    const std::string outDir = fs::absolute(options.outDir).string();
    const std::string gameDir =
        options.gameDir.empty() ? os::ExecutableFolder() + "/../game" : options.gameDir;
    if (::chdir(gameDir.c_str()) != 0) {
        std::fprintf(stderr, "zephyrlode2-play: no game folder at %s\n", gameDir.c_str());
        return 1;
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    Options resolved = options;
    resolved.outDir = outDir;
    auto input = std::make_shared<platform::ScriptedInputSource>();
    Session run(resolved, input);
    // Installed before the game's objects are built, so that no time they read comes from the real
    // clock. The clock lives inside run, so the previous one must be back before run goes away.
    os::ClockSource* previousClock = os::SetClockSource(&run.m_Clock);
    game::ConstructStaticObjects();
    // The game and the session share this one source: what Execute and the autopilot set is what
    // the game reads.
    g_Input.SetSource(input);

    GameRunOptions runOptions;
    runOptions.headless = !options.gl;
    runOptions.windowed = options.gl;
    runOptions.scripted = true;
    runOptions.settingsBase = outDir + "/home";
    // Every splash pass takes a frame time, on either device; with GL a picture of the splash
    // half way through its first screen (1.5 seconds in) may be asked for.
    int passes = 0;
    // Splash passes move the clock but are not counted as frames of the script. The lambda refers
    // to locals of Run, so it must not be called after Run returns.
    runOptions.onSplashPass = [&passes, &options, &run, outDir] {
        run.m_Clock.Advance(run.FrameTime());
        // Passes are counted only when a picture is wanted; at 60 frames a second it is taken on
        // pass 90.
        if (options.gl && !options.splashShot.empty() &&
            ++passes == options.framesPerSecond * 3 / 2) {
            WriteScreenshot(outDir + "/" + options.splashShot + ".png");
        }
    };
    int exitCode = 0;
    bool ok = g_GameApp.Start(runOptions, exitCode);
    if (!ok) std::fprintf(stderr, "zephyrlode2-play: the game did not start\n");
    for (const Command& command : script.commands) {
        // A failed start skips all commands but still reaches the teardown below. A game that has
        // ended skips the rest and leaves ok as it is.
        if (!ok || run.m_Ended) break;
        ok = run.Execute(command);
    }
    // Writes the summary that the script did not ask for, also when the game ended early, but not
    // after a failure.
    if (ok && run.Summaries() == 0) ok = run.WriteSummary();
    ok = ok && run.PositionsStayedFinite();
    // The objects go while the scripted clock is still in place, so their destructors can read the
    // time from it.
    game::DestroyStaticObjects();
    os::SetClockSource(previousClock);
    return ok ? 0 : 1;
}

}  // namespace player
