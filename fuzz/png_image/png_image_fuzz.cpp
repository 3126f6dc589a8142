// Fuzz target of PNG decoding through the image layer. Any bytes give an image inside the size
// limit with a pixel buffer of exactly its size, or an error text; a small decoded image written
// back as PNG decodes to the same pixels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    image::Image decoded;
    if (!DecodeWithinLimits(data, size, decoded)) return 0;

    if (std::size_t{decoded.width} * decoded.height > 64 * 64) return 0;
    std::string error;
    std::vector<uint8_t> written;
    Check(image::EncodePng(decoded, written, error));
    image::Image again;
    Check(image::DecodePng(written, again, error));
    Check(again.width == decoded.width && again.height == decoded.height);
    Check(again.rgba == decoded.rgba);
    return 0;
}
