#pragma once
// A GL device on a hidden window with helpers to read pixels back and keep the frame as PNG.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gl_device.h"
#include "support/render_support.h"

namespace gfxtest {

struct Pixel {
    int r, g, b;
};

// A textured screen-space vertex, as the sprite's.
struct ScreenVertex {
    float x, y, z, rhw;
    gfx::Color color;
    float u, v;
};
constexpr uint32_t kScreenFvf = gfx::Fvf::XyzRhw | gfx::Fvf::Diffuse | gfx::Fvf::Tex1;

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
        testsupport::CaptureBackBuffer(*device, frame, "gfx_" + name);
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
