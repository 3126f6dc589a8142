#pragma once
// What the floor drawing (CField::Render) reads besides g_Field.

#include <cstdint>
#include <functional>

// The floor texture drawn for a level's floor index: itself within 0..15, else 0.
int32_t FloorTextureIndex(int32_t index);

// The current level number (1..100), which picks the floor rim's texture. The game progress
// provides it; until then (or when unset) it is 1.
extern std::function<int32_t()> g_LevelNumberSource;
int32_t CurrentLevelNumber();
