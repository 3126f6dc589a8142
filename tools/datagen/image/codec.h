#pragma once
// PNG and JPEG files for the generated pictures. The writers are deterministic (fixed
// compression settings, no time stamps); the readers give 8-bit RGBA for checks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datagen/image/image.h"

namespace datagen::image {

// 8-bit RGBA pixels, row by row from the top.
struct Pixels8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool has_alpha = false;  // the file stored an alpha channel
};

Pixels8 Quantize(const Image& img);

// Writes an 8-bit RGBA PNG, or RGB when with_alpha is false (alpha ignored). Creates the
// folder when needed. False with a message in error on failure.
bool WritePng(const std::filesystem::path& path, const Image& img, bool with_alpha,
              std::string* error);
// Writes a baseline JPEG at the given quality. The encoded file is decoded again and, while
// any pixel comes back pure black (which the colour key would make transparent), the black
// level is raised and the picture encoded again.
bool WriteJpeg(const std::filesystem::path& path, const Image& img, int quality,
               std::string* error);

// Reads a PNG or JPEG file (told apart by its signature).
std::optional<Pixels8> ReadImageFile(const std::filesystem::path& path, std::string* error);
std::optional<Pixels8> DecodePng(const std::vector<uint8_t>& bytes, std::string* error);
std::optional<Pixels8> DecodeJpeg(const std::vector<uint8_t>& bytes, std::string* error);

// Pixels that are opaque pure black: what the colour key turns into holes.
int CountOpaqueBlack(const Pixels8& pixels);

}  // namespace datagen::image
