#pragma once
// The glyph table of the bitmap font "graphics\textures\font.png": for each character its cell
// in the picture. The code is the character's Windows-1251 byte taken as a signed value; the
// width is both the cell's width and the advance; every cell is 36 pixels high. Capitals and
// small letters share one cell. The 9 trailing entries are empty (code 0 never matches).

#include <array>
#include <cstdint>

struct CFontGlyph {
    int32_t code;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

inline constexpr int kFontGlyphEntries = 169;
inline constexpr int kFontGlyphsFilled = 160;
inline constexpr int kFontGlyphHeight = 36;

extern const std::array<CFontGlyph, kFontGlyphEntries> g_FontGlyphs;

// The first entry whose code is the byte's signed value; null for a byte without a glyph.
const CFontGlyph* FindFontGlyph(unsigned char byte);
