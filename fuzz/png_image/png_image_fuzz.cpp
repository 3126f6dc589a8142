// Fuzz target of PNG decoding through the image layer. Any bytes give an image inside the size
// limit with a pixel buffer of exactly its size, or an error text; a small decoded image written
// back as PNG decodes to the same pixels.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    image::Image decoded;
    std::string error;
    if (!image::DecodeImage(std::span<const uint8_t>(data, size), decoded, error)) {
        Check(!error.empty());
        return 0;
    }
    Check(decoded.width >= 1 && decoded.width <= image::kMaxImageSide);
    Check(decoded.height >= 1 && decoded.height <= image::kMaxImageSide);
    Check(decoded.rgba.size() == std::size_t{decoded.width} * decoded.height * 4);

    if (std::size_t{decoded.width} * decoded.height > 64 * 64) return 0;
    std::vector<uint8_t> written;
    Check(image::EncodePng(decoded, written, error));
    image::Image again;
    Check(image::DecodePng(written, again, error));
    Check(again.width == decoded.width && again.height == decoded.height);
    Check(again.rgba == decoded.rgba);
    return 0;
}
