#pragma once
// Conversion of the hand-written UTF-8 text files into the single-byte text the game reads:
// the bitmap font is indexed by Windows-1251 bytes, so the Russian files become Windows-1251
// and the English files must stay plain ASCII (plus the copyright sign as 0xA9).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace datagen {

enum class TextEncoding {
    Ascii,        // 7-bit ASCII and the copyright sign
    Cyrillic1251  // the above plus the Cyrillic letters of Windows-1251
};

struct EncodeError {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, counted in characters
    std::string message;     // what is wrong, naming the character
};

// Encodes `utf8` into `out`. Accepts printable ASCII, tab, CR and LF, the copyright sign and, for
// Cyrillic1251, the letters А to я, Ё and ё; anything else (including malformed UTF-8) is an
// error at the first offending character, and `out` is then unspecified.
std::optional<EncodeError> EncodeText(std::string_view utf8, TextEncoding encoding,
                                      std::string& out);

}  // namespace datagen
