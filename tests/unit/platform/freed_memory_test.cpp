// Freed memory goes back to the system, however large the blocks freed before.

#include "platform/os/freed_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// A picture's worth of 64 KB blocks, allocated, written and freed on a thread of its own.
void AllocateOnAThread(size_t blocks) {
    std::thread([blocks] {
        std::vector<std::unique_ptr<char[]>> held;
        volatile char sum = 0;
        for (size_t i = 0; i < blocks; ++i) {
            held.emplace_back(new char[64 << 10]);
            std::memset(held.back().get(), static_cast<int>(i), 64 << 10);
            sum = static_cast<char>(sum + held.back()[i]);
        }
    }).join();
}

TEST(FreedMemory, BlocksFreedOnAThreadLeaveNoPagesBehind) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks on purpose";
#endif
    os::GiveFreedMemoryBack();
    // A large block freed first: left to itself, the allocator would then keep as much free.
    {
        std::vector<char> large(size_t{16} << 20, 1);
        volatile char last = large.back();
        (void)last;
    }
    AllocateOnAThread(4);  // the thread's heap exists before the count starts
    const long before = ResidentKilobytes();
    AllocateOnAThread(256);  // 16 MB
    EXPECT_LT(ResidentKilobytes() - before, 4 << 10) << "kB kept after the blocks were freed";
}

}  // namespace
