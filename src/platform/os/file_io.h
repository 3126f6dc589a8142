#pragma once
// Whole-file reads and the safe write of a player's file: a temporary file beside it, flushed,
// then renamed over the old one, so a failed write never leaves a half-written file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace os {

// The file's bytes, or nullopt when it cannot be opened. Files larger than `maxBytes` are refused.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  std::size_t maxBytes = 64u << 20);

// Writes `bytes` to `path` through a temporary file and a rename; false when any step fails
// (the old file is then unchanged).
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace os
