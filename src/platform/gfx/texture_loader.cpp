#include "platform/gfx/texture_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/os/paths.h"

namespace gfx {
namespace {

// Level 0 from the image (RGBA bytes to ARGB words), with the colour key applied.
void FillTopLevel(const image::Image& img, ColorKey key, uint32_t* dst) {
    // Widened to size_t before multiplying, so the product is not computed in 32 bits.
    const size_t n = size_t{img.width} * img.height;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &img.rgba[i * 4];
        Color c = MakeArgb(p[3], p[0], p[1], p[2]);
        // Alpha takes part in the comparison: black with alpha 254 is left alone. Keying before
        // the smaller levels are built lets the transparency carry into their averages.
        if (key == ColorKey::OpaqueBlack && c == 0xFF000000u) c = 0;
        dst[i] = c;
    }
}

// Each level from the one above: the average of up to 2 x 2 texels.
void FillLevelFrom(const uint32_t* src, uint32_t sw, uint32_t sh, uint32_t* dst, uint32_t dw,
                   uint32_t dh) {
    for (uint32_t y = 0; y < dh; ++y) {
        for (uint32_t x = 0; x < dw; ++x) {
            const uint32_t x0 = std::min(x * 2, sw - 1), x1 = std::min(x * 2 + 1, sw - 1);
            const uint32_t y0 = std::min(y * 2, sh - 1), y1 = std::min(y * 2 + 1, sh - 1);
            const uint32_t a = src[y0 * sw + x0], b = src[y0 * sw + x1];
            const uint32_t c = src[y1 * sw + x0], d = src[y1 * sw + x1];
            // Two channels at a time: four bytes sum to ten bits, so the lanes never meet.
            constexpr uint32_t kLanes = 0x00FF00FF, kHalf = 0x00020002;
            const uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes);
            const uint32_t odd = ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) +
                                 ((d >> 8) & kLanes);
            dst[y * dw + x] =
                (((even + kHalf) >> 2) & kLanes) | ((((odd + kHalf) >> 2) & kLanes) << 8);
        }
    }
}

// Every level of the texture from the picture: the keyed top level, then each level the
// average of four texels of the one above.
void FillLevels(Texture& texture, const image::Image& img, ColorKey key) {
    // The level above, read where it was written (the texture holds its texels throughout).
    const uint32_t* previous = nullptr;
    for (uint32_t level = 0; level < texture.GetLevelCount(); ++level) {
        LockedRect locked;
        if (!Succeeded(texture.LockRect(level, locked))) return;
        auto* dst = static_cast<uint32_t*>(locked.pBits);
        const uint32_t w = texture.LevelWidth(level), h = texture.LevelHeight(level);
        if (level == 0) {
            FillTopLevel(img, key, dst);
        } else {
            FillLevelFrom(previous, texture.LevelWidth(level - 1), texture.LevelHeight(level - 1),
                          dst, w, h);
        }
        previous = dst;
        texture.UnlockRect(level);
    }
}

}  // namespace

std::unique_ptr<Texture> CreateTextureFromImage(Device& device, const image::Image& img,
                                                ColorKey key, std::string* error) {
    auto texture =
        device.CreateTexture(img.width, img.height, 0, 0, Format::A8R8G8B8, Pool::Managed);
    if (texture == nullptr) {
        if (error != nullptr)
            *error = "the device takes no texture of " + std::to_string(img.width) + "x" +
                     std::to_string(img.height);
        return nullptr;
    }
    FillLevels(*texture, img, key);
    return texture;
}

std::unique_ptr<Texture> CreateTextureFromFile(Device& device, const std::string& path,
                                               ColorKey key, ImageInfo* info, std::string* error) {
    image::Image img;
    std::string message;
    if (!image::LoadImageFile(os::ResolvePath(path), img, message)) {
        if (error != nullptr) *error = message;
        return nullptr;
    }
    if (info != nullptr) *info = {img.width, img.height};
    auto texture = CreateTextureFromImage(device, img, key, error);
    if (texture != nullptr) ReadAgainWhenDrawn(device, *texture, os::ResolvePath(path), key);
    return texture;
}

void ReadAgainWhenDrawn(Device& device, Texture& texture, const std::string& file, ColorKey key) {
    if (!device.DrawsFromCopiesOfItsOwn() && device.MakesPixels()) return;
    Texture::Refill refill = [file, key](Texture& t) {
        // The file may have gone or changed since it was read: then the texture stays blank.
        image::Image again;
        std::string error;
        const bool read = image::LoadImageFile(file, again, error);
        if (read && again.width == t.Width() && again.height == t.Height()) {
            FillLevels(t, again, key);
            return true;
        }
        if (read)
            error = file + ": the picture is " + std::to_string(again.width) + "x" +
                    std::to_string(again.height) + " now, its texture " +
                    std::to_string(t.Width()) + "x" + std::to_string(t.Height());
        std::fprintf(stderr, "zephyrlode2: %s\n", error.c_str());
        return false;
    };
    // A device that draws keeps the texels for its first draw (the picture is read once);
    // one that draws none needs them only for a lock.
    if (device.MakesPixels()) {
        texture.KeepTheSource(std::move(refill));
        device.TexelsKeptUntilDrawn(texture);
    } else {
        texture.KeepOnlyTheSource(std::move(refill));
    }
}

}  // namespace gfx
