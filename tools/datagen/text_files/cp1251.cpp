/*
 * Turns UTF-8 text into single-byte text one character at a time and stops at the first character
 * the chosen encoding cannot hold. EncodeText runs the loop: DecodeUtf8 reads a code point and
 * moves the shared position past it, ToByte maps it to a byte or refuses, and Describe words a
 * refused character for the message. Line and column are counted alongside, so the error points
 * into the source text.
 */
#include "text_files/cp1251.h"

#include <cstdint>
#include <cstdio>

namespace datagen {
namespace {

// Decodes one UTF-8 sequence at `pos`; returns the code point and advances `pos`, or nullopt
// for a malformed, overlong or truncated sequence.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    // The first byte is read without a bounds check, so `pos` must be below s.size(); the loop in
    // EncodeText ensures that.
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    // Smallest code point that needs a sequence of this length. The bytes C0 80 decode to 0, which
    // is below 0x80, so the overlong form is refused at the end.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += length;
    return cp;
}

std::optional<uint8_t> ToByte(char32_t cp, TextEncoding encoding) {
    if ((cp >= 0x20 && cp < 0x7F) || cp == '\t' || cp == '\r' || cp == '\n') {
        return static_cast<uint8_t>(cp);
    }
    if (cp == 0x00A9) return 0xA9;  // copyright sign
    if (encoding != TextEncoding::Cyrillic1251) return std::nullopt;
    // Both ranges are contiguous and in the same order, so one offset is enough: U+0410 gives 0xC0
    // and U+044F gives 0xC0 + 0x3F = 0xFF.
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<uint8_t>(0xC0 + (cp - 0x0410));  // А..я
    if (cp == 0x0401) return 0xA8;                                                        // Ё
    if (cp == 0x0451) return 0xB8;                                                        // ё
    return std::nullopt;
}

std::string Describe(char32_t cp, std::string_view sequence) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    std::string text = buffer;
    // Control characters are named by number only, since printing them raw would garble the
    // message.
    if (cp >= 0x20 && cp != 0x7F) text += " '" + std::string(sequence) + "'";
    return text;
}

}  // namespace

std::optional<EncodeError> EncodeText(std::string_view utf8, TextEncoding encoding,
                                      std::string& out) {
    out.clear();
    // Each accepted character takes at least one byte of UTF-8 and yields exactly one, so the
    // input size is an upper bound.
    out.reserve(utf8.size());
    std::size_t line = 1;
    std::size_t column = 1;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const auto cp = DecodeUtf8(utf8, pos);
        if (!cp) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "malformed UTF-8 (byte 0x%02X)",
                          static_cast<unsigned>(static_cast<uint8_t>(utf8[start])));
            return EncodeError{line, column, buffer};
        }
        const auto byte = ToByte(*cp, encoding);
        if (!byte) {
            const std::string what = Describe(*cp, utf8.substr(start, pos - start));
            const char* why = encoding == TextEncoding::Ascii
                                  ? "is not allowed in an English file (ASCII and the copyright "
                                    "sign only)"
                                  : "has no Windows-1251 glyph in the game's font";
            return EncodeError{line, column, "character " + what + " " + why};
        }
        out.push_back(static_cast<char>(*byte));
        if (*cp == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::nullopt;
}

}  // namespace datagen
