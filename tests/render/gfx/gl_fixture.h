#pragma once
// A GL device on a hidden window with helpers to read pixels back and keep the frame as PNG.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"

namespace gfxtest {

struct Pixel {
    int r, g, b;
};

class GlFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 256;
    static constexpr uint32_t kHeight = 256;

    void SetUp() override {
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(device, nullptr) << error;
    }

    // Reads the back buffer and writes it to the test output folder as `name`.png.
    void Capture(const std::string& name) {
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(device->ReadBackBuffer(frame, w, h));
        image::Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(size_t{w} * h * 4);
        for (size_t i = 0; i < frame.size(); ++i) {
            img.rgba[i * 4 + 0] = static_cast<uint8_t>(frame[i] >> 16);
            img.rgba[i * 4 + 1] = static_cast<uint8_t>(frame[i] >> 8);
            img.rgba[i * 4 + 2] = static_cast<uint8_t>(frame[i]);
            img.rgba[i * 4 + 3] = 255;
        }
        std::string error;
        EXPECT_TRUE(image::WritePng(std::string(ZL_TEST_OUTPUT_DIR) + "/gfx_" + name + ".png", img,
                                    error, false))
            << error;
    }

    Pixel At(int x, int y) const {
        const uint32_t c = frame[size_t(y) * kWidth + size_t(x)];
        return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
    }

    std::unique_ptr<gfx::GlDevice> device;
    std::vector<uint32_t> frame;
};

#define EXPECT_PIXEL_NEAR(pixel, R, G, B, tol)    \
    do {                                          \
        const auto p_ = (pixel);                  \
        EXPECT_NEAR(p_.r, (R), (tol)) << "red";   \
        EXPECT_NEAR(p_.g, (G), (tol)) << "green"; \
        EXPECT_NEAR(p_.b, (B), (tol)) << "blue";  \
    } while (0)

}  // namespace gfxtest
