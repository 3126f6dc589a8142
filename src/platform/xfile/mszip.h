#pragma once
// The compressed body of "tzip"/"bzip" ".x" files: after the 16-byte header a 32-bit size of
// the whole uncompressed file, then blocks of
//   uint16 uncompressed size, uint16 compressed size (counting the signature), "CK",
//   raw deflate data,
// where each block after the first uses the previous 32 KB of output as its dictionary.

#include <cstdint>
#include <span>
#include <vector>

namespace xfile {

// Largest uncompressed file accepted; the game's meshes are far smaller.
inline constexpr uint32_t kMaxUncompressedSize = 64u * 1024 * 1024;

// Uncompresses `body` (everything after the 16-byte header). Throws ParseError on any fault.
std::vector<uint8_t> InflateMsZip(std::span<const uint8_t> body);

}  // namespace xfile
