#pragma once
// The point-sprite base of the glowing effects (explosions and emitters, laser beams, ball
// trails): one small vertex buffer of points, the number of particles and the particle records.
// Every derived class fills the buffer from its particles and draws it as a point list:
//
//   SetEffectRenderStates(device);           // once before a list of effects or beams
//   effect.DrawPoints(device, world);        // each one at its own world matrix
//   RestoreEffectRenderStates(device);       // once afterwards

#include <cstdint>
#include <memory>

#include "framework/list.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

// One particle; its position is relative to the owner's anchor point.
struct CParticle {
    math::Vec3 position;
    math::Vec3 direction;  // kept unit length by most updates
    uint32_t colour = 0;   // ARGB
    float size = 0.0f;
    float birthTime = 0.0f;  // time-source seconds at emission (emitters only)
};

// The vertex of every point buffer: position, point size, colour.
struct PointVertex {
    float x, y, z;
    float size;
    uint32_t colour;
};
static_assert(sizeof(PointVertex) == 20);

inline constexpr uint32_t kPointFvf = gfx::Fvf::Xyz | gfx::Fvf::PSize | gfx::Fvf::Diffuse;
inline constexpr uint32_t kPointStride = sizeof(PointVertex);
inline constexpr uint32_t kPointUsage = gfx::Usage::Points | gfx::Usage::SoftwareProcessing;

// A settings file may ask for any count; no effect holds more points than this.
inline constexpr int32_t kMaxParticleCount = 4096;

class CParticleSystem {
public:
    CParticleSystem() = default;
    virtual ~CParticleSystem() = default;
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Nothing to restore after a device reset: the buffer is in the managed pool.
    virtual bool Reset() { return true; }

    // A managed point buffer for `count` points; false (and no buffer) when the device is
    // missing or refuses.
    bool CreateVertexBuffer(gfx::Device* device, int32_t count);
    // Writes one vertex per particle in list order (never more than the buffer holds); the
    // number written, or -1 when the buffer is missing or cannot be locked.
    int32_t FillVertexBuffer();
    // The whole drawing of the points: stream source and format, fill, world, point list of
    // m_Count points (at most the points written). False when nothing could be drawn.
    bool DrawPoints(gfx::Device& device, const math::Matrix& world);
    // Draws `count` points of the filled buffer at the current world matrix.
    bool DrawPointList(gfx::Device& device, int32_t count);
    // Releases the buffer and frees every particle; a second call does nothing.
    void ReleaseParticles();

    CParticle* AppendParticle();
    int32_t BufferCapacity() const;

    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    // Number of particles: the configured number for bursts, beams and trails, the live ones
    // for emitters; also the number of points drawn.
    int32_t m_Count = 0;
    CList<CParticle> m_Particles;
};

// The render states of explosions and laser beams: textured points blended additively, no z
// writes, no lighting, point sprites scaled with distance.
void SetEffectRenderStates(gfx::Device& device);
// Undoes them: no texture, Gouraud, point sprites and blending off, z writes and lighting on.
void RestoreEffectRenderStates(gfx::Device& device);
