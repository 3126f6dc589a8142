// graphics/textures/font.png: the bitmap font. Every glyph is rendered with FreeType as a
// capital (the game shows no case difference), white with alpha = coverage, centred in its
// cell on a common baseline and squeezed when the cell is narrower than the letter.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "datagen.h"
#include "datagen/font/glyph_table.h"
#include "datagen/image/codec.h"
#include "datagen/image/text.h"

namespace datagen {

namespace {

using image::Color;
using image::Image;

constexpr float kPixelSize = 25.0f;  // em size: capitals about 18 pixels high
constexpr int kBaseline = 27;        // baseline row inside a cell
constexpr int kMargin = 1;           // free pixels at the left and right of each cell

// Draws one glyph into its cell; ink that would spill over the cell's edges is cut off, so
// neighbouring cells never bleed into each other.
void DrawGlyph(Image& sheet, const image::Font& font, const FontCell& cell) {
    if (cell.drawn == U' ') return;
    image::GlyphMask g = font.RenderGlyph(cell.drawn, kPixelSize);
    const int room = cell.width - 2 * kMargin;
    if (g.mask.Width() > room) {
        const float squeeze = static_cast<float>(room) / static_cast<float>(g.mask.Width() + 1);
        g = font.RenderGlyph(cell.drawn, kPixelSize, squeeze);
    }
    const int gx = cell.x + (cell.width - g.mask.Width()) / 2;
    const int gy = cell.y + kBaseline - g.top;
    for (int y = 0; y < g.mask.Height(); ++y) {
        for (int x = 0; x < g.mask.Width(); ++x) {
            const int tx = gx + x;
            const int ty = gy + y;
            if (tx < cell.x || tx >= cell.x + cell.width || ty < cell.y ||
                ty >= cell.y + kFontCellHeight) {
                continue;
            }
            Color& px = sheet.At(tx, ty);
            px = {1, 1, 1, std::max(px.a, g.mask.At(x, y).a)};
        }
    }
}

}  // namespace

bool WriteFont(const Context& ctx) {
    std::string error;
    auto font = image::Font::Find("DejaVu Sans:condensed:bold", &error);
    if (!font) {
        std::fprintf(stderr, "datagen: font: %s\n", error.c_str());
        return false;
    }
    Image sheet(kFontWidth, kFontHeight, {1, 1, 1, 0});
    for (const FontCell& cell : kFontCells)
        DrawGlyph(sheet, *font, cell);
    if (!image::WritePng(ctx.out / "graphics/textures/font.png", sheet, true, &error)) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace datagen
