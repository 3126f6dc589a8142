#pragma once
// The Windows-1251 code page (Cyrillic): the game's texts are bytes of it.

#include <cstdint>

namespace font {

// The Unicode code point of a Windows-1251 byte; 0 for the one unassigned byte (0x98).
char32_t Cp1251ToUnicode(uint8_t byte);

}  // namespace font
