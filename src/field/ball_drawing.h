#pragma once
// The ball models of the playing frame: each ball rolls as it flies, and its model, colours and
// spin show the ball modes: the textured ball (fire: the fire texture), larger and nearer the
// camera for the large ball, the three-coloured curve model and the two-coloured zig-zag model
// turning about the view axis. The ball set hands over its balls as BallLook records.

#include <cstdint>
#include <span>

#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

// One ball as the drawing reads it; the rolling angle is the ball's own and is advanced here.
struct BallLook {
    math::Vec3 position{};
    float radius = 0.0f;
    math::Vec3 direction{};
    float speed = 0.0f;
    bool stuck = false;  // held on the machine: it bobs with the machine's dip
    int32_t zigZagCount = 0;
    float* spinAngle = nullptr;
};

// The ball set's part: its white material, the mode flags and the two mode timers.
struct BallSetLook {
    gfx::Material material;
    bool large = false;
    bool fire = false;
    float curveTimer = 0.0f;
    float zigZagTimer = 0.0f;
};

// Colours of the timed looks (the falling-bonus palette, specular 0.25).
inline constexpr uint32_t kBallBlue = 0xFF0000FF;
inline constexpr uint32_t kBallYellow = 0xFFFFFF00;
inline constexpr uint32_t kBallRed = 0xFFFF0000;
inline constexpr uint32_t kBallSkyBlue = 0xFF0066FF;
inline constexpr uint32_t kBallGreen = 0xFF00FF00;
inline constexpr uint32_t kBallCyan = 0xFF00DDFF;

// The spin clock of the timed looks: grows by dt at every RenderBalls.
extern float g_BallSpinClock;

// Draws every ball in order (in play, held or lost) with the scene models; machineDip is the
// machine's m_Dip. dt: the frame time.
void RenderBalls(gfx::Device* device, const BallSetLook& set, std::span<const BallLook> balls,
                 float machineDip, float dt);
