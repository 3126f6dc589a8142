#pragma once
// The checks shared by the image decoders' targets: any bytes give an image inside the size
// limit with a pixel buffer of exactly its size, or an error text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "platform/image/image.h"

// True when the bytes decoded (and the image passed the checks), false when they were refused.
inline bool DecodeWithinLimits(const uint8_t* data, std::size_t size, image::Image& decoded) {
    std::string error;
    if (!image::DecodeImage(std::span<const uint8_t>(data, size), decoded, error)) {
        Check(!error.empty());
        return false;
    }
    Check(decoded.width >= 1 && decoded.width <= image::kMaxImageSide);
    Check(decoded.height >= 1 && decoded.height <= image::kMaxImageSide);
    Check(decoded.rgba.size() == std::size_t{decoded.width} * decoded.height * 4);
    return true;
}
