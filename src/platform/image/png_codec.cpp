// PNG through libpng's simplified API.

#include <png.h>

#include <algorithm>

#include "platform/image/image.h"
#include "platform/os/file_io.h"

namespace image {

namespace {

// Walks the chunks up to the end marker: a chunk longer than what is left of the file cannot be
// read, and the decoder would allocate the size it declares before finding that out.
bool ChunksFitTheFile(std::span<const uint8_t> bytes) {
    constexpr std::size_t kSignatureBytes = 8;
    constexpr std::size_t kChunkFrameBytes = 12;  // length, type, CRC
    std::size_t pos = kSignatureBytes;
    while (pos + 8 <= bytes.size()) {
        const uint32_t length = uint32_t{bytes[pos]} << 24 | uint32_t{bytes[pos + 1]} << 16 |
                                uint32_t{bytes[pos + 2]} << 8 | uint32_t{bytes[pos + 3]};
        if (pos + kChunkFrameBytes > bytes.size() || length > bytes.size() - pos - kChunkFrameBytes)
            return false;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + 8), "IEND"))
            return true;
        pos += kChunkFrameBytes + length;
    }
    return true;
}

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string& error) {
    if (!ChunksFitTheFile(bytes)) {
        error = "PNG file is truncated: a chunk runs past its end";
        return false;
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()) == 0) {
        error = std::string("not a readable PNG image: ") + img.message;
        png_image_free(&img);
        return false;
    }
    if (img.width == 0 || img.height == 0 || img.width > kMaxImageSide ||
        img.height > kMaxImageSide) {
        error = "PNG image size " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                " is out of range";
        png_image_free(&img);
        return false;
    }
    // Deflate packs at most 1032 bytes into one, and every row holds a filter byte and at least
    // one bit a pixel: a file too short for the size it declares is refused before a buffer of
    // that size is allocated for it.
    const uint64_t leastImageData = uint64_t{img.height} * (1 + (uint64_t{img.width} + 7) / 8);
    if (leastImageData > uint64_t{bytes.size()} * 1032) {
        error = "PNG image of " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                " in a file of " + std::to_string(bytes.size()) + " bytes is truncated";
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr) == 0) {
        error = std::string("broken PNG image: ") + img.message;
        png_image_free(&img);
        return false;
    }
    out.width = img.width;
    out.height = img.height;
    out.rgba = std::move(pixels);
    return true;
}

bool EncodePng(const Image& image, std::vector<uint8_t>& out, std::string& error, bool withAlpha) {
    // Widening to size_t first keeps the product from wrapping at 32 bits.
    if (image.width == 0 || image.height == 0 ||
        image.rgba.size() != size_t{image.width} * image.height * 4) {
        error = "image to write has no pixels or the wrong size";
        return false;
    }
    std::vector<uint8_t> source;
    const uint8_t* pixels = image.rgba.data();
    // Copies the first three bytes of each four-byte pixel. source is declared outside this block
    // because pixels points into it during both libpng calls below.
    if (!withAlpha) {
        source.reserve(size_t{image.width} * image.height * 3);
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            source.insert(source.end(), image.rgba.begin() + static_cast<ptrdiff_t>(i),
                          image.rgba.begin() + static_cast<ptrdiff_t>(i) + 3);
        pixels = source.data();
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = image.width;
    img.height = image.height;
    img.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed, which is then used to allocate out
    // for the real write.
    if (png_image_write_to_memory(&img, nullptr, &size, 0, pixels, 0, nullptr) == 0) {
        error = std::string("cannot encode PNG: ") + img.message;
        return false;
    }
    out.resize(size);
    if (png_image_write_to_memory(&img, out.data(), &size, 0, pixels, 0, nullptr) == 0) {
        error = std::string("cannot encode PNG: ") + img.message;
        return false;
    }
    out.resize(size);
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error, bool withAlpha) {
    std::vector<uint8_t> bytes;
    if (!EncodePng(image, bytes, error, withAlpha)) return false;
    // Through the durable writer: a write the disk refuses leaves the old picture as it was.
    if (!os::WriteFileAtomically(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace image
