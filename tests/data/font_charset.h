#pragma once
// The character set of the bitmap font (graphics/textures/font.png), as Windows-1251 bytes:
// every text the game draws is looked up glyph by glyph in it, and a character outside it is
// skipped without a trace. Capitals share the cells of their small letters but are characters
// of the set in their own right.

#include <cstdint>
#include <string>
#include <string_view>

namespace zl_test {

// The signs of the font, in the order of its glyph table; the copyright sign (0xA9) follows.
inline constexpr std::string_view kFontSigns = "~`!@\"#$;%^:&?*()-_=+/\\[]{},.<>\xA9";

// The 160 characters of the font in the order of its glyph table: digits, space, a to z, A to
// Z, the signs, the small Cyrillic letters (а to е, ё, ж to щ, ь, ы, ъ, э, ю, я) and the
// capitals in the same order.
inline std::string FontCharacters() {
    std::string chars = "0123456789 ";
    for (char c = 'a'; c <= 'z'; ++c)
        chars += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        chars += c;
    chars += kFontSigns;
    for (int capital = 0; capital < 2; ++capital) {
        const int shift = capital ? 0x20 : 0;  // capitals lie 0x20 below their small letters
        std::string cyrillic;
        for (int b = 0xE0; b <= 0xE5; ++b)  // а..е
            cyrillic += static_cast<char>(b - shift);
        cyrillic += static_cast<char>(capital ? 0xA8 : 0xB8);  // ё
        for (int b = 0xE6; b <= 0xF9; ++b)                     // ж..щ
            cyrillic += static_cast<char>(b - shift);
        for (int b : {0xFC, 0xFB, 0xFA, 0xFD, 0xFE, 0xFF})  // ь ы ъ э ю я
            cyrillic += static_cast<char>(b - shift);
        chars += cyrillic;
    }
    return chars;
}

inline bool FontHasGlyph(uint8_t byte) {
    static const std::string chars = FontCharacters();
    return chars.find(static_cast<char>(byte)) != std::string::npos;
}

// A Windows-1251 letter of the Cyrillic alphabet (А..я, Ё, ё).
inline bool IsCyrillic1251(uint8_t byte) {
    return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
}

}  // namespace zl_test
