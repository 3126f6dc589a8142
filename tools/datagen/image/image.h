#pragma once
// RGBA images for the data generator: straight (not premultiplied) alpha, float channels in
// 0..1, so drawing can blend and shade freely and only the writer quantises to 8 bits.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen::image {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with the given alpha.
Color Rgb(uint32_t rgb, float alpha = 1.0f);
Color Lerp(const Color& a, const Color& b, float t);
Color Scale(const Color& c, float k);  // rgb times k, alpha kept
Color WithAlpha(const Color& c, float alpha);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float x);

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Empty() const { return m_Pixels.empty(); }

    Color& At(int x, int y) { return m_Pixels[Index(x, y)]; }
    const Color& At(int x, int y) const { return m_Pixels[Index(x, y)]; }
    // Coordinates wrap round both edges: for tiling textures.
    const Color& AtWrapped(int x, int y) const;
    // Bilinear sample at pixel-centre coordinates, clamped at the edges.
    Color Sample(float x, float y) const;

    void Fill(const Color& c);
    // Source-over blending of c onto pixel (x, y), with c's alpha times coverage; ignores
    // coordinates outside the image.
    void Blend(int x, int y, const Color& c, float coverage = 1.0f);
    // Adds c.rgb × c.a × coverage (a glow on an opaque picture); alpha grows the same way.
    void Add(int x, int y, const Color& c, float coverage = 1.0f);

    std::vector<Color>& Pixels() { return m_Pixels; }
    const std::vector<Color>& Pixels() const { return m_Pixels; }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x);
    }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<Color> m_Pixels;
};

// Draws src onto dst with its top-left corner at (x, y), tinted by tint (multiplied).
void Composite(Image& dst, const Image& src, int x, int y, Color tint = {1, 1, 1, 1});
// Same, but adds the source (rgb × alpha) instead of blending over.
void CompositeAdd(Image& dst, const Image& src, int x, int y, Color tint = {1, 1, 1, 1});
// Copy of the rectangle (x, y, w, h) of src; parts outside src are transparent.
Image Crop(const Image& src, int x, int y, int w, int h);
// Box-filter reduction or bilinear enlargement to the given size.
Image Resize(const Image& src, int width, int height);
// Three box blurs in a row (close to a Gaussian of the given radius), on all four channels
// weighted by alpha; wrap selects tiling edges instead of clamped ones.
Image Blur(const Image& src, float radius, bool wrap = false);
// Every pixel's alpha set to 1 over an opaque background colour (flattens translucency).
void Flatten(Image& img, const Color& background);
// For opaque pictures that the colour key must not punch: maps every colour channel from
// [0, 1] onto [level, 1], so no pixel is pure black. Pixels with alpha 0 are left alone.
void LiftBlack(Image& img, float level);

}  // namespace datagen::image
