#pragma once
// PNG and JPEG images decoded to 8-bit RGBA, and PNG writing (screenshots, generated data).
// A bad or unreadable file gives false with a message that says what is wrong.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace image {

// Rows top first; 4 bytes per pixel in the order R, G, B, A.
struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes a PNG or JPEG file (told apart by its first bytes, whatever its name says).
bool LoadImageFile(const std::string& path, Image& out, std::string& error);
bool DecodeImage(std::span<const uint8_t> bytes, Image& out, std::string& error);
bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string& error);
bool DecodeJpeg(std::span<const uint8_t> bytes, Image& out, std::string& error);

// Writes an RGBA image as PNG (with alpha when `withAlpha`, else RGB).
bool WritePng(const std::string& path, const Image& image, std::string& error,
              bool withAlpha = true);
bool EncodePng(const Image& image, std::vector<uint8_t>& out, std::string& error,
               bool withAlpha = true);

// Images larger than this on a side are refused.
inline constexpr uint32_t kMaxImageSide = 16384;

}  // namespace image
