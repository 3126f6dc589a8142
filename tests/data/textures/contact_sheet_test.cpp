// Writes test-output/texture-contact-sheet.png: every generated picture as a labelled
// thumbnail on a checkerboard (so transparency shows), for people to look at the style.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/textures/texture_table.h"
#include "datagen/image/codec.h"
#include "datagen/image/image.h"
#include "datagen/image/text.h"

namespace {

using datagen::image::Color;
using datagen::image::Image;

constexpr int kThumbW = 240;
constexpr int kThumbH = 180;
constexpr int kLabelH = 18;
constexpr int kColumns = 9;
constexpr int kGap = 6;

// Maps each byte from 0..255 to 0..1, so 255 becomes exactly 1; pixel i starts at byte 4 * i.
Image ToImage(const datagen::image::Pixels8& p) {
    Image img(p.width, p.height);
    for (size_t i = 0; i < img.Pixels().size(); ++i) {
        img.Pixels()[i] = {p.rgba[4 * i] / 255.0f, p.rgba[4 * i + 1] / 255.0f,
                           p.rgba[4 * i + 2] / 255.0f, p.rgba[4 * i + 3] / 255.0f};
    }
    return img;
}

// Fails only when the font is missing or the sheet cannot be written. A picture that cannot be
// read keeps its labelled cell with the bare checkerboard, so the gap is visible on the sheet.
TEST(TextureContactSheet, WritesEveryPictureIntoOneSheet) {
    const auto files = zl_test::AllTextureFiles();
    // Rounds up so that a partly filled last row still gets its space: 10 files give (10 + 8) / 9
    // = 2 rows.
    const int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
    const int cell_w = kThumbW + kGap;
    const int cell_h = kThumbH + kLabelH + kGap;
    // Each cell carries the gap on its right and lower side; the extra kGap adds the left and
    // upper border.
    Image sheet(kColumns * cell_w + kGap, rows * cell_h + kGap, {0.16f, 0.16f, 0.18f, 1});
    std::string error;
    auto font = datagen::image::Font::Find("DejaVu Sans", &error);
    ASSERT_TRUE(font) << error;
    for (size_t i = 0; i < files.size(); ++i) {
        // Fills row by row: file 10 lands in column 1 of row 1, at cx = 6 + 246 = 252 and cy = 6 +
        // 204 = 210.
        const int cx = kGap + static_cast<int>(i % kColumns) * cell_w;
        const int cy = kGap + static_cast<int>(i / kColumns) * cell_h;
        for (int y = 0; y < kThumbH; ++y) {
            for (int x = 0; x < kThumbW; ++x) {
                // Integer division makes squares of 10 pixels, and the parity of the sum flips
                // between neighbours.
                const bool dark = ((x / 10) + (y / 10)) % 2 == 0;
                sheet.At(cx + x, cy + y) =
                    dark ? Color{0.3f, 0.3f, 0.32f, 1} : Color{0.42f, 0.42f, 0.45f, 1};
            }
        }
        auto p = datagen::image::ReadImageFile(std::filesystem::path(ZL_GAME_DIR) / files[i].path,
                                               &error);
        if (p) {
            const Image img = ToImage(*p);
            // The smaller ratio fits both sides without distortion. For 512 x 256 it is 240 / 512
            // = 0.46875, giving 240 x 120, centred 30 pixels down. Small pictures are enlarged.
            const float k = std::min(static_cast<float>(kThumbW) / img.Width(),
                                     static_cast<float>(kThumbH) / img.Height());
            // Keeps very thin pictures at one pixel, where the cast would give 0.
            const int w = std::max(1, static_cast<int>(img.Width() * k));
            const int h = std::max(1, static_cast<int>(img.Height() * k));
            const Image thumb = datagen::image::Resize(img, w, h);
            datagen::image::Composite(sheet, thumb, cx + (kThumbW - w) / 2, cy + (kThumbH - h) / 2);
        }
        // Cuts the common folder by length alone, so the paths are expected to start with it.
        std::string label = files[i].path.substr(std::string("graphics/textures/").size());
        const auto text = font->RenderText(datagen::image::Utf8ToUtf32(label), 12.0f);
        // Subtracting the baseline puts all labels of a row on one line, 14 pixels below the
        // thumbnails, whatever the height of their letters.
        datagen::image::Composite(sheet, text.mask, cx, cy + kThumbH + 2 + 12 - text.baseline,
                                  {0.9f, 0.9f, 0.9f, 1});
    }
    const std::filesystem::path out =
        std::filesystem::path(ZL_TEST_OUTPUT_DIR) / "texture-contact-sheet.png";
    ASSERT_TRUE(datagen::image::WritePng(out, sheet, false, &error)) << error;
}

}  // namespace
