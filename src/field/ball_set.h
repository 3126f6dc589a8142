#pragma once
// The balls in play (g_BallSet): the settings of "balls.ini", serving, speeds, the ball modes
// that bonuses switch (large ball, fire ball and the timed curve and zig-zag modes), the splits of
// the multi-ball bonuses, removal, and once per fixed update step the movement of every ball and,
// when the last ball is gone, the hand-over to the game flow after half a second.

#include <cstdint>

#include "field/ball.h"
#include "framework/list.h"
#include "framework/static_object.h"
#include "platform/gfx/types.h"

class CBallSet {
public:
    // Mode flags.
    static constexpr uint8_t MODE_NORMAL = 1;  // always set
    static constexpr uint8_t MODE_LARGE = 2;
    static constexpr uint8_t MODE_FIRE = 4;
    // SetMode kinds besides the flags: 1 normal size, 8 fire off.
    static constexpr int SET_NORMAL_SIZE = 1;
    static constexpr int SET_LARGE = 2;
    static constexpr int SET_FIRE = 4;
    static constexpr int SET_FIRE_OFF = 8;
    // SetAllBallsState operations.
    static constexpr int STATE_RELEASE = 0;
    static constexpr int STATE_HOLD = 1;
    static constexpr int STATE_BURST = 2;
    static constexpr int STATE_ZIGZAG_RESET = 3;
    // The ball count is held within 255 balls: a split beyond it adds nothing.
    static constexpr int32_t kMaxBalls = 255;

    // Reads "balls.ini" (section "ball"); a missing file or key gives the defaults.
    CBallSet();
    ~CBallSet() = default;
    CBallSet(const CBallSet&) = delete;
    CBallSet& operator=(const CBallSet&) = delete;

    // The ball material and the specular states (start-up).
    void Init();
    // After a device reset: Init again, and every ball's trail is given its reset.
    void AfterDeviceReset();
    // Draws every ball (the ball models by mode, rolling as they fly); dt: the frame time.
    void Render(float dt);
    // The balls' point-sprite trails, in the pass drawn with software vertex processing.
    void RenderTrails();
    // A new ball at the position along the normalised direction with the current speed; a
    // stuck ball is announced with a sound and an effect. Nothing beyond kMaxBalls.
    void AddBall(float dx, float dy, float dz, float x, float y, float z, bool stuck);
    // The first ball out of play: sound, debris, removed.
    void RemoveLostBall();
    // Every ball, each with a debris burst.
    void RemoveAll();
    // The current speed one step up (faster) or down, within the limits; every ball in play
    // takes it.
    void ChangeSpeed(bool faster);
    bool HasMode(int bits) const { return (m_ModeFlags & bits) != 0; }
    void SetMode(int kind);
    void SetAllBallsState(int op);
    // Triple: two more balls from the first ball in play, about 116.6 degrees to either side.
    void SplitFirstBall();
    // Double: every ball in play splits in two, about 26.6 degrees to either side.
    void SplitAllBalls();
    void Update(float dt);
    void Release();

    gfx::Material m_Material{};
    float m_CurveTimer = 0.0f;   // seconds left of the curve mode
    float m_ZigZagTimer = 0.0f;  // seconds left of the zig-zag mode
    float m_CurveOffset = 0.0f;  // bend strength of the curve mode, -0.08..0.08
    float m_CurveOffsetSpeed = 1.0f;
    CList<CBall> m_Balls;  // in order of creation
    int32_t m_BallCount = 0;
    uint8_t m_ModeFlags = MODE_NORMAL;
    float m_CurrentSpeed = 0.0f;  // given to new balls and by speed changes
    float m_StartSpeed = 10.0f;
    float m_SpeedStepUp = 20.0f;
    float m_SpeedStepDown = 20.0f;
    float m_MaxSpeed = 200.0f;
    float m_MinSpeed = 30.0f;
    float m_Radius1 = 2.8f;  // normal ball
    float m_Radius2 = 3.6f;  // large ball
    float m_BallLostDelay = 0.5f;

    // Shared by all balls: grows by the step time, restarts when the machine bounce sounds.
    float m_MachineSoundClock = 0.0f;
    // Time-source seconds at which the ball list was found empty; 0 while not waiting.
    double m_LostWaitStart = 0.0;
};

ZL_DECLARE_STATIC_OBJECT(CBallSet, g_BallSet);
