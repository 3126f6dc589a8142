#pragma once
// The headless player's autopilot: it plays as a person would, with the arrow keys and the fire
// button. The machine goes under the point where the lowest falling ball will come down, but
// meets it with a point of its own body chosen afresh by a seeded generator for every catch, so
// the balls leave at changing angles and no ball loops for ever in an empty column. A held ball
// is served and an armed weapon fires.

#include <cstdint>
#include <random>

#include "platform/input/scripted_input_source.h"

namespace player {

class Autopilot {
public:
    explicit Autopilot(uint32_t seed) : m_Random(seed) {}

    // Sets this frame's keys and button; `frameTime` is the length of the frame to come.
    void Steer(platform::ScriptedInputSource& input, float frameTime);
    // Lets go of everything it holds.
    static void Release(platform::ScriptedInputSource& input);

private:
    // A new point of the machine to meet the ball with, as a fraction of its half width.
    void PickAimPoint();

    std::mt19937 m_Random;
    float m_AimPoint = 0.0f;
    bool m_Falling = false;  // the followed ball came down in the last frame
    bool m_Fired = false;
    int m_FramesSinceAim = 0;
};

}  // namespace player
