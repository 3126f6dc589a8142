/*
 * Holds the shared colour themes, the lettering fonts and the routines that draw plates and text
 * in that style. Both drawing routines work from back to front on the caller's image: a blurred
 * glow first, then the solid parts that cover its middle. Text also gets an outline between the
 * two, made by growing the letter mask. Fonts are opened on first use and kept per thread, so
 * painting threads can draw at the same time without sharing a face.
 */
#include "textures/style.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datagen/image/noise.h"

namespace datagen::textures {

using image::Clamp01;
using image::Rgb;

// The values follow the field order of Theme, whose members share one type, so reordering the
// fields would swap colours without a compile error.
Theme BlueTheme() {
    return {Rgb(0x2a5cb8), Rgb(0x0f2a66), Rgb(0x7fe8ff), Rgb(0x39c8ff, 0.55f), Rgb(0xffc04d)};
}

// The accent repeats the edge colour of BlueTheme, so a change to one should be matched in the
// other.
Theme AmberTheme() {
    return {Rgb(0xc07a1e), Rgb(0x6a3208), Rgb(0xffe09a), Rgb(0xffa030, 0.55f), Rgb(0x7fe8ff)};
}

// The day look is BlueTheme itself, so editing that theme also changes every day picture.
Theme SetTheme(DaySet set) {
    if (set == DaySet::kDay) return BlueTheme();
    return {Rgb(0x3b2a86), Rgb(0x160f40), Rgb(0xc9a6ff), Rgb(0x9a6cff, 0.55f), Rgb(0xffb547)};
}

const char* SetFolder(DaySet set) {
    return set == DaySet::kDay ? "day" : "night";
}

namespace {

// FreeType faces are not shared between threads: every painting thread opens its own.
const image::Font& LoadFont(const char* pattern, std::unique_ptr<image::Font>& slot) {
    // The slot belongs to the calling thread, so the search runs once per font and thread and
    // needs no lock.
    if (!slot) {
        std::string error;
        slot = image::Font::Find(pattern, &error);
        if (!slot) {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            // A missing font ends the program, which is why callers get a reference and need no
            // null check.
            std::abort();
        }
    }
    return *slot;
}

// Alpha of mask grown by radius pixels (a disc-shaped maximum filter).
Image Dilate(const Image& mask, float radius) {
    // White with zero alpha: only alpha is filled in, and the caller supplies the colour when
    // compositing.
    Image out(mask.Width(), mask.Height(), {1, 1, 1, 0});
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                    // The half pixel softens the rim. With radius 2, a neighbour counts fully up
                    // to distance 1.5, by half at 2 and not at all from 2.5.
                    if (d > radius + 0.5f) continue;
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // Pixels outside the mask count as empty. The result keeps the mask's size, so
                    // the mask needs a margin for the growth.
                    if (sx < 0 || sy < 0 || sx >= mask.Width() || sy >= mask.Height()) continue;
                    const float w = Clamp01(radius + 0.5f - d);
                    best = std::max(best, mask.At(sx, sy).a * w);
                }
            }
            out.At(x, y).a = best;
        }
    }
    return out;
}

}  // namespace

const image::Font& DisplayFont() {
    // The reference handed out is valid only while this thread lives.
    thread_local std::unique_ptr<image::Font> font;
    return LoadFont("DejaVu Sans:bold", font);
}

const image::Font& PlainFont() {
    thread_local std::unique_ptr<image::Font> font;
    return LoadFont("DejaVu Sans:condensed:bold", font);
}

void DrawPlate(Image& img, image::Rect box, const Theme& theme, const PlateStyle& style) {
    const float cx = static_cast<float>(box.x) + static_cast<float>(box.w) * 0.5f;
    const float cy = static_cast<float>(box.y) + static_cast<float>(box.h) * 0.5f;
    const float hw = static_cast<float>(box.w) * 0.5f;
    const float hh = static_cast<float>(box.h) * 0.5f;
    auto sdf = [&](float x, float y) {
        return image::SdRoundedBox(x, y, cx, cy, hw, hh, style.radius);
    };
    if (style.glow_radius > 0) {
        // The glow layer covers the whole picture so that the blur can spread beyond the box.
        Image glow(img.Width(), img.Height());
        image::FillShape(glow, {0, 0, img.Width(), img.Height()}, sdf, theme.glow);
        const Image blurred = image::Blur(glow, style.glow_radius);
        image::Composite(img, blurred, 0, 0);
    }
    const float top = static_cast<float>(box.y);
    const float height = static_cast<float>(box.h);
    // The fill area is one pixel larger on each side so that the soft outline is not cut off; t is
    // clamped for those extra rows.
    image::FillShape(
        img, {box.x - 1, box.y - 1, box.w + 2, box.h + 2}, sdf, [&](float x, float y, float d) {
            const float t = Clamp01((y - top) / height);
            Color c = image::Lerp(theme.plate_top, theme.plate_bottom, t);
            // Glassy highlight: a soft band over the upper half.
            const float gloss = style.gloss * (1.0f - image::SmoothStep(0.0f, 0.5f, t)) *
                                image::SmoothStep(-0.5f * height, -2.0f, d);
            // The highlight is strongest near the upper outline and fades towards the middle; at
            // the default gloss it mixes in at most 0.175 of white.
            c = image::Lerp(c, Color{1, 1, 1, 1}, gloss * 0.5f);
            const float light = image::BevelLight(sdf, x, y, style.bevel);
            c = image::ApplyLight(c, light, 0.55f);
            // Thin bright edge line just inside the outline.
            const float edge = Clamp01(1.0f - std::fabs(d + style.edge_width) / style.edge_width);
            // The line peaks edge_width inside the outline and fades out over the same distance
            // both ways: at 1.5 it spans depths 0 to 3. The width must be above 0.
            c = image::Lerp(c, theme.edge, edge * 0.85f);
            c.a = 1;
            return c;
        });
}

float DrawLettering(Image& img, const image::Font& font, const std::string& utf8, float cx,
                    float baseline, const LetteringStyle& style) {
    // The margin leaves room for outline and glow around the letters; the default style gives 12 +
    // 2 + 4 = 18 pixels.
    const int pad = static_cast<int>(style.glow_radius * 2 + style.outline_width + 4);
    const image::TextMask text =
        font.RenderText(image::Utf8ToUtf32(utf8), style.size, style.tracking, pad, style.x_scale);
    // The measured width leaves out the margin, so it is subtracted here: centre 200, width 100
    // and pad 18 give x0 = 132. The baseline is already a row of the padded mask.
    const int x0 = static_cast<int>(std::lround(cx - text.width * 0.5f)) - pad;
    const int y0 = static_cast<int>(std::lround(baseline)) - text.baseline;
    const int h = text.mask.Height();
    // Vertical extent of the ink, for the fill gradient.
    int ink_top = h;
    int ink_bottom = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < text.mask.Width(); ++x) {
            if (text.mask.At(x, y).a > 0.1f) {
                ink_top = std::min(ink_top, y);
                ink_bottom = std::max(ink_bottom, y);
            }
        }
    }
    // At least 1, so that blank text or ink one row high does not divide by zero below.
    const float span = std::max(1.0f, static_cast<float>(ink_bottom - ink_top));
    if (style.glow_radius > 0) {
        Image glow = image::ShadowOf(text.mask, style.glow_radius, style.glow);
        image::Composite(img, glow, x0, y0);
    }
    if (style.outline_width > 0) {
        Image outline = Dilate(text.mask, style.outline_width);
        // The grown mask also lies under the letters; the fill drawn last leaves just its rim
        // showing.
        image::Composite(img, outline, x0, y0, style.outline);
    }
    Image fill(text.mask.Width(), h);
    for (int y = 0; y < h; ++y) {
        // The gradient spans the inked rows, not the padded mask: with ink from row 20 to 60, row
        // 40 gets the even mix.
        const float t = Clamp01((static_cast<float>(y - ink_top)) / span);
        const Color c = image::Lerp(style.top, style.bottom, t);
        for (int x = 0; x < text.mask.Width(); ++x)
            fill.At(x, y) = image::WithAlpha(c, text.mask.At(x, y).a);
    }
    image::Composite(img, fill, x0, y0);
    // This is the text's own width, without margin, outline or glow.
    return text.width;
}

// Samples at pixel centres, with the lattice repeating after `cells`. With size 256 and 8 cells, x
// = 256 is exactly 8 cells past x = 0 and gives the same value, so copies join without a seam.
float TileNoise(int x, int y, int size, int cells, int octaves, uint32_t seed) {
    const float k = static_cast<float>(cells) / static_cast<float>(size);
    return image::Fbm((static_cast<float>(x) + 0.5f) * k, (static_cast<float>(y) + 0.5f) * k,
                      octaves, cells, seed);
}

}  // namespace datagen::textures
