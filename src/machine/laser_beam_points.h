#pragma once
// The point-sprite drawing of a laser beam: one small managed vertex buffer of points, the
// number of points and their records, filled in list order and drawn as a point list under the
// effects' render states:
//
//   SetBeamEffectRenderStates(device);     // once before the beams
//   beam.DrawPoints(device, world);        // each at its own world matrix
//   RestoreBeamEffectRenderStates(device); // once afterwards
//
// The same drawing serves the explosions and the ball trails; this class keeps the beam's
// share of it with the same members and calls as the effects' particle base, so the beam can
// derive from that base instead once it is shared.

#include <cstdint>
#include <memory>

#include "framework/list.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

// One point of a beam; its position is relative to the beam's start point.
struct CBeamPoint {
    math::Vec3 position;
    uint32_t colour = 0;  // ARGB
    float size = 0.0f;
};

// The vertex of a point buffer: position, point size, colour.
struct BeamPointVertex {
    float x, y, z;
    float size;
    uint32_t colour;
};
static_assert(sizeof(BeamPointVertex) == 20);

inline constexpr uint32_t kBeamPointFvf = gfx::Fvf::Xyz | gfx::Fvf::PSize | gfx::Fvf::Diffuse;
inline constexpr uint32_t kBeamPointStride = sizeof(BeamPointVertex);
inline constexpr uint32_t kBeamPointUsage = gfx::Usage::Points | gfx::Usage::SoftwareProcessing;
// A settings file may ask for any count; no beam holds more points than this.
inline constexpr int32_t kMaxBeamPoints = 4096;

class CLaserBeamPoints {
public:
    CLaserBeamPoints() = default;
    virtual ~CLaserBeamPoints() = default;
    CLaserBeamPoints(const CLaserBeamPoints&) = delete;
    CLaserBeamPoints& operator=(const CLaserBeamPoints&) = delete;

    // A managed point buffer for `count` points; false (and no buffer) when the device is
    // missing, the count is out of 1..kMaxBeamPoints or the device refuses.
    bool CreateVertexBuffer(gfx::Device* device, int32_t count);
    // Stream source and format, the points written in list order (a failed lock draws
    // nothing and gives false), the world matrix and a point list of the points written.
    bool DrawPoints(gfx::Device& device, const math::Matrix& world);
    // Releases the buffer and frees every point; a second call does nothing.
    void ReleaseParticles();
    CBeamPoint* AppendParticle();

    std::unique_ptr<gfx::VertexBuffer> m_pVertexBuffer;
    int32_t m_Count = 0;  // number of points, also the number drawn
    CList<CBeamPoint> m_Particles;
};

// Textured points blended additively, no z writes, no lighting, point sprites scaled with the
// distance.
void SetBeamEffectRenderStates(gfx::Device& device);
// Undoes them: no texture, Gouraud, point sprites and blending off, z writes and lighting on.
void RestoreBeamEffectRenderStates(gfx::Device& device);
