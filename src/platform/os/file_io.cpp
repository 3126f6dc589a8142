#include "platform/os/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/os/paths.h"

namespace os {

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

// The folder part of a normalised path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileRead ReadFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    const std::string resolved = ResolvePath(path);
    // Without O_NONBLOCK a pipe of that name would hold the open until something writes to it.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return result;
        result.status = ReadStatus::Unreadable;
        result.error = ErrorText(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.error = "not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = std::to_string(st.st_size) + " bytes, more than the " +
                       std::to_string(maxBytes) + " a valid file can hold";
        ::close(fd);
        return result;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = ReadStatus::Unreadable;
            result.error = ErrorText(errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;  // the file shrank while it was read: what is there is the file
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    result.status = ReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead read = ReadFile(path, maxBytes);
    if (read.status != ReadStatus::Read) return std::nullopt;
    return std::move(read.bytes);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string target = NormalizePath(path);
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool MoveAside(const std::string& path) {
    const std::string from = ResolvePath(path);
    const std::string to = from + kMovedAsideSuffix;
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    // An older copy that a rename cannot replace (a file over a folder or the other way round)
    // goes first: the newest is the one kept.
    std::error_code ignored;
    if (!std::filesystem::exists(to, ignored)) return false;
    std::filesystem::remove_all(to, ignored);
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace os
