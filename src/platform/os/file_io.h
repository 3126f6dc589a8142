#pragma once
// Whole-file reads and the durable write of a player's file: a temporary file beside it, flushed
// to the disk, renamed over the old one, then the folder flushed, so that at every moment the
// file on disk is the old or the new complete version.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace os {

enum class ReadStatus {
    Read,        // every byte of the file
    Missing,     // no file of that name
    Unreadable,  // it exists but cannot be opened or read (permission, I/O error, not a file)
    TooLarge,    // larger than the reader's cap
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::vector<uint8_t> bytes;  // only with ReadStatus::Read
    std::string error;           // why, for the other states but Missing
};

// Reads the whole file, telling a missing file from one that exists but cannot be read.
FileRead ReadFile(const std::string& path, std::size_t maxBytes = 64u << 20);

// The file's bytes, or nullopt when it cannot be read whole (missing, unreadable, too large).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  std::size_t maxBytes = 64u << 20);

// Writes `bytes` to `path` through a temporary file, fsync, a rename and an fsync of the folder;
// false when any step before the rename fails (the old file is then unchanged).
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Renames `path` to `path` + ".unreadable", replacing an older copy of that name; false when
// the rename fails.
bool MoveAside(const std::string& path);

inline constexpr const char* kMovedAsideSuffix = ".unreadable";

}  // namespace os
