#pragma once
// The headless player's autopilot: it plays as a person would, with the arrow keys and the fire
// button. The machine goes under the point where the lowest falling ball will come down and
// meets it with a point of its own body chosen afresh for every catch by a seeded generator:
// mostly the point that sends the ball at a block picked at random (straight or off a side
// wall), now and then any point. So the balls leave at changing angles, the levels get cleared
// and no ball loops for ever in an empty column. A held ball is served and an armed weapon
// fires.

#include <cstdint>
#include <random>

#include "platform/input/scripted_input_source.h"
#include "platform/math/matrix.h"

class CBall;

namespace player {

class Autopilot {
public:
    explicit Autopilot(uint32_t seed) : m_Random(seed) {}

    // Sets this frame's keys and button; `frameTime` is the length of the frame to come.
    void Steer(platform::ScriptedInputSource& input, float frameTime);
    // Lets go of everything it holds.
    static void Release(platform::ScriptedInputSource& input);

private:
    // A new aim for the coming catch: a block to send the ball at, or a point of the machine.
    void PickAim();
    // The point of the machine (a share of its half width, + to the right) that meets the ball
    // coming down at `landingX` on the contact height `contactY`.
    float AimPoint(float landingX, float contactY, float ballRadius) const;

    std::mt19937 m_Random;
    bool m_AtBlock = false;  // aiming at m_Target, else at the point m_AimPoint
    math::Vec3 m_Target{};
    float m_AimPoint = 0.0f;
    float m_Jitter = 0.0f;   // added to a block's aim point, so tries at one block differ
    bool m_Falling = false;  // the followed ball came down in the last frame
    bool m_Fired = false;
    int m_FramesSinceAim = 0;
};

}  // namespace player
