/*
 * Draws on a grid of opaque float RGB pixels and converts it to and from JPEG files. FillRect and
 * FillDisc work out how much of each pixel they cover and pass that to Blend as opacity, while
 * AddGlow, FillGradient and Paste write pixels directly. Those direct writes have no bounds check
 * behind them, so each clips to the canvas itself. Rectangles and loop ranges are half-open: the
 * right and bottom limits are not drawn.
 */
#include "datagen/levels/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "datagen/image/codec.h"

namespace datagen::levels {

namespace {

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Overlap of the pixel span [p, p + 1) with [a, b).
float Overlap(int p, float a, float b) {
    // A span that misses the pixel gives a negative difference, which the clamp turns into 0.
    return Clamp01(std::min(b, static_cast<float>(p + 1)) - std::max(a, static_cast<float>(p)));
}

}  // namespace

// The top byte is ignored, so 0xFF8000 and 0xFFFF8000 both give red 1, green about 0.502 and blue
// 0.
Rgb RgbFromArgb(unsigned argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The sign of k picks the direction: a channel of 0.4 becomes 0.55 with k = 0.25 and 0.3 with k =
// -0.25.
Rgb Shade(const Rgb& c, float k) {
    return k >= 0 ? Mix(c, {1, 1, 1}, k) : Mix(c, {0, 0, 0}, -k);
}

Canvas::Canvas(int width, int height, Rgb fill)
    : m_Width(width),
      m_Height(height),
      m_Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Canvas::Blend(int x, int y, const Rgb& c, float alpha) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || alpha <= 0.0f) return;
    Rgb& p = m_Pixels[Index(x, y)];
    // Mix does not limit its factor, so alpha is clamped here to keep an opacity above 1 from
    // overshooting c.
    p = Mix(p, c, Clamp01(alpha));
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Rgb& c, float alpha) {
    if (x1 <= x0 || y1 <= y0) return;
    // Rounding outwards includes partly covered edge pixels, and Overlap then weights them: a
    // rectangle from x = 2.25 to 4 covers pixel 2 by 0.75 and pixel 3 fully.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(m_Width, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(m_Height, static_cast<int>(std::ceil(y1)));
    for (int y = py0; y < py1; ++y) {
        const float cy = Overlap(y, y0, y1);
        for (int x = px0; x < px1; ++x)
            Blend(x, y, c, alpha * cy * Overlap(x, x0, x1));
    }
}

void Canvas::FillDisc(float cx, float cy, float radius, const Rgb& c, float alpha) {
    // The extra pixel on each side holds the antialiased edge, which reaches half a pixel beyond
    // the radius.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius - 1)));
    const int x1 = std::min(m_Width, static_cast<int>(std::ceil(cx + radius + 1)));
    const int y1 = std::min(m_Height, static_cast<int>(std::ceil(cy + radius + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) -
                radius;
            Blend(x, y, c, alpha * Clamp01(0.5f - d));
        }
    }
}

void Canvas::AddGlow(float cx, float cy, float radius, const Rgb& c, float strength) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int x1 = std::min(m_Width, static_cast<int>(std::ceil(cx + radius)));
    const int y1 = std::min(m_Height, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) /
                radius;
            if (d >= 1.0f) continue;
            // Brightness falls with the square of the remaining distance: halfway out, a strength
            // of 1 adds a quarter of c. The sum is clamped per channel, so overlapping glows
            // saturate at 1.
            const float k = strength * (1.0f - d) * (1.0f - d);
            Rgb& p = m_Pixels[Index(x, y)];
            p = {Clamp01(p.r + c.r * k), Clamp01(p.g + c.g * k), Clamp01(p.b + c.b * k)};
        }
    }
}

void Canvas::FillGradient(int x0, int y0, int x1, int y1, const Rgb& top, const Rgb& bottom) {
    for (int y = std::max(0, y0); y < std::min(m_Height, y1); ++y) {
        // Measured from the unclipped y0, so a gradient that starts above the canvas keeps its
        // slope. With y0 = 0 and y1 = 5, row 2 gets 0.5 and row 4 is exactly bottom; a single row
        // takes the top colour.
        const float t =
            y1 - y0 > 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0.0f;
        const Rgb c = Mix(top, bottom, t);
        for (int x = std::max(0, x0); x < std::min(m_Width, x1); ++x)
            m_Pixels[Index(x, y)] = c;
    }
}

// Overwrites without blending. Source pixels that land outside are skipped, so x and y may be
// negative.
void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < m_Width && dy < m_Height)
                m_Pixels[Index(dx, dy)] = src.At(sx, sy);
        }
}

namespace {

constexpr int kQuality = 90;

image::Image ToImage(const Canvas& canvas) {
    image::Image img(canvas.Width(), canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgb& p = canvas.At(x, y);
            // A canvas has no alpha, so every pixel is written as opaque.
            img.At(x, y) = {p.r, p.g, p.b, 1.0f};
        }
    return img;
}

}  // namespace

bool WriteCanvasJpeg(const std::filesystem::path& path, const Canvas& canvas, std::string* error) {
    return image::WriteJpeg(path, ToImage(canvas), kQuality, error);
}

// Returns nullopt when the file cannot be read; the error text is dropped and pureBlack is left
// untouched.
std::optional<Canvas> ReadCanvasJpeg(const std::filesystem::path& path, int* pureBlack) {
    std::string error;
    const auto pixels = image::ReadImageFile(path, &error);
    if (!pixels) return std::nullopt;
    Canvas canvas(pixels->width, pixels->height, {});
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) {
            // Pixels are stored row by row, four bytes each; the fourth, alpha, is not carried
            // over to the canvas.
            const uint8_t* p =
                &pixels
                     ->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels->width) +
                             static_cast<std::size_t>(x)) *
                            4];
            // The rectangle is exactly one pixel, so both overlaps are 1 and no neighbour is
            // touched.
            canvas.FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                            static_cast<float>(y + 1),
                            {static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                             static_cast<float>(p[2]) / 255.0f});
        }
    // Counted on the decoded 8-bit pixels rather than on the float canvas; callers that don't need
    // the count pass null.
    if (pureBlack != nullptr) *pureBlack = image::CountOpaqueBlack(*pixels);
    return canvas;
}

}  // namespace datagen::levels
