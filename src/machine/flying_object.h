#pragma once
// One object that flies across the field on the player's side: the missiles, shells and bullets
// of the machine's weapons, the mills, the bomber and its bombs, the wave, the ion beam and the
// block-dropping plane. The machine launches them with CMachine::Spawn and keeps them in
// m_FlyingObjects. The first four floats are the position and the size: the collision tests
// take them as the body and its radius.

#include <cstdint>

#include "platform/math/matrix.h"

// Values of CFlyingObject::m_Type.
enum FlyingObjectType : int32_t {
    FLYING_MISSILE = 0,
    FLYING_SHELL = 1,
    FLYING_BULLET = 2,
    FLYING_MILL = 3,
    FLYING_BOMBER = 4,
    FLYING_BOMB = 5,
    FLYING_WAVE = 6,
    FLYING_PLANE = 7,  // drops parachute boxes
    FLYING_ION_BEAM = 8,
    kFlyingObjectTypeCount = 9,
};

struct CFlyingObject {
    math::Vec3 m_Position{};
    float m_Size = 2.0f;       // radius for the wall, block and mixer tests
    math::Vec3 m_Direction{};  // unit direction of motion
    uint8_t m_Alive = 1;       // 0: removed at the end of the update step
    int32_t m_Type = FLYING_MISSILE;
    float m_Speed = 0.0f;  // units per second
    // Mill: -1 when started at negative x, else 1. Bomber and plane: the sign of the direction's
    // x. Wave: 0, then 1 once it has hit a block, -1 on its way back. Ion beam: 2 while it
    // rises, 1, then 0 when it dies.
    float m_Side = 0.0f;
    float m_DropTimer = 0.0f;    // seconds since the last bomb or box
    float m_BombHeading = 0.0f;  // bomb: roll of its model
    float m_IonAge = 0.0f;       // ion beam: seconds alive
    float m_BombScale = 0.0f;    // bomb: grows from 0 to 1 (it tips over)
    float m_Age = 0.0f;          // seconds alive
    float m_PulseA = 0.0f;       // wave and ion beam
    float m_PulseADirection = 0.0f;
    float m_PulseB = 0.0f;  // ion beam
    float m_PulseBDirection = 0.0f;
    int32_t m_WaveCount = 0;  // blocks the wave destroyed
    int32_t m_Drops = 0;      // boxes the plane dropped
};
