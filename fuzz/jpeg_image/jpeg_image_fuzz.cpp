// Fuzz target of JPEG decoding through the image layer. Any bytes give an opaque image inside
// the size limit with a pixel buffer of exactly its size, or an error text; a broken stream
// never ends the process (the decoder's errors come back through the layer's error handler).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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
    for (std::size_t i = 3; i < decoded.rgba.size(); i += 4)
        Check(decoded.rgba[i] == 255);
    return 0;
}
