#pragma once
// The explosion manager (g_Explosions): bursts and emitters of point-sprite particles.
// So far only the entry point the level loading calls for emitter blocks; it starts nothing
// yet. Types 4, 5, 6, 10 and 11 are emitters set up around twice the point given, so callers
// pass half the point for them.

#include <cstdint>

#include "framework/static_object.h"

class CExplosionManager {
public:
    // A new effect at (x, y, z) in the colour, of the type, with the sprite texture.
    bool Create(float x, float y, float z, uint32_t argb, int type, int texture) {
        (void)x, (void)y, (void)z, (void)argb, (void)type, (void)texture;
        return true;
    }
};

ZL_DECLARE_STATIC_OBJECT(CExplosionManager, g_Explosions);
