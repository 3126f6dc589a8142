// Starts the real program on the display (a virtual X server under make test) and looks at it
// from outside: its window title, its working directory, and what a second copy does.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string RunCapture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (fgets(buf.data(), buf.size(), pipe) != nullptr)
            out += buf.data();
        pclose(pipe);
    }
    return out;
}

class GameProcess {
public:
    // Starts the game from `cwd` with HOME (and so the settings folder) under `home`.
    GameProcess(const fs::path& cwd, const fs::path& home) {
        const std::string exe = std::string(ZL_GAME_DIR) + "/zephyrlode2";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string var = *e;
            if (var.rfind("HOME=", 0) != 0 && var.rfind("XDG_DATA_HOME=", 0) != 0)
                env.push_back(var);
        }
        env.push_back("HOME=" + home.string());
        env.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (auto& v : env)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        ok = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Waits up to `seconds` for the process to end; its exit status, or -1.
    int WaitExit(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    pid_t pid = -1;
    bool ok = false;
    bool exited = false;
};

bool WaitForWindow(const std::string& title, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (RunCapture("xwininfo -root -tree 2>/dev/null").find("\"" + title + "\"") !=
            std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(GameWindow, OpensNamedWindowFromAnyFolderAndRunsOnce) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (make test provides one)";
    const fs::path home = fs::temp_directory_path() / ("zl_home_" + std::to_string(getpid()));
    fs::create_directories(home);

    GameProcess first(fs::temp_directory_path(), home);
    ASSERT_TRUE(first.ok);
    ASSERT_TRUE(WaitForWindow("Zephyrlode 2 Orvane", 30.0)) << "no window with the game's title";

    // Started from another folder, it still works in its game folder.
    const fs::path cwd = fs::read_symlink("/proc/" + std::to_string(first.pid) + "/cwd");
    EXPECT_EQ(fs::canonical(cwd), fs::canonical(ZL_GAME_DIR));

    // A second copy ends at once, silently, with status 0.
    GameProcess second(fs::temp_directory_path(), home);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.WaitExit(20.0), 0);

    // Closing the window ends the first copy normally.
    kill(first.pid, SIGTERM);
    EXPECT_EQ(first.WaitExit(20.0), 0);
    fs::remove_all(home);
}

}  // namespace
