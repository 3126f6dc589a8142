// Bitmap text, panel, cursor, scrollbar and the texture font drawn on the GL device, kept as
// PNG in the test output folder and checked at a few pixels.
//
// The bitmap font is the data set's "font.png" when the game folder holds it, else a stand-in
// made here: each glyph of the table rendered into its cell with FreeType.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/font.h"
#include "framework/font_glyphs.h"
#include "framework/texture_font.h"
#include "platform/font/rasterizer.h"
#include "platform/gfx/gl_device.h"
#include "platform/gfx/texture_loader.h"
#include "platform/image/image.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "support/os_support.h"
#include "support/render_support.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

std::unique_ptr<gfx::Texture> MakeTexture(gfx::Device& d, uint32_t w, uint32_t h,
                                          const std::function<uint32_t(int, int)>& argb) {
    auto t = d.CreateTexture(w, h, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    gfx::LockedRect lr;
    t->LockRect(0, lr);
    for (uint32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch);
        for (uint32_t x = 0; x < w; ++x)
            row[x] = argb(static_cast<int>(x), static_cast<int>(y));
    }
    t->UnlockRect(0);
    return t;
}

// A 512 x 256 atlas with every glyph of the table in its cell: white, alpha = coverage.
std::unique_ptr<gfx::Texture> StandInFontAtlas(gfx::Device& d) {
    std::string error;
    auto r = font::Rasterizer::Open("DejaVu Sans", 24, true, false, error);
    std::vector<uint8_t> coverage(512 * 256, 0);
    if (r) {
        for (int i = 0; i < kFontGlyphsFilled; ++i) {
            const CFontGlyph& g = g_FontGlyphs[i];
            // Paint into a cell-sized buffer so nothing spills into the neighbours.
            std::vector<uint8_t> cell(static_cast<size_t>(g.width) * 36, 0);
            const auto byte = static_cast<uint8_t>(g.code);
            const int advance = r->Extent(byte).width;
            r->Paint(byte, std::max(0, (g.width - advance) / 2), 2,
                     {cell.data(), g.width, 36, g.width});
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < g.width; ++x)
                    coverage[static_cast<size_t>(g.y + y) * 512 + g.x + x] =
                        cell[static_cast<size_t>(y) * g.width + x];
        }
    }
    return MakeTexture(d, 512, 256, [&](int x, int y) {
        return (uint32_t{coverage[static_cast<size_t>(y) * 512 + x]} << 24) | 0xFFFFFFu;
    });
}

// Stand-ins for the menu pictures the test draws.
std::unique_ptr<gfx::Texture> StandInPicture(gfx::Device& d, const std::string& path) {
    if (path.ends_with("panel.png"))
        return MakeTexture(d, 200, 42, [](int x, int y) {
            const bool edge = x < 3 || x > 196 || y < 3 || y > 38;
            return edge ? 0xFFE0C060u : 0xC0304080u + static_cast<uint32_t>(y);
        });
    if (path.ends_with("panel_1.png"))
        return MakeTexture(d, 200, 42, [](int x, int y) {
            const bool edge = x < 3 || x > 196 || y < 3 || y > 38;
            return edge ? 0xFFFFFFFFu : 0xE0A04020u;
        });
    if (path.ends_with("cursor.png"))
        return MakeTexture(d, 50, 50,
                           [](int x, int y) { return x + y < 40 && x < 30 ? 0xFFFFF040u : 0u; });
    if (path.ends_with("scrollbar.png"))
        return MakeTexture(d, 310, 20,
                           [](int, int y) { return y > 6 && y < 14 ? 0xFF8090A0u : 0x40FFFFFFu; });
    if (path.ends_with("scroll_pointer.png"))
        return MakeTexture(d, 20, 36, [](int, int) { return 0xFF20C040u; });
    return nullptr;
}

class FontRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(device, nullptr) << error;
        clock.SetHour(12);  // the day set: panel.png is the normal panel
        const std::string dataFont = std::string(ZL_GAME_DIR) + "/graphics/textures/font.png";
        CFontContext c;
        c.device = [this] { return device.get(); };
        c.loadTexture = [this, dataFont](gfx::Device& d, const std::string& path,
                                         gfx::ImageInfo*) -> std::unique_ptr<gfx::Texture> {
            if (path.ends_with("font.png")) {
                if (os::FileExists(dataFont)) {
                    usedDataFont = true;
                    return gfx::CreateTextureFromFile(d, dataFont, gfx::ColorKey::OpaqueBlack);
                }
                return StandInFontAtlas(d);
            }
            return StandInPicture(d, path);
        };
        font.SetContext(c);
        font.LoadAll(false);
        ASSERT_NE(font.m_pBitmapFont, nullptr);
    }
    void TearDown() override { font.ReleaseAll(); }

    void Capture(const std::string& name) {
        testsupport::CaptureBackBuffer(*device, frame, "font_" + name);
    }

    // The brightest red, green and blue found in a rectangle of the frame.
    struct Peak {
        int r = 0, g = 0, b = 0;
    };
    Peak PeakIn(int x0, int y0, int x1, int y1) const {
        Peak p;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = frame[static_cast<size_t>(y) * kWidth + x];
                p.r = std::max(p.r, static_cast<int>((c >> 16) & 0xFF));
                p.g = std::max(p.g, static_cast<int>((c >> 8) & 0xFF));
                p.b = std::max(p.b, static_cast<int>(c & 0xFF));
            }
        return p;
    }

    std::unique_ptr<gfx::GlDevice> device;
    CFont font;
    std::vector<uint32_t> frame;
    bool usedDataFont = false;
    os::VirtualClock clock;
    testsupport::ScopedMessageBoxSink silentBoxes;
    testsupport::ScopedClock clockInUse{clock};
};

TEST_F(FontRender, BitmapTextPanelCursorScrollbarAndTextureFont) {
    constexpr gfx::Color kBackground = 0xFF101828;
    device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBackground, 1.0f, 0);
    ASSERT_TRUE(gfx::Succeeded(device->BeginScene()));

    // English and Russian in three colours.
    font.DrawText("HELLO WORLD 0123", 20, 10, false, 1.0f, 1.0f, 0xFFFF4040);
    font.DrawText("Start game!", 20, 50, false, 1.0f, 1.0f, 0xFF40FF40);
    font.DrawText("Options: (a+b)=c?", 20, 90, false, 1.0f, 1.0f, 0xFF6080FF);
    // "Новая игра" and "Съешь ещё" in Windows-1251.
    font.DrawText("\xCD\xEE\xE2\xE0\xFF \xE8\xE3\xF0\xE0", 520, 10, false, 1.0f, 1.0f, 0xFFFF4040);
    font.DrawText("\xD1\xFA\xE5\xF8\xFC \xE5\xF9\xB8", 520, 50, false, 1.0f, 1.0f, 0xFF40FF40);
    font.DrawText("\xDD\xEA\xF1\xF2\xF0\xE0 \xC6\xC7\xDE", 520, 90, false, 1.0f, 1.0f, 0xFF6080FF);

    // A fading text: the alpha animator at four values.
    const float alphas[] = {255.0f, 200.0f, 150.0f, 60.0f};
    for (int i = 0; i < 4; ++i) {
        font.m_Alpha = alphas[i];
        font.DrawTextFx(true, false, "FADE", 20.0f + i * 120.0f, 150, false, 1.0f, 1.0f,
                        0xFFFFFFFF);
    }
    // Centred, scaled and the wavy title.
    font.DrawText("CENTRED x1.5", 512, 200, true, 1.5f, 1.5f, 0xFFFFFF00);
    font.DrawTitleText("ZEPHYRLODE", 512, 260, true, 1.0f, 1.0f, 0xFFFFFFFF);

    // A panel with its label, the highlighted one, the cursor and a scrollbar.
    font.DrawPanel(false, 100, 340, 1.0f, 1.0f, 0xFFFFFFFF);
    font.DrawText("PLAY", 200, 343, true, 0.9f, 0.9f, 0xFFFFFFFF);
    font.DrawPanel(true, 100, 400, 1.0f, 1.0f, 0xFFFFFFFF);
    font.m_CursorPulse = 1.1f;
    font.DrawCursor(250, 410, 1.0f, 1.0f, 0xFFFFFFFF);
    font.DrawScrollbar(400, 360, 520, 0, 0xFFFFFFFF, 1.0f, 1.0f);

    // A paragraph of the texture font.
    CTextureFont textFont("Times New Roman", 14);
    ASSERT_TRUE(gfx::Succeeded(textFont.BuildGlyphAtlas(device.get())));
    ASSERT_TRUE(gfx::Succeeded(textFont.CreateDrawResources()));
    textFont.DrawText(20, 480, 0xFFFFFFFF,
                      "F1 - help, F2 - save the level, F3 - load the level\n"
                      "Arrows move the cursor; Insert adds a block, Delete removes it.\n"
                      "\xD0\xE5\xE4\xE0\xEA\xF2\xEE\xF0 \xF3\xF0\xEE\xE2\xED\xE5\xE9: "
                      "\xF1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xE8 \xE2\xFB\xE9\xF2\xE8.");
    textFont.DrawText(0, 600, 0xFFFFC040, "Centred in the viewport", D3DFONT_CENTERED_X);
    textFont.ReleaseDrawResources();

    device->EndScene();
    Capture(usedDataFont ? "bitmap_text_data_font" : "bitmap_text");

    // Each colour shows as that colour where its text stands.
    const Peak red = PeakIn(20, 10, 300, 46);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 100);
    const Peak green = PeakIn(520, 50, 800, 86);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 100);
    const Peak blue = PeakIn(20, 90, 300, 126);
    EXPECT_GT(blue.b, 200);
    // The fading text gets darker from left to right.
    int previous = 256;
    for (int i = 0; i < 4; ++i) {
        const int peak = PeakIn(20 + i * 120, 150, 20 + i * 120 + 110, 186).g;
        EXPECT_LT(peak, previous) << "step " << i;
        previous = peak;
    }
    EXPECT_GT(PeakIn(20, 150, 130, 186).g, 230);
    // The panel's frame, the cursor, the knob and the texture font's paragraph.
    EXPECT_GT(PeakIn(100, 340, 104, 380).r, 200);
    const Peak cursor = PeakIn(250, 410, 270, 430);
    EXPECT_GT(cursor.r, 200);
    EXPECT_LT(cursor.b, 120);
    const Peak knob = PeakIn(520, 352, 540, 388);
    EXPECT_GT(knob.g, 180);
    EXPECT_GT(PeakIn(20, 480, 400, 540).r, 200);
    // Nothing drawn between the texts keeps the background.
    const Peak empty = PeakIn(900, 700, 1000, 760);
    EXPECT_EQ(empty.r, 0x10);
    EXPECT_EQ(empty.b, 0x28);
}

}  // namespace
