#pragma once
// One running copy: an advisory lock on a file in the settings folder, held for the life of the
// process.

#include <memory>
#include <string>

namespace os {

class SingleInstanceLock {
public:
    // The lock, or null when another process holds it. A folder where no lock file can be made
    // gives a lock that holds nothing, so the game still starts.
    static std::unique_ptr<SingleInstanceLock> Acquire(const std::string& folder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

private:
    explicit SingleInstanceLock(int fd) : m_Fd(fd) {}
    int m_Fd;
};

}  // namespace os
