#pragma once
// Keeping what a render test drew: the back buffer read into a frame of X8R8G8B8 pixels and
// written as an opaque PNG to the test output folder, so the pictures can be looked at.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/image/image.h"

namespace testsupport {

// The frame as an opaque RGBA picture.
inline image::Image FrameToImage(const std::vector<uint32_t>& frame, uint32_t width,
                                 uint32_t height) {
    image::Image img{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
    for (size_t i = 0; i < frame.size() && i < size_t{width} * height; ++i) {
        img.rgba[i * 4 + 0] = static_cast<uint8_t>(frame[i] >> 16);
        img.rgba[i * 4 + 1] = static_cast<uint8_t>(frame[i] >> 8);
        img.rgba[i * 4 + 2] = static_cast<uint8_t>(frame[i]);
        img.rgba[i * 4 + 3] = 255;
    }
    return img;
}

// Writes the frame to the test output folder as `fileName`.png; a failed write fails the test.
inline void SaveFramePng(const std::vector<uint32_t>& frame, uint32_t width, uint32_t height,
                         const std::string& fileName) {
    std::string error;
    EXPECT_TRUE(image::WritePng(std::string(ZL_TEST_OUTPUT_DIR) + "/" + fileName + ".png",
                                FrameToImage(frame, width, height), error, false))
        << error;
}

// Reads the back buffer into `frame` and keeps it as `fileName`.png.
inline void CaptureBackBuffer(gfx::Device& device, std::vector<uint32_t>& frame,
                              const std::string& fileName) {
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(device.ReadBackBuffer(frame, width, height));
    SaveFramePng(frame, width, height, fileName);
}

}  // namespace testsupport
