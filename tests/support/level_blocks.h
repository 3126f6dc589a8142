#pragma once
// A level record's block at a cell, for tests that build levels by hand.

#include <cstdint>

#include "field/level_record.h"

inline LevelBlock MakeLevelBlock(uint32_t column, uint32_t row, uint32_t layer, uint16_t style,
                                 uint32_t colour, uint32_t textureColumn = 0,
                                 uint32_t textureRow = 0, bool altAtlas = false) {
    LevelBlock b;
    b.column = column;
    b.row = row;
    b.layer = layer;
    b.style = style;
    b.colour = colour;
    b.textureWord = LevelBlock::MakeTextureWord(textureColumn, textureRow, altAtlas);
    return b;
}
