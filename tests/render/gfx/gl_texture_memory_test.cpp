// What the GL device keeps of a texture made from a file: the top level alone until a draw
// samples the others, and nothing once the texture has not been drawn for a while; each time
// the pixels are the loader's own.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "platform/gfx/gl_texture_residency.h"
#include "platform/gfx/texture_loader.h"
#include "platform/os/clock.h"
#include "support/os_support.h"

namespace gfxtest {
namespace {

using namespace gfx;

// The texture over the pixel rectangle (x0, y0)..(x1, y1), point-sampled, with `mip` choosing
// how the levels below the top are used.
void DrawTexture(Device& d, Texture* texture, TextureFilter mip, float x0, float y0, float x1,
                 float y1) {
    const Color c = 0xFFFFFFFF;
    const ScreenVertex q[6] = {
        {x0 - 0.5f, y0 - 0.5f, 0.5f, 1, c, 0, 0}, {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, c, 1, 0},
        {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, c, 0, 1}, {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, c, 0, 1},
        {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, c, 1, 0}, {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, c, 1, 1},
    };
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetRenderState(RenderState::CullMode, Cull::None);
    d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Point);
    d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Point);
    d.SetSamplerState(0, SamplerState::MipFilter, mip);
    d.SetTexture(0, texture);
    d.SetFVF(kScreenFvf);
    d.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(ScreenVertex));
}

// 64 x 64 columns of red and blue, one texel wide, over a green-to-black ramp down the rows:
// every level below the top is an average the top level never shows point-sampled.
image::Image Stripes() {
    image::Image img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            uint8_t* p = &img.rgba[(y * 64 + x) * 4];
            p[0] = x % 2 == 0 ? 255 : 0;
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = x % 2 == 0 ? 0 : 255;
            p[3] = 255;
        }
    }
    return img;
}

class GlTextureMemory : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (HasFatalFailure()) return;
        image = Stripes();
        // A file of this test's own: tests run side by side, and these read theirs again.
        file = std::string(ZL_TEST_OUTPUT_DIR) + "/gfx_texture_memory_stripes_" +
               std::to_string(::getpid()) + ".png";
        std::string error;
        ASSERT_TRUE(image::WritePng(file, image, error)) << error;
    }

    // The frame with the texture drawn at full size (the top level) and at an eighth (level 3).
    std::vector<uint32_t> FullAndSmall(Texture* texture, TextureFilter mip) {
        device->Clear(ClearFlags::Target, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        DrawTexture(*device, texture, mip, 0, 0, 64, 64);
        DrawTexture(*device, texture, mip, 128, 0, 136, 8);
        device->EndScene();
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        device->ReadBackBuffer(argb, w, h);
        return argb;
    }

    // The level as the backend holds it; false when it holds no such level.
    static bool BackendLevel(Texture& texture, uint32_t level, std::vector<uint8_t>& texels) {
        texels.assign(size_t(texture.LevelPitch(level)) * texture.LevelHeight(level), 0);
        return texture.backend != nullptr &&
               texture.backend->ReadTextureLevel(level, texture.GetFormat(), texels);
    }

    void TearDown() override {
        std::remove(file.c_str());
        GlFixture::TearDown();
    }

    image::Image image;
    std::string file;
};

// Drawn with a mip filter of NONE, a file's texture goes to GL with its top level only; the
// first draw that samples the lower levels shows exactly what a texture uploaded whole from the
// start shows, and a lock of a lower level meanwhile reads the loader's texels.
TEST_F(GlTextureMemory, LowerLevelsGoToGlWhenFirstSampled) {
    auto whole = CreateTextureFromImage(*device, image, ColorKey::None);
    auto lazy = CreateTextureFromFile(*device, file, ColorKey::None);
    auto locked = CreateTextureFromFile(*device, file, ColorKey::None);
    ASSERT_TRUE(whole && lazy && locked);
    const std::vector<uint8_t> loaderLevel3 = whole->LevelData(3);
    const std::vector<uint32_t> expected = FullAndSmall(whole.get(), TextureFilter::Point);
    const std::vector<uint32_t> unfiltered = FullAndSmall(whole.get(), TextureFilter::None);
    // The small copy shows the stripes' average with the mip filter, a stripe without.
    const size_t small = size_t{4} * kWidth + 132;
    EXPECT_EQ(expected[small] & 0xFF00FFu, 0x800080u) << std::hex << expected[small];
    EXPECT_NE(unfiltered[small] & 0xFF00FFu, 0x800080u) << std::hex << unfiltered[small];

    for (Texture* texture : {lazy.get(), locked.get()}) {
        EXPECT_EQ(FullAndSmall(texture, TextureFilter::None), unfiltered);
        std::vector<uint8_t> texels;
        EXPECT_TRUE(BackendLevel(*texture, 0, texels));
        EXPECT_FALSE(BackendLevel(*texture, 1, texels)) << "only the top level is in GL";
        EXPECT_FALSE(texture->HoldsLevelData());
    }

    LockedRect rect;
    ASSERT_TRUE(Succeeded(locked->LockRect(3, rect, Lock::ReadOnly)));
    EXPECT_EQ(std::memcmp(rect.pBits, loaderLevel3.data(), loaderLevel3.size()), 0);
    locked->UnlockRect(3);

    for (Texture* texture : {lazy.get(), locked.get()}) {
        EXPECT_EQ(FullAndSmall(texture, TextureFilter::Point), expected);
        std::vector<uint8_t> texels;
        EXPECT_TRUE(BackendLevel(*texture, 3, texels));
        EXPECT_EQ(texels, loaderLevel3);
        EXPECT_EQ(FullAndSmall(texture, TextureFilter::None), unfiltered);
    }
}

// A file's texture not drawn for a while gives its GL copy up; drawn again, it and the others
// drawn in its last frame are read from their files again, and the picture is the same. A
// texture drawn every frame, or one whose texels were written through a lock, keeps its copy.
TEST_F(GlTextureMemory, IdleFileTexturesGiveTheirGlCopiesUp) {
    auto first = CreateTextureFromFile(*device, file, ColorKey::None);
    auto second = CreateTextureFromFile(*device, file, ColorKey::OpaqueBlack);
    auto everyFrame = CreateTextureFromFile(*device, file, ColorKey::None);
    auto written = CreateTextureFromImage(*device, image, ColorKey::None);
    ASSERT_TRUE(first && second && everyFrame && written);
    const auto drawEveryFrame = [&] {
        device->BeginScene();
        DrawTexture(*device, everyFrame.get(), TextureFilter::None, 192, 192, 256, 256);
        device->EndScene();
    };
    os::VirtualClock clock;
    testsupport::ScopedClock useClock(clock);
    // Frames of `seconds` each until `total` seconds have passed.
    const auto frames = [&](double seconds, double total, bool everyFrameToo) {
        for (double t = 0; t < total; t += seconds) {
            if (everyFrameToo) drawEveryFrame();
            device->Present();
            clock.Advance(seconds);
        }
    };
    const std::vector<uint32_t> before = FullAndSmall(first.get(), TextureFilter::Point);
    device->BeginScene();
    DrawTexture(*device, second.get(), TextureFilter::None, 0, 100, 64, 164);
    DrawTexture(*device, written.get(), TextureFilter::None, 100, 100, 164, 164);
    device->EndScene();
    drawEveryFrame();
    device->Present();
    ASSERT_NE(first->backend, nullptr);

    // A thousand frames a second do not make the wait shorter.
    frames(0.001, gl::TextureResidency::kIdleSeconds / 2, true);
    EXPECT_NE(first->backend, nullptr);
    EXPECT_NE(second->backend, nullptr);
    // Nor is what was drawn just before one long frame idle after it.
    drawEveryFrame();
    device->Present();
    clock.Advance(gl::TextureResidency::kIdleSeconds * 2);
    device->Present();
    EXPECT_NE(everyFrame->backend, nullptr);
    frames(1.0 / 60, 0.1, true);
    EXPECT_EQ(first->backend, nullptr);
    EXPECT_EQ(second->backend, nullptr);
    EXPECT_FALSE(first->HoldsLevelData());
    EXPECT_FALSE(second->HoldsLevelData());
    EXPECT_NE(everyFrame->backend, nullptr);
    EXPECT_NE(written->backend, nullptr) << "nothing could make its texels again";

    EXPECT_EQ(FullAndSmall(first.get(), TextureFilter::Point), before);
    EXPECT_TRUE(second->HoldsLevelData()) << "made again beside the first";
    device->Present();
    frames(1.0 / 60, gl::TextureResidency::kIdleSeconds + 0.1, false);
    EXPECT_FALSE(second->HoldsLevelData()) << "not drawn after all: freed again";
    EXPECT_EQ(second->backend, nullptr);
}

// A picture read but never drawn frees its texels once idle, like a drawn one its GL copy; its
// first draw then reads its file alone (the pictures read in the same frame are not read with
// it) and shows what a texture uploaded from the start shows.
TEST_F(GlTextureMemory, UndrawnFileTexturesFreeTheirTexelsWhenIdle) {
    os::VirtualClock clock;
    testsupport::ScopedClock useClock(clock);
    auto drawn = CreateTextureFromFile(*device, file, ColorKey::None);
    auto alongside = CreateTextureFromFile(*device, file, ColorKey::None);
    auto whole = CreateTextureFromImage(*device, image, ColorKey::None);
    ASSERT_TRUE(drawn && alongside && whole);
    EXPECT_TRUE(drawn->HoldsLevelData());
    for (int i = 0; i < 10; ++i) {
        device->Present();
        clock.Advance(gl::TextureResidency::kIdleSeconds / 4);
    }
    EXPECT_FALSE(drawn->HoldsLevelData());
    EXPECT_FALSE(alongside->HoldsLevelData());
    EXPECT_TRUE(whole->HoldsLevelData()) << "nothing could make its texels again";

    EXPECT_EQ(FullAndSmall(drawn.get(), TextureFilter::Point),
              FullAndSmall(whole.get(), TextureFilter::Point));
    EXPECT_FALSE(alongside->HoldsLevelData()) << "read alone";
}

// The first frame comes after a long start-up: what it draws is idle only after the same wait
// by the clock as any frame's, not after three quick frames.
TEST_F(GlTextureMemory, FirstFrameTexturesWaitTheIdleTimeToo) {
    os::VirtualClock clock;
    clock.SetSeconds(60);
    testsupport::ScopedClock useClock(clock);
    auto texture = CreateTextureFromFile(*device, file, ColorKey::None);
    ASSERT_TRUE(texture);
    device->BeginScene();
    DrawTexture(*device, texture.get(), TextureFilter::None, 0, 0, 64, 64);
    device->EndScene();
    for (int i = 0; i < 10; ++i) {
        device->Present();
        clock.Advance(0.01);
    }
    EXPECT_NE(texture->backend, nullptr);
    clock.Advance(gl::TextureResidency::kIdleSeconds);
    device->Present();
    EXPECT_EQ(texture->backend, nullptr);
}

// A file gone while its texture was idle: the texture comes back blank beside the others of its
// frame, with one message, and keeps its blank copy from then on rather than reading the file
// every time it comes back.
TEST_F(GlTextureMemory, FileGoneWhileIdleLeavesItsTextureBlankWithOneMessage) {
    const std::string goneFile = std::string(ZL_TEST_OUTPUT_DIR) + "/gfx_texture_memory_gone_" +
                                 std::to_string(::getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(image::WritePng(goneFile, image, error)) << error;
    auto kept = CreateTextureFromFile(*device, file, ColorKey::None);
    auto gone = CreateTextureFromFile(*device, goneFile, ColorKey::None);
    ASSERT_TRUE(kept && gone);
    os::VirtualClock clock;
    testsupport::ScopedClock useClock(clock);
    const auto idle = [&] {
        for (int i = 0; i < 10; ++i) {
            device->Present();
            clock.Advance(gl::TextureResidency::kIdleSeconds / 4);
        }
    };
    const std::vector<uint32_t> before = FullAndSmall(kept.get(), TextureFilter::Point);
    device->BeginScene();
    DrawTexture(*device, gone.get(), TextureFilter::Point, 0, 100, 64, 164);
    device->EndScene();
    idle();
    ASSERT_EQ(kept->backend, nullptr);
    ASSERT_EQ(gone->backend, nullptr);
    std::remove(goneFile.c_str());

    testing::internal::CaptureStderr();
    EXPECT_EQ(FullAndSmall(kept.get(), TextureFilter::Point), before);
    device->BeginScene();
    DrawTexture(*device, gone.get(), TextureFilter::Point, 0, 100, 64, 164);
    device->EndScene();
    LockedRect rect;
    ASSERT_TRUE(Succeeded(gone->LockRect(0, rect, Lock::ReadOnly)));
    const auto* texels = static_cast<const uint8_t*>(rect.pBits);
    const size_t bytes = size_t(gone->LevelPitch(0)) * gone->LevelHeight(0);
    EXPECT_TRUE(std::all_of(texels, texels + bytes, [](uint8_t b) { return b == 0; }));
    gone->UnlockRect(0);
    idle();
    EXPECT_EQ(kept->backend, nullptr);
    EXPECT_NE(gone->backend, nullptr) << "its blank copy is its own";
    device->BeginScene();
    DrawTexture(*device, gone.get(), TextureFilter::Point, 0, 100, 64, 164);
    device->EndScene();
    device->Present();
    const std::string said = testing::internal::GetCapturedStderr();
    const size_t first = said.find(goneFile);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(goneFile, first + 1), std::string::npos) << "said once: " << said;
}

}  // namespace
}  // namespace gfxtest
