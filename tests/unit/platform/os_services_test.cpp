/*
 * Runs the operating-system helpers against the real system: the tests make folders, locks, child
 * processes and files under the temporary directory and read the results back. The folder and file
 * names there carry the process id, so test programs running at the same time do not collide. The
 * opener, message box and clock tests change something the whole process shares (PATH, the sink,
 * the clock source) and put the earlier value back at the end, because later tests run in the same
 * process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/message_box.h"
#include "platform/os/settings_folder.h"
#include "platform/os/shell.h"
#include "platform/os/single_instance.h"

namespace {

namespace fs = std::filesystem;

TEST(CrtRand, MatchesTheWindowsRuntime) {
    os::Srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(os::Rand(), value);
    os::Srand(1);
    EXPECT_EQ(os::Rand(), 41) << "srand restarts the sequence";
    // These draws carry on from the second value of the sequence. Both ends of the range are
    // allowed, and ASSERT stops at the first value outside it.
    for (int i = 0; i < 1000; ++i) {
        const int r = os::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, os::kRandMax);
    }
}

TEST(SettingsFolder, IsMadeLevelByLevel) {
    // The base folder is not made here, so the call has to create it as well as the two levels
    // below it.
    const fs::path base = fs::temp_directory_path() / ("zl_settings_" + std::to_string(getpid()));
    const auto folder = os::CreateSettingsFolder(base.string());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, base.string() + "/Morvek/Zephyrlode2 Orvane/");
    EXPECT_TRUE(fs::is_directory(*folder));
    // A file where a folder must go: no folder, reported as such.
    fs::remove_all(base);
    fs::create_directories(base);
    // The unnamed stream is closed at the end of the statement, so the plain file is in place
    // before the next call meets it.
    std::ofstream(base / "Morvek") << "x";
    EXPECT_FALSE(os::CreateSettingsFolder(base.string()).has_value());
    fs::remove_all(base);
}

TEST(SingleInstance, SecondLockFailsWhileTheFirstIsHeld) {
    const fs::path dir = fs::temp_directory_path() / ("zl_lock_" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        auto first = os::SingleInstanceLock::Acquire(dir.string());
        ASSERT_NE(first, nullptr);
        // Another process cannot take it.
        const pid_t child = fork();
        // The child leaves through _exit so that it does not run the test program's own exit work
        // a second time. Its status is 0 when Acquire gave null, which is the result wanted.
        if (child == 0) _exit(os::SingleInstanceLock::Acquire(dir.string()) ? 1 : 0);
        int status = 0;
        // The parent waits inside the block, while `first` is still held; otherwise the child
        // might try after the release.
        waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_NE(os::SingleInstanceLock::Acquire(dir.string()), nullptr) << "released with the lock";
    fs::remove_all(dir);
}

TEST(Shell, OpensOnlyWebAddresses) {
    EXPECT_TRUE(os::IsWebAddress("https://example.org/"));
    EXPECT_TRUE(os::IsWebAddress("HTTP://example.org"));
    EXPECT_FALSE(os::IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(os::IsWebAddress("/usr/bin/xterm"));
    EXPECT_FALSE(os::IsWebAddress("http://"));
    EXPECT_FALSE(os::IsWebAddress("http://a b"));
    EXPECT_FALSE(os::ShellOpenUrl("javascript:alert(1)"));
}

// The opener's process is gone once it ends: it was waited for, so it is not left a zombie. The
// game does not wait for it (a slow opener is still running when the call returns).
TEST(Shell, TheOpenerIsReapedWhenItEnds) {
    const fs::path dir = fs::temp_directory_path() / ("zl_opener_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const char* previousPath = std::getenv("PATH");
    // Copied before setenv, which may change the storage getenv points into. The test folder goes
    // first in PATH, so its xdg-open is found ahead of an installed one.
    const std::string savedPath = previousPath != nullptr ? previousPath : "";
    ::setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    for (const char* lasts : {"0", "0.5"}) {
        SCOPED_TRACE(lasts);
        const fs::path pidFile = dir / "pid", doneFile = dir / "done";
        // Marks left by the first pass would give the second one an old pid and a "done" that its
        // own opener had not written.
        fs::remove(pidFile);
        fs::remove(doneFile);
        {
            // The inner block closes the script before it is run; Linux refuses to execute a file
            // that is still open for writing.
            std::ofstream script(dir / "xdg-open");
            // The pid line goes to a .part file that is then renamed, so the wait loop below
            // cannot read a half-written line. Streaming a path puts it in quotes, which the shell
            // accepts as well.
            script << "#!/bin/sh\necho $$ \"$1\" > " << pidFile << ".part && mv " << pidFile
                   << ".part " << pidFile << "\nsleep " << lasts << "\ntouch " << doneFile << "\n";
        }
        fs::permissions(dir / "xdg-open", fs::perms::owner_all);
        ASSERT_TRUE(os::ShellOpenUrl("https://example.org/game"));
        // With no sleep the script may already have finished here, so just the slow pass can tell.
        if (std::string(lasts) != "0") {
            EXPECT_FALSE(fs::exists(doneFile)) << "not waited for";
        }
        for (int i = 0; i < 500 && !fs::exists(pidFile); ++i)
            ::usleep(10000);
        // Stays 0 if the file did not appear within the 5 seconds (500 waits of 10 ms). The ASSERT
        // then stops the test before kill(0, 0), which would address the test's own process group.
        pid_t pid = 0;
        std::string url;
        std::ifstream(pidFile) >> pid >> url;
        ASSERT_GT(pid, 0);
        EXPECT_EQ(url, "https://example.org/game") << "the address as one argument";
        // A zombie still answers kill(pid, 0); a reaped process does not.
        bool gone = false;
        for (int i = 0; i < 1000 && !gone; ++i) {
            // ESRCH is required because kill can also fail for a process that exists, for example
            // with EPERM.
            gone = ::kill(pid, 0) != 0 && errno == ESRCH;
            if (!gone) ::usleep(10000);
        }
        EXPECT_TRUE(gone) << "the opener was left a zombie";
        EXPECT_TRUE(fs::exists(doneFile));
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
}

TEST(Shell, ReadsTheUrlLineOfAShortcut) {
    const fs::path file = fs::temp_directory_path() / ("zl_url_" + std::to_string(getpid()));
    // The lines end in CR LF and the expected address has no CR, so the reader must drop it.
    std::ofstream(file) << "[InternetShortcut]\r\nURL=https://example.org/game\r\n";
    EXPECT_EQ(os::ReadUrlFile(file.string()), "https://example.org/game");
    fs::remove(file);
    EXPECT_EQ(os::ReadUrlFile(file.string()), "");
}

TEST(MessageBox, GoesToTheInstalledSink) {
    std::vector<os::MessageBoxCall> calls;
    auto previous = os::SetMessageBoxSink([&](const os::MessageBoxCall& c) { calls.push_back(c); });
    os::MessageBox("Could't load the level", "Zephyrlode 2 Orvane", os::MessageBoxIcon::Error);
    os::SetMessageBoxSink(previous);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Could't load the level");
    EXPECT_EQ(calls[0].caption, "Zephyrlode 2 Orvane");
    EXPECT_EQ(calls[0].icon, os::MessageBoxIcon::Error);
}

TEST(Clock, VirtualClockReplacesTheSystemClock) {
    os::VirtualClock clock;
    clock.SetSeconds(10.25);
    clock.SetHour(5);
    // The source is a local variable, so the previous one has to be back before this test returns.
    os::ClockSource* previous = os::SetClockSource(&clock);
    EXPECT_DOUBLE_EQ(os::AppTimer(), 10.25);
    EXPECT_EQ(os::TimeGetTime(), 10250u);
    EXPECT_EQ(os::LocalHour(), 5);
    os::Sleep(100);
    EXPECT_DOUBLE_EQ(os::AppTimer(), 10.35);
    os::SetClockSource(previous);
    // A million seconds is about eleven days; a clock counting from 1970 would be far above it.
    EXPECT_LT(os::AppTimer(), 1e6) << "the system clock counts from process start";
}

}  // namespace

#include "platform/os/file_io.h"

namespace {

TEST(FileIo, AtomicWriteReplacesOrLeavesTheOldFile) {
    const fs::path dir = fs::temp_directory_path() / ("zl_io_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "HighScores.dat").string();
    // The second content is shorter, so bytes left over from the first would show as 9, 2, 3.
    const std::vector<uint8_t> first = {1, 2, 3}, second = {9};
    ASSERT_TRUE(os::WriteFileAtomically(path, first));
    ASSERT_TRUE(os::WriteFileAtomically(path, second));
    EXPECT_EQ(os::ReadWholeFile(path), second);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A folder that cannot be written to: the write fails and reports it.
    EXPECT_FALSE(os::WriteFileAtomically((dir / "missing" / "x.dat").string(), first));
    EXPECT_FALSE(os::ReadWholeFile((dir / "none").string()).has_value());
    fs::remove_all(dir);
}

}  // namespace
