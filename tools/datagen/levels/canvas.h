#pragma once
// A small RGB drawing surface for the level previews: antialiased rectangles and discs blended
// over an opaque picture, written and read back through the picture library's JPEG codec.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datagen::levels {

struct Rgb {
    float r = 0, g = 0, b = 0;  // 0..1
};

Rgb RgbFromArgb(unsigned argb);
Rgb Mix(const Rgb& a, const Rgb& b, float t);
Rgb Shade(const Rgb& c, float k);  // k > 0 towards white, k < 0 towards black

class Canvas {
public:
    Canvas(int width, int height, Rgb fill);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const Rgb& At(int x, int y) const { return m_Pixels[Index(x, y)]; }

    // Blends c with opacity alpha times the pixel's coverage by the rectangle [x0, x1) x [y0, y1).
    void FillRect(float x0, float y0, float x1, float y1, const Rgb& c, float alpha = 1.0f);
    void FillDisc(float cx, float cy, float radius, const Rgb& c, float alpha = 1.0f);
    // Adds a soft radial glow (rgb x strength falling off to the radius).
    void AddGlow(float cx, float cy, float radius, const Rgb& c, float strength);
    // Vertical gradient over the rectangle of whole pixels.
    void FillGradient(int x0, int y0, int x1, int y1, const Rgb& top, const Rgb& bottom);
    // Copies src with its top-left corner at (x, y), clipped to this canvas.
    void Paste(const Canvas& src, int x, int y);

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
               static_cast<std::size_t>(x);
    }
    void Blend(int x, int y, const Rgb& c, float alpha);

    int m_Width;
    int m_Height;
    std::vector<Rgb> m_Pixels;
};

// Writes the canvas as a baseline JPEG at a fixed quality; the codec raises the black level until
// no pixel decodes pure black (the colour key would punch it out of the menu). False with a
// message in *error on failure.
bool WriteCanvasJpeg(const std::filesystem::path& path, const Canvas& canvas, std::string* error);

// Reads a JPEG back as a canvas (for checks); *pureBlack gets the count of pure black pixels.
std::optional<Canvas> ReadCanvasJpeg(const std::filesystem::path& path, int* pureBlack = nullptr);

}  // namespace datagen::levels
