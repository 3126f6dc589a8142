/*
 * Implements a float RGBA image and the drawing, scaling and blurring done on it. Colours are
 * stored unmultiplied by alpha, so operations that mix pixels of different alpha, such as Blend,
 * Blur and the shrinking path of Resize, weight by alpha and divide it out again. Blend and Add
 * skip positions outside the image, and the composite functions rely on that for sources that hang
 * over an edge.
 */
#include "datagen/image/image.h"

#include <algorithm>
#include <cmath>

namespace datagen::image {

// Takes 0xRRGGBB: 0xFF8000 gives red 1, green 128/255 or about 0.502, and blue 0.
Color Rgb(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

// t is not clamped, so values outside 0 to 1 extrapolate beyond the two colours.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Alpha stays as it is, and the colour is not clamped: a k above 1 can push it past 1.
Color Scale(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color WithAlpha(const Color& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The edges must differ, as their distance is the divisor; reversed edges give a falling curve.
// With edges 0 and 4, x = 1 gives t = 0.25 and a result of about 0.156.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Image::Image(int width, int height, Color fill)
    : m_Width(width),
      m_Height(height),
      m_Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

// The remainder keeps the sign of x, hence the correction: at width 8, x = -3 stays -3 and becomes
// 5. The image must not be empty, since its size is the divisor.
const Color& Image::AtWrapped(int x, int y) const {
    x %= m_Width;
    y %= m_Height;
    if (x < 0) x += m_Width;
    if (y < 0) y += m_Height;
    return At(x, y);
}

Color Image::Sample(float x, float y) const {
    // Pixel centres lie at half coordinates, so x = 0.5 hits column 0 exactly and x = 1.25 mixes a
    // quarter of column 0 with three quarters of column 1. The clamp repeats the border pixels
    // outwards.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(m_Width - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(m_Height - 1));
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, m_Width - 1);
    const int y1 = std::min(y0 + 1, m_Height - 1);
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    return Lerp(Lerp(At(x0, y0), At(x1, y0), fx), Lerp(At(x0, y1), At(x1, y1), fx), fy);
}

void Image::Fill(const Color& c) {
    std::fill(m_Pixels.begin(), m_Pixels.end(), c);
}

// Puts c over the pixel, where da is the share of the old pixel that still shows. Half-transparent
// white over opaque black gives sa = 0.5, da = 0.5 and an opaque 0.5 grey. Over an empty pixel da
// is 0, so its stored colour has no influence.
void Image::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0.0f) return;
    Color& d = At(x, y);
    const float da = d.a * (1.0f - sa);
    const float oa = sa + da;
    if (oa <= 0.0f) {
        d = {0, 0, 0, 0};
        return;
    }
    d.r = (c.r * sa + d.r * da) / oa;
    d.g = (c.g * sa + d.g * da) / oa;
    d.b = (c.b * sa + d.b * da) / oa;
    d.a = oa;
}

void Image::Add(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    const float k = c.a * coverage;
    if (k <= 0.0f) return;
    Color& d = At(x, y);
    if (d.a <= 0.0f) {
        // Adding light to nothing: the glow becomes the pixel's own colour and alpha.
        d = {c.r, c.g, c.b, Clamp01(k)};
        return;
    }
    // Colour saturates at 1, while alpha closes part of its gap to 1: alpha 0.5 with k = 0.5
    // becomes 0.75.
    d.r = Clamp01(d.r + c.r * k);
    d.g = Clamp01(d.g + c.g * k);
    d.b = Clamp01(d.b + c.b * k);
    d.a = Clamp01(d.a + k * (1.0f - d.a));
}

// The tint multiplies channel by channel, alpha included, so its alpha fades the whole source. x
// and y may be negative.
void Composite(Image& dst, const Image& src, int x, int y, Color tint) {
    for (int sy = 0; sy < src.Height(); ++sy) {
        for (int sx = 0; sx < src.Width(); ++sx) {
            const Color& s = src.At(sx, sy);
            dst.Blend(x + sx, y + sy, {s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a});
        }
    }
}

void CompositeAdd(Image& dst, const Image& src, int x, int y, Color tint) {
    for (int sy = 0; sy < src.Height(); ++sy) {
        for (int sx = 0; sx < src.Width(); ++sx) {
            const Color& s = src.At(sx, sy);
            dst.Add(x + sx, y + sy, {s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a});
        }
    }
}

Image Crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int sx = x + i;
            const int sy = y + j;
            // The rectangle may reach outside the source; those pixels keep the fill that out was
            // created with.
            if (sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height()) {
                out.At(i, j) = src.At(sx, sy);
            }
        }
    }
    return out;
}

Image Resize(const Image& src, int width, int height) {
    Image out(width, height);
    const float kx = static_cast<float>(src.Width()) / static_cast<float>(width);
    const float ky = static_cast<float>(src.Height()) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // kx and ky are source pixels per output pixel. Interpolation is used if neither axis
            // shrinks; otherwise both axes take the box filter.
            if (kx <= 1.0f && ky <= 1.0f) {
                out.At(x, y) = src.Sample((static_cast<float>(x) + 0.5f) * kx,
                                          (static_cast<float>(y) + 0.5f) * ky);
                continue;
            }
            // Box filter over the source pixels this pixel covers, weighted by alpha.
            const int x0 = static_cast<int>(static_cast<float>(x) * kx);
            const int y0 = static_cast<int>(static_cast<float>(y) * ky);
            // At least one source pixel is covered even along an axis that grows. Shrinking 10
            // columns to 4 gives kx = 2.5, so output column 1 covers source columns 2 to 4.
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(x + 1) * kx));
            const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<float>(y + 1) * ky));
            Color sum{0, 0, 0, 0};
            int n = 0;
            for (int sy = y0; sy < std::min(y1, src.Height()); ++sy) {
                for (int sx = x0; sx < std::min(x1, src.Width()); ++sx) {
                    const Color& s = src.At(sx, sy);
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                    ++n;
                }
            }
            // Colour is divided by the alpha sum but alpha by the pixel count: one opaque red and
            // one clear pixel give pure red at alpha 0.5. A fully clear area keeps the initial
            // fill.
            if (n > 0 && sum.a > 0.0f) {
                out.At(x, y) = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a,
                                sum.a / static_cast<float>(n)};
            }
        }
    }
    return out;
}

namespace {

// One box blur pass along a line of premultiplied values.
void BoxLine(const std::vector<Color>& in, std::vector<Color>& out, int radius, bool wrap) {
    // Keeps a running sum, so the cost per pixel does not grow with the radius. out must already
    // have the size of in and be a separate vector, because in is still read after out is written.
    const int n = static_cast<int>(in.size());
    auto fetch = [&](int i) -> const Color& {
        // The second remainder makes negative indices valid, even when the radius exceeds the line
        // length.
        if (wrap) return in[static_cast<size_t>(((i % n) + n) % n)];
        return in[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    Color sum{0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i) {
        const Color& c = fetch(i);
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        sum.a += c.a;
    }
    const float k = 1.0f / static_cast<float>(2 * radius + 1);
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)] = {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
        // Slides the window by one: with radius 1, the sum over -1 to 1 for pixel 0 becomes 0 to 2
        // for pixel 1.
        const Color& add = fetch(i + radius + 1);
        const Color& sub = fetch(i - radius);
        sum.r += add.r - sub.r;
        sum.g += add.g - sub.g;
        sum.b += add.b - sub.b;
        sum.a += add.a - sub.a;
    }
}

}  // namespace

Image Blur(const Image& src, float radius, bool wrap) {
    Image img = src;
    // Premultiply so transparent pixels do not darken their neighbours.
    for (Color& c : img.Pixels()) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    // Three box passes come close to a Gaussian blur. A radius of 5 gives r = 3, a 7-pixel box;
    // the minimum of 1 means that even radius 0 blurs.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    std::vector<Color> line;
    std::vector<Color> out;
    for (int pass = 0; pass < 3; ++pass) {
        line.resize(static_cast<size_t>(img.Width()));
        out.resize(line.size());
        for (int y = 0; y < img.Height(); ++y) {
            for (int x = 0; x < img.Width(); ++x)
                line[static_cast<size_t>(x)] = img.At(x, y);
            BoxLine(line, out, r, wrap);
            for (int x = 0; x < img.Width(); ++x)
                img.At(x, y) = out[static_cast<size_t>(x)];
        }
        line.resize(static_cast<size_t>(img.Height()));
        out.resize(line.size());
        for (int x = 0; x < img.Width(); ++x) {
            for (int y = 0; y < img.Height(); ++y)
                line[static_cast<size_t>(y)] = img.At(x, y);
            BoxLine(line, out, r, wrap);
            for (int y = 0; y < img.Height(); ++y)
                img.At(x, y) = out[static_cast<size_t>(y)];
        }
    }
    for (Color& c : img.Pixels()) {
        // Undoes the premultiplication. The threshold avoids dividing by a nearly zero alpha,
        // which the running sums can leave behind through rounding.
        if (c.a > 1e-6f) {
            c.r /= c.a;
            c.g /= c.a;
            c.b /= c.a;
        } else {
            c = {0, 0, 0, 0};
        }
    }
    return img;
}

// Mixes by alpha and makes the result opaque: white at alpha 0.25 on black gives 0.25 grey.
void Flatten(Image& img, const Color& background) {
    for (Color& c : img.Pixels()) {
        c = {background.r + (c.r - background.r) * c.a, background.g + (c.g - background.g) * c.a,
             background.b + (c.b - background.b) * c.a, 1.0f};
    }
}

void LiftBlack(Image& img, float level) {
    for (Color& c : img.Pixels()) {
        // Invisible pixels keep their colour. For the rest, level 0.1 maps 0 to 0.1, 0.5 to 0.55
        // and 1 to 1, with alpha unchanged.
        if (c.a <= 0.0f) continue;
        c.r = level + Clamp01(c.r) * (1.0f - level);
        c.g = level + Clamp01(c.g) * (1.0f - level);
        c.b = level + Clamp01(c.b) * (1.0f - level);
    }
}

}  // namespace datagen::image
