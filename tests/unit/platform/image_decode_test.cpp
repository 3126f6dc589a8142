// Broken image files whose headers declare more than their data holds are refused with a
// message, before the decoder allocates or fills the size they declare.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The JPEG fuzz target's seeds: small files of each kind (baseline, progressive, subsampled).
Bytes ReadSeed(const std::string& name) {
    const auto path =
        std::filesystem::path(ZL_SOURCE_DIR) / "fuzz" / "jpeg_image" / "corpus" / name;
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutBigEndian(Bytes& b, std::size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

Bytes SmallPng() {
    image::Image img;
    img.width = 4;
    img.height = 3;
    img.rgba.assign(4 * 3 * 4, 200);
    Bytes png;
    std::string error;
    EXPECT_TRUE(image::EncodePng(img, png, error)) << error;
    return png;
}

// The PNG with its header's size replaced (and its checksum made good again).
Bytes PngDeclaring(uint32_t width, uint32_t height) {
    Bytes png = SmallPng();
    PutBigEndian(png, 16, width, 4);
    PutBigEndian(png, 20, height, 4);
    const uLong crc = crc32(0, png.data() + 12, 17);  // "IHDR" and its 13 bytes
    PutBigEndian(png, 29, static_cast<uint32_t>(crc), 4);
    return png;
}

// The PNG with a text chunk after its header that declares a gigabyte and holds four bytes.
Bytes PngWithOverlongChunk() {
    Bytes png = SmallPng();
    const Bytes chunk = {0x40, 0, 0, 0, 'z', 'T', 'X', 't', 'a', 'b', 'c', 'd'};
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// The JPEG seed with its frame header's size replaced.
Bytes JpegDeclaring(const std::string& seed, uint8_t frameMarker, uint16_t width, uint16_t height) {
    Bytes jpeg = ReadSeed(seed);
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == frameMarker) {
            PutBigEndian(jpeg, i + 5, height, 2);
            PutBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    ADD_FAILURE() << seed << " has no frame header";
    return jpeg;
}

Bytes JpegCutInItsData() {
    Bytes jpeg = ReadSeed("restart_444.jpg");
    jpeg.resize(jpeg.size() - 200);
    return jpeg;
}

TEST(ImageDecode, FilesThatDeclareMoreThanTheyHoldAreRefused) {
    struct Case {
        const char* what;
        std::function<Bytes()> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"PNG of the largest size with a few bytes of data",
         [] { return PngDeclaring(16384, 16384); }, "truncated"},
        {"PNG chunk longer than the file", PngWithOverlongChunk, "truncated"},
        {"JPEG wider than the limit", [] { return JpegDeclaring("tiny_420.jpg", 0xC0, 16385, 2); },
         "out of range"},
        {"progressive JPEG whose coefficients would not fit the decoder's memory",
         [] { return JpegDeclaring("progressive.jpg", 0xC2, 16000, 16000); }, "broken JPEG"},
        {"JPEG cut inside its data", JpegCutInItsData, "broken JPEG"},
    };
    for (const Case& c : cases) {
        image::Image img;
        std::string error;
        EXPECT_FALSE(image::DecodeImage(c.bytes(), img, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(img.rgba.empty()) << c.what;
    }
}

TEST(ImageDecode, TheUntouchedFilesStillDecode) {
    image::Image img;
    std::string error;
    ASSERT_TRUE(image::DecodeImage(SmallPng(), img, error)) << error;
    EXPECT_EQ(img.width, 4u);
    for (const char* seed : {"restart_444.jpg", "progressive.jpg", "tiny_420.jpg"}) {
        ASSERT_TRUE(image::DecodeImage(ReadSeed(seed), img, error)) << seed << ": " << error;
        EXPECT_EQ(img.rgba.size(), std::size_t{img.width} * img.height * 4) << seed;
    }
}

}  // namespace
