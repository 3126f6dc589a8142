#pragma once
// Text for the generated pictures: glyphs rendered with FreeType from a font that fontconfig
// finds by family and style ("DejaVu Sans:bold"). Masks are white images whose alpha is the
// glyph coverage, to be tinted, shaded and composited by the caller.

#include <memory>
#include <string>
#include <string_view>

#include "datagen/image/image.h"

namespace datagen::image {

std::u32string Utf8ToUtf32(std::string_view text);

struct GlyphMask {
    Image mask;          // white, alpha = coverage; empty for blank glyphs
    int left = 0;        // pen position to the mask's left edge
    int top = 0;         // baseline to the mask's top edge (positive upwards)
    float advance = 0;   // pen advance in pixels
    bool found = false;  // the font has this character
};

struct TextMask {
    Image mask;        // white, alpha = coverage, with `padding` pixels free on each side
    int baseline = 0;  // row of the baseline in the mask
    float width = 0;   // sum of the advances
};

class Font {
public:
    // Finds a font with fontconfig; null (with a message in error) when none matches or it
    // cannot be opened.
    static std::unique_ptr<Font> Find(const std::string& pattern, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& File() const { return m_File; }
    // One glyph at a pixel size (em height), squeezed horizontally by x_scale.
    GlyphMask RenderGlyph(char32_t code, float pixel_size, float x_scale = 1.0f) const;
    // A line of text; tracking adds pixels between letters.
    TextMask RenderText(std::u32string_view text, float pixel_size, float tracking = 0.0f,
                        int padding = 0, float x_scale = 1.0f) const;
    float MeasureText(std::u32string_view text, float pixel_size, float tracking = 0.0f,
                      float x_scale = 1.0f) const;
    // Ascender of the font at the pixel size, the height of capitals above the baseline.
    float CapHeight(float pixel_size) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string file);
    std::unique_ptr<Impl> m_Impl;
    std::string m_File;
};

}  // namespace datagen::image
