/*
 * Uses a non-blocking flock as the sign of a running copy. What counts is the lock, not the file,
 * which stays on disk; the kernel drops the lock when the process ends, even after a crash.
 */
#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os {

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& folder) {
    const std::string path =
        folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "Zephyrlode 2 Orvane.lock";
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after the game has ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(-1));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(fd));
}

SingleInstanceLock::~SingleInstanceLock() {
    if (m_Fd >= 0) ::close(m_Fd);
}

}  // namespace os
