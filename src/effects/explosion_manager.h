#pragma once
// A list of point-sprite effects (CExplosion): g_Explosions is the game's, and the machine owns
// a second one for the trails of its flying objects. Each manager also draws a white glow point
// on every ball. The settings file "explosions.ini" is read again at every creation.
//
//   g_Explosions.Create(EffectsDevice(), x, y, z, 0xFFFFBB00, 0, 0);       // a burst
//   g_Explosions.Create(EffectsDevice(), x / 2, y / 2, z / 2, c, 4, 1);    // an emitter at (x, y,
//   z) effect->m_StartTime = STOPPED_TIME;                                    // stops an emitter

#include <cstdint>
#include <memory>

#include "effects/explosion.h"
#include "framework/list.h"
#include "framework/static_object.h"
#include "platform/gfx/device.h"

class CExplosionManager {
public:
    static constexpr int32_t kGlowCapacity = 20;

    CExplosionManager() = default;
    CExplosionManager(const CExplosionManager&) = delete;
    CExplosionManager& operator=(const CExplosionManager&) = delete;

    // The glow-point buffer (once at start-up); false when the device refuses.
    bool CreateVertexBuffer(gfx::Device* device);
    // A new effect at (x, y, z): types 4, 5, 6, 10 and 11 as emitters, the others as bursts.
    // A type outside 0..14 creates nothing and gives false.
    bool Create(gfx::Device* device, float x, float y, float z, uint32_t argb, int type,
                int texture);
    // As Create; an emitter takes (dx, dy, dz) as its direction.
    bool CreateDirected(gfx::Device* device, float x, float y, float z, float dx, float dy,
                        float dz, uint32_t argb, int type, int texture);
    // As Create; an emitter also takes the normalised direction, the second point and, for
    // types 10 and 11, the origin's side and the flag, its particles living 1.5 times as long.
    bool CreateFromParams(gfx::Device* device, float x, float y, float z, float x2, float y2,
                          float z2, float dx, float dy, float dz, uint8_t flag, uint32_t argb,
                          int type, int texture);
    // Advances every effect, then removes at most one that has expired.
    void Update(float dt);
    void RemoveOneExpired();
    // The effects under the effect render states, then the glow points of the balls.
    bool Render(gfx::Device* device);
    // The emitters standing on style-66 blocks react to the hits their blocks have left.
    void ReactToBlocks();
    // Frees every effect (level start, machine reset).
    bool Clear();
    // Clear and the glow buffer (final clean-up).
    bool Destroy();

    int32_t m_GlowCapacity = kGlowCapacity;
    std::unique_ptr<gfx::VertexBuffer> m_pGlowBuffer;
    int32_t m_EffectCount = 0;    // live effects
    CList<CExplosion> m_Effects;  // the effects in creation order

private:
    bool Append(CExplosion* effect);
    bool RenderGlowPoints(gfx::Device& device);
};

ZL_DECLARE_STATIC_OBJECT(CExplosionManager, g_Explosions);
