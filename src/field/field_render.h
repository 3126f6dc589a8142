#pragma once
// What the floor drawing (CField::Render) reads besides g_Field.

#include <cstdint>

// The floor texture drawn for a level's floor index: itself within 0..15, else 0.
int32_t FloorTextureIndex(int32_t index);
