#pragma once
// Level files as word lists, for tests that build files by hand.

#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<uint8_t> LevelBytes(const std::vector<uint32_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint32_t w : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(w >> shift));
    }
    return bytes;
}

// A file of one block: header, then the six or seven arrays of one word each.
struct OneBlockWords {
    uint32_t columns = 10, rows = 10, layers = 10, count = 1, looks = 0;
    uint32_t column = 0, row = 0, layer = 0, styleWord = 0, colour = 0xFFFFFFFF, textureWord = 0,
             moveWord = 10;
    bool withMoves = true;

    std::vector<uint32_t> Words() const {
        std::vector<uint32_t> w = {columns, rows,  layers,    count,  looks,      column,
                                   row,     layer, styleWord, colour, textureWord};
        if (withMoves) w.push_back(moveWord);
        return w;
    }
    std::vector<uint8_t> Bytes() const { return LevelBytes(Words()); }
};
