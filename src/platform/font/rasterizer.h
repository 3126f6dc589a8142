#pragma once
// Glyphs of an installed font, rendered for the texture font's atlas. fontconfig finds the
// family by name (a metric-compatible substitute when the named font is absent: "Times New
// Roman" becomes Liberation Serif), FreeType renders the glyphs anti-aliased. Characters are
// Windows-1251 bytes; each one has the extent GDI's text measuring gives: its advance width and
// the font's line height (ascent + descent).

#include <cstdint>
#include <memory>
#include <string>

namespace font {

struct GlyphExtent {
    int width = 0;   // advance in pixels
    int height = 0;  // line height in pixels
};

// A coverage bitmap (one byte per pixel, 0 = empty, 255 = covered) that glyphs are painted into.
struct CoverageTarget {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
};

class Rasterizer {
public:
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Opens the best match for `family` with a line cell (ascent + descent) of about
    // `pixelHeight` pixels: a text sized in points then fits the rows laid out for it, in the
    // substitute font as in the named one. Null with a reason in `error` when no font can be
    // found or opened.
    static std::unique_ptr<Rasterizer> Open(const std::string& family, int pixelHeight, bool bold,
                                            bool italic, std::string& error);

    // The extent of one character; control characters (below 0x20) are empty: no advance.
    GlyphExtent Extent(uint8_t byte) const;
    // Paints one character with the top-left corner of its line cell at (x, y), taking the
    // brighter of the glyph and what is there already; pixels outside the target are clipped.
    void Paint(uint8_t byte, int x, int y, const CoverageTarget& target) const;

    // The file and family fontconfig chose (for messages and tests).
    const std::string& FilePath() const { return m_FilePath; }
    const std::string& FamilyName() const { return m_FamilyName; }
    int Ascent() const { return m_Ascent; }
    int Descent() const { return m_Descent; }

private:
    struct Impl;
    explicit Rasterizer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
    std::string m_FilePath;
    std::string m_FamilyName;
    int m_Ascent = 0;
    int m_Descent = 0;
};

}  // namespace font
