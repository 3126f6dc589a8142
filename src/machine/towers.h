#pragma once
// The two side towers left and right of the field (g_Towers). A lost ball arms them: both
// heads turn toward it and, as soon as one points at it, both fire a laser beam at it (the
// beams take the ball out of the game). The towers' bonus gives them active time: each tower
// turns to the nearest block that still has hits and shoots it. With nothing to do the heads
// turn back to point straight down. Each head carries a radar dish that spins.

#include <cstdint>

#include "framework/static_object.h"
#include "platform/math/matrix.h"

class CBlock;

class CTowers {
public:
    // Straight down: where the heads rest.
    static constexpr math::Vec3 kRestDirection{0.0f, -1.0f, 0.0f};
    // A head points at its target once the squared distance of the unit directions is below
    // this.
    static constexpr float kAimTolerance = 0.0001f;

    CTowers() = default;
    CTowers(const CTowers&) = delete;
    CTowers& operator=(const CTowers&) = delete;

    // The device state the towers' drawing relies on (start-up).
    void Init();
    // One fixed update step: radar spin, active time, aiming and firing.
    void Update(float dt);
    // Heads, radar dishes, bases and bodies of both towers (playing state and editor).
    void Render();
    // Final clean-up: the targets belong to the block field.
    void Release();

    // Where the towers stand for the current level size (the editor's level-size words, which
    // the level reader writes) and the field's half width.
    struct Geometry {
        float rightX = 0.0f;
        float leftX = 0.0f;
        float y = 0.0f;  // height of the head pivots
    };
    static Geometry CurrentGeometry();
    // The pivot of a head and its muzzle for the aim direction.
    static math::Vec3 Pivot(float x, float y);
    static math::Vec3 Muzzle(float x, float y, const math::Vec3& aim);

    math::Vec3 m_AimRight{};  // aim direction of the right head; unit length after its first update
    math::Vec3 m_AimLeft{};
    float m_RadarAngle = 0.0f;        // spin angle of both radar dishes
    int32_t m_TurnRateBall = 5;       // turn rate toward a lost ball and back to rest
    int32_t m_TurnRateBlock = 3;      // turn rate toward a target block
    uint8_t m_Armed = 0;              // a lost ball is to be shot at
    uint8_t m_Active = 0;             // the towers may fire at a block now
    float m_ActiveTime = 0.0f;        // seconds of block shooting left
    CBlock* m_TargetRight = nullptr;  // each tower's target block, or null
    CBlock* m_TargetLeft = nullptr;

private:
    void ShootLostBall(float dt, const math::Vec3& ball);
    // Serves one tower's block shooting; false when no block with hits is left (the update
    // ends there).
    bool ServeBlockTarget(CBlock*& target, math::Vec3& aim, const math::Vec3& pivot, float dt);
};

ZL_DECLARE_STATIC_OBJECT(CTowers, g_Towers);
