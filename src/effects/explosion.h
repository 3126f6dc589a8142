#pragma once
// One point-sprite effect of "explosions.ini": a burst (all particles at once, gone after its
// lifetime), an implosion (a burst flying inward) or an emitter (one particle at a time while
// its owner keeps it running). Types 4, 5, 6, 10 and 11 are emitters; their particles are born
// at m_Origin and drawn relative to it, so they appear around twice the origin: callers create
// an emitter at half the point where its particles belong.

#include <cstdint>

#include "effects/particle_system.h"
#include "platform/math/matrix.h"

// Written into m_StartTime, it stops an emitter: it no longer renews itself and runs out.
inline constexpr float STOPPED_TIME = -1.0f;

inline constexpr int kExplosionTypeCount = 15;

class CExplosion : public CParticleSystem {
public:
    // Burst set-up (every type that is no emitter): the section's particles, all at once.
    void InitBurst(gfx::Device* device, float x, float y, float z, uint32_t argb, int type,
                   int texture);
    // Emitter set-up; the direction (0, 1, 0), or the one given, is used by types 6 and 10.
    void InitEmitter(gfx::Device* device, float x, float y, float z, uint32_t argb, int type,
                     int texture);
    void InitEmitterDirected(gfx::Device* device, float x, float y, float z, float dx, float dy,
                             float dz, uint32_t argb, int type, int texture);
    // As InitEmitterDirected with the direction normalised, the second point kept, and for
    // types 10 and 11 the side of the origin, the flag and 1.5 times the particle life.
    void InitEmitterFromParams(gfx::Device* device, const math::Vec3& origin,
                               const math::Vec3& second, const math::Vec3& direction, uint8_t flag,
                               uint32_t argb, int type, int texture);

    // One update step by the kind of the type.
    void Update(float dt);
    void UpdateBurst(float dt);
    void UpdateEvenBurst(float dt);
    void UpdateImplosion(float dt);
    void UpdateEmitter(float dt);

    // The points at RotationYawPitchRoll(m_Rotation) x Translation(m_Origin) x scene rotation;
    // nothing without a vertex buffer.
    bool Render(gfx::Device& device);

    static bool IsEmitterType(int type);
    // Emitters that outlive their stop until their particles are gone.
    static bool IsTrailingEmitterType(int type);
    // The section of "explosions.ini" of a type (null outside 0..14).
    static const char* SectionOf(int type, int texture);

    math::Vec3 m_Origin{};         // anchor point: particles are drawn relative to it
    math::Vec3 m_SecondPoint{};    // set by CreateFromParams; moved by the flying objects
    math::Vec3 m_EmitDirection{};  // direction D of emitter types 6 and 10
    math::Vec3 m_Rotation{};       // yaw, pitch, roll in radians; only the roll changes
    uint32_t m_Colour = 0;         // colour of emitted particles
    float m_TimeGenerate = 0.0f;   // seconds between two emitted particles
    float m_StartTime = 0.0f;      // time-source seconds at creation; STOPPED_TIME: stopped
    float m_LastEmission = 0.0f;
    float m_TimeLive = 0.0f;  // lifetime of a burst, or of each emitted particle
    float m_Speed1 = 0.0f;
    float m_Speed2 = 0.0f;
    float m_Scale = 0.0f;  // size factor of the particles that move at m_Speed2
    float m_StartSize = 0.0f;
    float m_EndSize = 0.0f;
    float m_Gravity = 0.0f;  // growth of a burst particle's direction z per second
    float m_K1 = 0.0f;       // spread of the direction z component
    float m_K2 = 0.0f;
    uint8_t m_Type = 0;          // effect type 0..14
    uint8_t m_MaxParticles = 0;  // emitter capacity
    uint8_t m_Texture = 0;       // particle sprite 0..2
    float m_Side = 1.0f;         // -1 when the origin given to CreateFromParams has x < 0
    uint8_t m_Flag = 0;          // the flag given to CreateFromParams

private:
    void ReadBurstSettings(const char* section);
    void ReadEmitterSettings(const char* section);
    float Progress(float now) const;
};
