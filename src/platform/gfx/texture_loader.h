#pragma once
// Textures made from PNG and JPEG files, as the D3DX texture loaders made them: the size from
// the file, a complete mip chain (box-filtered), A8R8G8B8 texels, managed pool.

#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "platform/image/image.h"

namespace gfx {

enum class ColorKey : uint8_t {
    None,         // texels as in the file
    OpaqueBlack,  // pure opaque black (0xFF000000) becomes transparent black (0x00000000)
};

// The size of the file's image (D3DXIMAGE_INFO, the fields the game reads).
struct ImageInfo {
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// The texture set's loader (colour key OpaqueBlack) and the mesh textures' (None). The path is
// resolved as the game writes it (backslashes, any case). Null with a message in `error` when
// the file is missing, not an image, or larger than the device takes.
std::unique_ptr<Texture> CreateTextureFromFile(Device& device, const std::string& path,
                                               ColorKey key, ImageInfo* info = nullptr,
                                               std::string* error = nullptr);
// On a device that draws from copies of its own or makes no pixels, `file` (as the file system
// spells it) is the texture's source: its texels go once the device has its copy, or at once
// on a device that makes no pixels, and are read again from the file when next needed.
void ReadAgainWhenDrawn(Device& device, Texture& texture, const std::string& file, ColorKey key);
std::unique_ptr<Texture> CreateTextureFromImage(Device& device, const image::Image& img,
                                                ColorKey key, std::string* error = nullptr);

}  // namespace gfx
