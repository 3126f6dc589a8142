// Fuzz target of JPEG decoding through the image layer. Any bytes give an opaque image inside
// the size limit with a pixel buffer of exactly its size, or an error text; a broken stream
// never ends the process (the decoder's errors come back through the layer's error handler).

#include <cstddef>
#include <cstdint>

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    image::Image decoded;
    if (!DecodeWithinLimits(data, size, decoded)) return 0;
    for (std::size_t i = 3; i < decoded.rgba.size(); i += 4)
        Check(decoded.rgba[i] == 255);
    return 0;
}
