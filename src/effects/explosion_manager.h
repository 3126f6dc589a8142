#pragma once
// The explosion manager (g_Explosions): bursts and emitters of point-sprite particles.
// So far only the entry point the level loading calls for emitter blocks; it starts nothing
// yet. Types 4, 5, 6, 10 and 11 are emitters set up around twice the point given, so callers
// pass half the point for them.

#include <cstdint>

#include "field/vector3.h"
#include "framework/list.h"
#include "framework/static_object.h"

// --- The effect record as far as the block rules read and write it (balls branch). ---
// Written into m_StartTime, it stops an emitter: it no longer renews itself and runs out.
inline constexpr float STOPPED_TIME = -1.0f;

struct CExplosion {
    Float3 m_Origin{};         // anchor point (emitters live at half scale)
    uint32_t m_Colour = 0;     // colour of the particles
    float m_StartTime = 0.0f;  // time-source seconds at creation; STOPPED_TIME: stopped
    uint8_t m_Type = 0;        // effect type 0..14; 4 is the block emitter
    uint8_t m_Texture = 0;     // particle sprite 0..2
    // Moved by the machine's flying objects (weapons branch).
    Float3 m_SecondPoint{};    // set by CreateFromParams
    Float3 m_EmitDirection{};  // direction of emitter types 6 and 10
    float m_Side = 1.0f;       // -1 when the origin given to CreateFromParams has x < 0
    uint8_t m_Flag = 0;        // the flag given to CreateFromParams
};

class CExplosionManager {
public:
    // A new effect at (x, y, z) in the colour, of the type, with the sprite texture.
    bool Create(float x, float y, float z, uint32_t argb, int type, int texture) {
        (void)x, (void)y, (void)z, (void)argb, (void)type, (void)texture;
        return true;
    }

    // As Create; an emitter takes (dx, dy, dz) as its direction (weapons branch).
    bool CreateDirected(float x, float y, float z, float dx, float dy, float dz, uint32_t argb,
                        int type, int texture) {
        (void)x, (void)y, (void)z, (void)dx, (void)dy, (void)dz, (void)argb, (void)type,
            (void)texture;
        return true;
    }

    // --- Used by the balls and the block rules (balls branch). ---
    // The emitters standing on style-66 blocks react to the hits their blocks have left.
    void ReactToBlocks() {}

    // --- Used by the game flow and the machine (flow branch). ---
    // Frees every effect (level start, machine reset).
    bool Clear() {
        m_Effects.Clear();
        m_EffectCount = 0;
        return true;
    }
    // One update step of the effects.
    void Update(float dt) { (void)dt; }

    CList<CExplosion> m_Effects;  // the effects in creation order
    int32_t m_EffectCount = 0;    // live effects
};

ZL_DECLARE_STATIC_OBJECT(CExplosionManager, g_Explosions);
