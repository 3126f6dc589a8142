/*
 * Reads a whole file into memory and replaces a file's contents through a temporary one, using
 * plain POSIX calls. Reading goes through ResolvePath, so a path whose case differs from the disk
 * is still found. Writing only normalises the path, so it creates or replaces exactly the name
 * given.
 */
#include "platform/os/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/os/paths.h"

namespace os {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const std::string resolved = ResolvePath(path);
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so the loop goes on from `got` until the
    // buffer is full or read gives 0 or less.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string target = NormalizePath(path);
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename; otherwise a crash could leave the final name on an
    // incomplete file.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace os
