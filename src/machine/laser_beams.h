#pragma once
// The laser beams of the side towers (g_LaserBeams). A beam is a chain of point sprites whose
// head flies from a tower's muzzle to an end point; then the tail runs into the end point (the
// arrival). A beam without target is fired at a lost ball: its arrival throws sparks and
// re-arms the towers, and the removal of the second beam of a pair takes the lost ball out of
// the game. A beam with a target block destroys the block on arrival, drops its bonus and lets
// the towers shoot again while their active time lasts. "laser.ini" is read at every beam's
// creation; lifetimes run on the time source's absolute time and at most one expired beam goes
// per update.

#include <cstdint>

#include "effects/particle_system.h"
#include "framework/list.h"
#include "framework/static_object.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

class CBlock;

// One beam's settings as "laser.ini" gives them (section "config" for a beam at a lost ball,
// "config_1" for one at a block, whose colour keys carry "_1" or "_2" for colour sets 1 and 2).
struct LaserBeamSettings {
    int32_t count = 20;                 // number of points
    float speed = 10.0f;                // head speed, units per second
    float distance = 1.0f;              // spacing of the points while the head flies
    float startSize = 10.0f;            // point size at the head
    float endSize = 5.0f;               // and at the tail
    uint32_t startColour = 0xFFFFFF00;  // ARGB of the head
    uint32_t endColour = 0xFFFF0000;    // and of the tail
    float timeLive = 0.6f;              // longest life in seconds

    static LaserBeamSettings Read(bool hasTarget, int32_t colourSet);
};

class CLaserBeam : public CParticleSystem {
public:
    // The beam from start to end, at the target block or at a lost ball (null): the settings,
    // the point buffer, the points' colours and sizes, the start time and the firing sound.
    // False when the point buffer cannot be made.
    bool Init(gfx::Device* device, float sx, float sy, float sz, float ex, float ey, float ez,
              CBlock* target, int32_t colourSet);
    // One step of the flight and, once the last point has reached the end, the arrival.
    void Update(float dt);
    // The points at the start point in the turned scene; false when nothing could be drawn.
    bool Render(gfx::Device& device);
    // The age on the time source has passed the longest life (the arrival makes it so).
    bool Expired(float now) const { return now - m_StartTime > m_TimeLive; }

    math::Vec3 m_HeadOffset{};    // head position relative to the start point
    math::Vec3 m_StartPoint{};    // the muzzle; the points are relative to it
    math::Vec3 m_Path{};          // end point - start point
    math::Vec3 m_PathDir{};       // m_Path normalised
    float m_StartColour[4] = {};  // red, green, blue, alpha 0..1 of the head point
    float m_EndColour[4] = {};    // and of the tail
    float m_StartTime = 0.0f;     // time-source seconds at creation; set back on arrival
    float m_TimeLive = 0.0f;
    float m_Speed = 0.0f;
    float m_Distance = 0.0f;
    float m_StartSize = 0.0f;
    float m_EndSize = 0.0f;
    CBlock* m_pTarget = nullptr;  // the target block, null for a beam at a lost ball

private:
    void Arrive();
    // The target has been destroyed by this beam: a later arrival (the beam can stay in the
    // list for another update) must not destroy or drop anything again.
    bool m_TargetDone = false;
};

class CLaserBeamList {
public:
    CLaserBeamList() = default;
    CLaserBeamList(const CLaserBeamList&) = delete;
    CLaserBeamList& operator=(const CLaserBeamList&) = delete;

    // Start-up: nothing to prepare, the beams make their buffers when fired.
    bool Init(gfx::Device* device);
    // A new beam with the current colour set. When it cannot be made: the message "Can't
    // create explosion", the beam is discarded and the result is false.
    bool Fire(gfx::Device* device, float sx, float sy, float sz, float ex, float ey, float ez,
              CBlock* target);
    // Every beam's step in firing order, then at most one expired beam removed.
    void Update(float dt);
    // The beams under the effects' render states with particle sprite 0; true.
    bool Render(gfx::Device* device);
    // Frees every beam (level start); true.
    bool Clear();
    // Final clean-up; true.
    bool Destroy();

    int32_t m_ColourSet = 0;    // 0, 1 or 2: colour keys of beams at blocks
    int32_t m_BeamCount = 0;    // live beams
    CList<CLaserBeam> m_Beams;  // in firing order

private:
    // The first beam whose life has run out goes. A beam at a lost ball removed while the
    // number of beams is odd is the second of its pair: it takes the first lost ball away.
    void RemoveOneExpired();
};

ZL_DECLARE_STATIC_OBJECT(CLaserBeamList, g_LaserBeams);
