#pragma once
// The chain of glowing points that follows one ball like a rope: each point keeps at most
// m_Distance behind the one before it, and points close enough drift toward the ball. Its look
// comes from the sections "trace" to "trace_3" of "balls.ini" (normal, large, fire, large fire),
// read again at every LoadSettings. The ball set creates, updates, releases and draws it.

#include <array>
#include <cstdint>

#include "effects/particle_system.h"
#include "platform/gfx/device.h"

class CBallTrail : public CParticleSystem {
public:
    // Kind 0 until the ball set chooses another.
    CBallTrail() { LoadSettings(0); }

    // The section of the kind 0..3 (any other kind reads the normal ball's).
    void LoadSettings(int kind);
    // The vertex buffer for m_Count points, then the points from the head's colour and size to
    // the tail's, all at the head; false, nothing else changed, when the buffer fails. The
    // speed plays no part.
    bool Create(gfx::Device* device, float x, float y, float z, float dx, float dy, float dz,
                float speed);
    // Releases the buffer and the points; m_Count 0.
    bool Release();
    // Pulls the chain after the ball at (x, y, z) by `step` world units; the direction and the
    // stuck flag play no part.
    void Update(float step, float x, float y, float z, float dx, float dy, float dz, bool stuck);
    // The points at the head, turned with the scene (inside the ball set's trail pass, which
    // sets the render states). n plays no part.
    bool Render(gfx::Device* device, int n);

    int m_Kind = 0;  // the section last read
    math::Vec3 m_Head;
    float m_Distance = 1.0f;  // largest spacing between two neighbouring points
    float m_StartSize = 12.0f;
    float m_EndSize = 18.0f;
    std::array<float, 4> m_StartColour{};  // red, green, blue, alpha of the head, 0..1
    std::array<float, 4> m_EndColour{};    // of the tail
};

// One colour channel 0..1 as a byte: 255 from 1 up, 0 from 0 down, else rounded.
uint32_t ChannelByte(float c);
