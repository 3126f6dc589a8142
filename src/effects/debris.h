#pragma once
// The debris bursts: splinters that fly out where a block, a ball or a mixer broke (g_Debris).
// So far only the entry point the block removal and the balls call; it starts nothing yet.

#include <cstdint>

#include "framework/static_object.h"

class CDebris {
public:
    // A burst of the kind (0..6) at (x, y, z) in the colour, textured with the block atlas
    // cell (texColumn, texRow) of the first or the second atlas.
    bool Spawn(float x, float y, float z, uint32_t argb, int32_t texColumn, int32_t texRow,
               int32_t altAtlas, int32_t kind);
    // Frees every burst (level start; flow branch).
    bool Clear() { return true; }
};

ZL_DECLARE_STATIC_OBJECT(CDebris, g_Debris);
