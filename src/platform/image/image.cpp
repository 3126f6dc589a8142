/*
 * Reads a whole file into memory and picks the decoder from its leading bytes; the size tests come
 * first so that short input is never read past its end.
 */
#include "platform/image/image.h"

#include <fstream>
#include <iterator>

namespace image {

bool DecodeImage(std::span<const uint8_t> bytes, Image& out, std::string& error) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin()))
        return DecodePng(bytes, out, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, out, error);
    error = bytes.empty() ? "the file is empty" : "neither a PNG nor a JPEG image";
    return false;
}

bool LoadImageFile(const std::string& path, Image& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                                     std::istreambuf_iterator<char>());
    if (!DecodeImage(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace image
