// Files under faults: a save that fails half-way (here the disk refuses the bytes past a limit)
// reports the failure and leaves the old file whole, and a name that is no regular file is told
// as unreadable without waiting on it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/os/file_io.h"

namespace {

namespace fs = std::filesystem;

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("zl_file_faults_" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    std::string Path(const std::string& name) const { return (m_Dir / name).string(); }

    fs::path m_Dir;
};

// Runs `save` in a child process whose files cannot grow past `limit` bytes; true when the save
// reported success.
bool SucceedsWithFileSizeLimit(rlim_t limit, const std::function<bool()>& save) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
        const rlimit cap{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

image::Image Noise(uint32_t side) {
    image::Image img;
    img.width = img.height = side;
    img.rgba.resize(std::size_t{side} * side * 4);
    uint32_t x = 12345;
    for (uint8_t& byte : img.rgba) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(x >> 24);
    }
    return img;
}

TEST_F(FileFaults, ASaveThatTheDiskCutsShortFailsAndKeepsTheOldFile) {
    const std::vector<uint8_t> oldBytes(50, 7);
    // Small enough for a stream's buffer, so the refusal comes only when the file is closed.
    const image::Image picture = Noise(12);
    std::vector<uint8_t> encoded;
    std::string error;
    ASSERT_TRUE(image::EncodePng(picture, encoded, error)) << error;
    ASSERT_GT(encoded.size(), 400u);
    ASSERT_LT(encoded.size(), 1000u);

    struct Save {
        const char* what;
        std::function<bool(const std::string& path)> save;
    };
    const Save saves[] = {
        {"atomic write",
         [&](const std::string& path) {
             return os::WriteFileAtomically(path, std::vector<uint8_t>(encoded.size(), 1));
         }},
        {"png",
         [&](const std::string& path) {
             std::string message;
             return image::WritePng(path, picture, message);
         }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.what);
        const std::string path = Path("saved.dat");
        ASSERT_TRUE(os::WriteFileAtomically(path, oldBytes));
        EXPECT_FALSE(SucceedsWithFileSizeLimit(300, [&] { return s.save(path); }));
        EXPECT_EQ(os::ReadWholeFile(path), oldBytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 1)
            << "no temporary file is left beside it";
        // Without the limit the same save goes through.
        EXPECT_TRUE(SucceedsWithFileSizeLimit(RLIM_INFINITY, [&] { return s.save(path); }));
        EXPECT_EQ(os::ReadWholeFile(path)->size(), encoded.size());
    }
}

TEST_F(FileFaults, APipeInPlaceOfAFileIsUnreadableAtOnce) {
    const std::string path = Path("config.cf4");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    auto read = std::async(std::launch::async, [&] { return os::ReadFile(path); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A writer lets the blocked open go on, so the test ends.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        read.wait();
        FAIL() << "the read waited for a writer";
    }
    const os::FileRead result = read.get();
    EXPECT_EQ(result.status, os::ReadStatus::Unreadable);
    EXPECT_EQ(result.error, "not a regular file");
}

}  // namespace
