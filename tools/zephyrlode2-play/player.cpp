/*
 * Loads and parses a script, starts the game with a virtual clock and scripted input, and executes
 * the commands in order until they run out, one fails or the game ends. Commands mostly change the
 * input source or the game's globals, and Session::Frame then advances the clock and lets the game
 * run one pass, so a change has its effect in the frames that follow. The autopilot and the
 * summary read the game's global objects directly, which is why Run must finish with them before
 * it destroys those objects.
 */
#include "player.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "field/ball_set.h"
#include "field/block_field.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/static_objects.h"
#include "machine/machine.h"
#include "platform/image/image.h"
#include "platform/input/key_codes.h"
#include "platform/input/scripted_input_source.h"
#include "platform/os/clock.h"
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
    // Widening before the multiplication keeps the byte count from being computed in 32 bits.
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Each pixel is packed as 0xAARRGGBB: 0xFF204060 becomes the bytes 32, 64, 96, 255. The stored
    // alpha is ignored, so the picture is fully opaque. The buffer is sized from width and height
    // but filled by argb.size(), so the two must agree.
    for (std::size_t i = 0; i < argb.size(); ++i) {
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
    Session(const Options& options, std::shared_ptr<platform::ScriptedInputSource> input)
        : m_Options(options), m_Input(std::move(input)) {}

    // Steering comes first so that the autopilot's keys are set before the game runs the frame.
    // The clock moves by a fixed step, 1/60 s at 60 frames per second, however long the frame
    // really takes. When PumpMessages reports the end, the idle pass is skipped and m_Ended stops
    // the loops in Execute and Run.
    bool Frame() {
        if (m_Autopilot) Steer();
        ++m_Frames;
        m_Clock.Advance(1.0 / m_Options.framesPerSecond);
        int exitCode = 0;
        if (!g_GameApp.PumpMessages(exitCode)) {
            m_Ended = true;
            return false;
        }
        g_GameApp.RunIdlePass();
        return true;
    }

    // Relies on ParseScript having checked the arguments: the name lookups are dereferenced and
    // the numbers converted without another test. Returns false only for a failed write or a verb
    // without a branch; the game ending is reported through m_Ended instead.
    bool Execute(const Command& c) {
        const auto& a = c.args;
        if (c.verb == "wait") {
            for (int i = 0; i < std::stoi(a[0]) && !m_Ended; ++i)
                Frame();
        } else if (c.verb == "key") {
            const int code = *KeyCodeByName(a[1]);
            // Both "down" and "tap" press the key here; a tap then runs one frame with it held and
            // releases it.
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
            // Each character takes two frames, one pressed and one released, so that "aa" arrives
            // as two presses and not one long one. Case makes no difference to the key, and a
            // character without a key name is skipped without using a frame.
            for (char ch : a[0]) {
                const auto code = KeyCodeByName(ch == ' ' ? "SPACE" : std::string(1, ch));
                if (!code) continue;
                m_Input->SetKey(*code, true);
                Frame();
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
            // The level keeps the script's count from 1, while the pack index counts from 0:
            // "start-level 2 15" sets pack index 1 and level 15. The parser's limit of 100 fits
            // the uint8_t.
            g_GameProgress.m_Level = static_cast<uint8_t>(std::stoi(a[1]));
            g_GameProgress.m_NewGame = 1;
            g_GameProgress.StartLevel();
            Frame();
        } else if (c.verb == "autopilot") {
            m_Autopilot = a[0] == "on";
            if (!m_Autopilot) ReleaseControls();
        } else if (c.verb == "quit") {
            // The close message is only queued, so frames must run for the game to handle it; the
            // loop gives it up to ten and stops as soon as the game has ended.
            g_GameApp.Window().PostMessage({platform::MessageType::Close, 0, 0, 0});
            for (int i = 0; i < 10 && !m_Ended; ++i)
                Frame();
        } else {
            // Reached by a verb that the parser's table knows but this chain does not, so a new
            // verb needs an entry in both places.
            std::fprintf(stderr, "zephyrlode2-play: line %d: \"%s\" is not available yet\n", c.line,
                         c.verb.c_str());
            return false;
        }
        return true;
    }

    // Each summary is appended as a block headed by the frame it was taken at.
    bool WriteSummary() {
        // The first summary of a run replaces a file left by an earlier run; later ones are added
        // to it. The count also tells Run whether the script asked for a summary at all.
        std::ofstream out(m_Options.outDir + "/summary.txt",
                          m_Summaries == 0 ? std::ios::trunc : std::ios::app);
        out << "frame: " << m_Frames << "\n" << Summary();
        ++m_Summaries;
        return static_cast<bool>(out);
    }
    int Summaries() const { return m_Summaries; }

    os::VirtualClock m_Clock;
    bool m_Ended = false;
    int m_Frames = 0;
    int m_Summaries = 0;

private:
    // The autopilot: the machine goes under the lowest ball that comes down, a held ball is
    // served and an armed weapon fires.
    void Steer() {
        const CBall* target = nullptr;
        bool stuck = false;
        for (bool ok = g_BallSet.m_Balls.First(); ok; ok = g_BallSet.m_Balls.Next()) {
            const CBall* ball = g_BallSet.m_Balls.Current();
            if (ball->m_Stuck != 0) stuck = true;
            if (ball->m_InPlay == 0 || ball->m_Stuck != 0) continue;
            // The first ball in play is taken whatever its direction; after that only a falling
            // ball can replace the target, if the target is not falling or is higher. With A
            // rising, B falling at height 9 and C falling at 7, the choice goes from A to B to C.
            if (target == nullptr ||
                (ball->m_Direction[1] < 0 &&
                 (target->m_Direction[1] >= 0 || ball->m_Position[1] < target->m_Position[1]))) {
                target = ball;
            }
        }
        const bool fire = stuck || g_Machine.m_Weapon != WEAPON_NONE;
        m_Input->SetButton(0, fire && !m_Fired);  // a fresh press every other frame
        m_Fired = fire && !m_Fired;
        const float dx = target != nullptr ? target->m_Position[0] - g_Machine.m_Position[0] : 0.0f;
        // Within 1.5 units of the target both keys are released, so the machine does not swing
        // back and forth: dx 2 holds right, dx -1 holds nothing. Without a target dx is 0, which
        // also lets go of both.
        m_Input->SetKey(KEY_RIGHT, dx > 1.5f);
        m_Input->SetKey(KEY_LEFT, dx < -1.5f);
    }
    // Needed when the autopilot is switched off, because Steer no longer runs and the keys it last
    // set would stay held.
    void ReleaseControls() {
        m_Input->SetKey(KEY_RIGHT, false);
        m_Input->SetKey(KEY_LEFT, false);
        m_Input->SetButton(0, false);
    }

    bool m_Autopilot = false;
    bool m_Fired = false;
    // A reference, so the options must outlive the session; Run declares its resolved copy before
    // the session for this reason.
    const Options& m_Options;
    std::shared_ptr<platform::ScriptedInputSource> m_Input;
};

}  // namespace

std::string Summary() {
    std::ostringstream s;
    s << "state: " << StateName(g_GameApp.m_GameState) << "\n";
    s << "pack: " << g_GameApp.m_PackIndex + 1 << "\n";
    s << "level: " << static_cast<int>(g_GameProgress.m_Level) << "\n";
    s << "lives: " << static_cast<int>(g_GameProgress.m_Lives) << "\n";
    s << "score: " << g_GameProgress.m_Score << "\n";
    s << "game over: " << (g_GameProgress.m_GameOver != 0 ? "yes" : "no") << "\n";
    s << "balls: " << g_BallSet.m_BallCount << "\n";
    s << "blocks left: " << g_GameBlockField.m_BlocksLeft << "\n";
    return s.str();
}

int Run(const Options& options) {
    std::ifstream scriptFile(options.scriptPath);
    if (!scriptFile) {
        std::fprintf(stderr, "zephyrlode2-play: cannot read %s\n", options.scriptPath.c_str());
        return 1;
    }
    std::stringstream text;
    text << scriptFile.rdbuf();
    const ParseResult script = ParseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "zephyrlode2-play: %s: %s\n", options.scriptPath.c_str(),
                     script.error.c_str());
        return 1;
    }
    namespace fs = std::filesystem;
    // With an error code the call does not throw; a folder that could not be made shows up later,
    // when a file in it cannot be written.
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    // Made absolute before chdir, since a relative path such as "." would afterwards mean the game
    // folder. The script is read before that point for the same reason.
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
    // Shared between the session, which sets keys and buttons on it, and g_Input, from which the
    // game reads them.
    auto input = std::make_shared<platform::ScriptedInputSource>();
    Session run(resolved, input);
    // The virtual clock is in place before the game's objects are constructed and is replaced only
    // after they are destroyed. It lives inside run, so the previous source must be put back
    // before Run returns.
    os::ClockSource* previousClock = os::SetClockSource(&run.m_Clock);
    game::ConstructStaticObjects();
    g_Input.SetSource(input);

    GameRunOptions runOptions;
    runOptions.headless = !options.gl;
    runOptions.windowed = options.gl;
    runOptions.settingsBase = outDir + "/home";
    if (options.gl && !options.splashShot.empty()) {
        // A picture of the splash half way through its first screen.
        int passes = 0;
        runOptions.onSplashPass = [&passes, &options, outDir] {
            if (++passes == 400) WriteScreenshot(outDir + "/" + options.splashShot + ".png");
        };
    }
    int exitCode = 0;
    bool ok = g_GameApp.Start(runOptions, exitCode);
    if (!ok) std::fprintf(stderr, "zephyrlode2-play: the game did not start\n");
    for (const Command& command : script.commands) {
        // A closed window ends the script but leaves ok true, so a script that quits still gets
        // its final summary and exit status 0.
        if (!ok || run.m_Ended) break;
        ok = run.Execute(command);
    }
    // Has to come before DestroyStaticObjects, because Summary reads the game's global objects.
    if (ok && run.Summaries() == 0) ok = run.WriteSummary();
    game::DestroyStaticObjects();
    os::SetClockSource(previousClock);
    return ok ? 0 : 1;
}

}  // namespace player
