// The player's files survive the game being killed while it saves: a helper runs the game's
// own save code in a loop, alternating between two versions of a file, and is killed with
// SIGKILL at a random moment; the file on disk must then be one of the two versions, whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/os/file_io.h"

namespace {

namespace fs = std::filesystem;

struct SavedFile {
    const char* kind;  // the helper's name for the save
    const char* file;
};

pid_t StartSaveLoop(const fs::path& work, const char* kind) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string dir = work.string();
        ::execl(ZL_SAVE_LOOP, ZL_SAVE_LOOP, ZL_GAME_DIR, dir.c_str(), kind,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(KillDuringSave, TheFileOnDiskIsAlwaysTheOldOrTheNewVersionWhole) {
    constexpr int kKills = 50;
    const SavedFile files[] = {
        {"settings", "config.cf4"}, {"scores", "HighScores.dat"}, {"level", "level_1.bbl"}};
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    for (const SavedFile& saved : files) {
        SCOPED_TRACE(testing::Message() << saved.kind << ", seed " << seed);
        const fs::path work =
            fs::temp_directory_path() / ("zl_kill_" + std::to_string(::getpid()) + saved.kind);
        fs::remove_all(work);
        fs::create_directories(work);
        int sawA = 0, sawB = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            fs::remove(work / "ready");
            const pid_t pid = StartSaveLoop(work, saved.kind);
            ASSERT_GT(pid, 0);
            bool ready = false;
            for (int i = 0; i < 2000 && !ready; ++i) {
                ready = fs::exists(work / "ready");
                if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(ready) << "the helper did not start saving";
            ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself: " << status;

            const auto a = os::ReadWholeFile((work / "version_a").string());
            const auto b = os::ReadWholeFile((work / "version_b").string());
            const auto onDisk = os::ReadWholeFile((work / saved.file).string());
            ASSERT_TRUE(a && b);
            ASSERT_NE(*a, *b);
            ASSERT_TRUE(onDisk.has_value()) << "kill " << kill << ": the file is gone";
            const bool isA = *onDisk == *a, isB = *onDisk == *b;
            EXPECT_TRUE(isA || isB)
                << "kill " << kill << ": " << onDisk->size() << " bytes, neither version ("
                << a->size() << " or " << b->size() << ")";
            sawA += isA ? 1 : 0;
            sawB += isB ? 1 : 0;
        }
        // Kills at many moments of the loop find both versions on disk.
        EXPECT_GT(sawA, 0);
        EXPECT_GT(sawB, 0);
        fs::remove_all(work);
    }
}

}  // namespace
