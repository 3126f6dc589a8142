#include "autopilot.h"

#include <cmath>

#include "field/ball_set.h"
#include "field/field.h"
#include "machine/machine.h"
#include "platform/input/key_codes.h"

namespace player {
namespace {

// The aim point stays within this share of the half width, so the ball meets the body.
constexpr float kAimReach = 0.8f;
// A ball that flies without coming down this long (a loop across the field) gets a new aim.
constexpr int kFramesPerAim = 600;

// Where a ball at `x` moving by (dx, dy) per unit time reaches the height `y`, folded back
// between the side walls it bounces off; where it is when it does not come down.
float LandingX(const CBall& ball, float y) {
    const float dy = ball.m_Direction[1];
    if (dy >= 0.0f) return ball.m_Position[0];
    const float t = (y - ball.m_Position[1]) / dy;
    const float reach = g_Field.m_HalfWidth - ball.m_Radius;
    if (reach <= 0.0f) return 0.0f;
    // Mirror the straight path into the strip [-reach, reach].
    const float span = 4.0f * reach;
    float x = std::fmod(ball.m_Position[0] + reach + ball.m_Direction[0] * t, span);
    if (x < 0.0f) x += span;
    return x <= 2.0f * reach ? x - reach : 3.0f * reach - x;
}

}  // namespace

void Autopilot::PickAimPoint() {
    std::uniform_real_distribution<float> point(-kAimReach, kAimReach);
    m_AimPoint = point(m_Random);
    m_FramesSinceAim = 0;
}

void Autopilot::Steer(platform::ScriptedInputSource& input, float frameTime) {
    const CBall* target = nullptr;
    bool held = false;
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next) {
        const CBall* ball = node->element;
        if (ball->m_Stuck != 0) held = true;
        if (ball->m_InPlay == 0 || ball->m_Stuck != 0) continue;
        const bool falls = ball->m_Direction[1] < 0.0f;
        const bool targetFalls = target != nullptr && target->m_Direction[1] < 0.0f;
        if (target == nullptr || (falls && !targetFalls) ||
            (falls == targetFalls && ball->m_Position[1] < target->m_Position[1])) {
            target = ball;
        }
    }

    // A fresh aim for every ball that comes down, and now and then for one that does not.
    const bool falling = target != nullptr && target->m_Direction[1] < 0.0f;
    if ((falling && !m_Falling) || ++m_FramesSinceAim > kFramesPerAim) PickAimPoint();
    m_Falling = falling;

    const bool fire = held || g_Machine.m_Weapon != WEAPON_NONE;
    input.SetButton(0, fire && !m_Fired);  // a fresh press every other frame
    m_Fired = fire && !m_Fired;

    float goal = g_Machine.m_Position[0];
    if (target != nullptr) {
        const float contact = g_Machine.m_Position[1] + g_Machine.m_Height + target->m_Radius;
        goal = LandingX(*target, contact) - m_AimPoint * g_Machine.m_HalfWidth;
    }
    // Within half a frame's travel the machine stays, so it does not swing about its goal.
    const float dx = goal - g_Machine.m_Position[0];
    const float still = 0.5f * g_Machine.m_KeySpeed * frameTime;
    input.SetKey(KEY_RIGHT, dx > still);
    input.SetKey(KEY_LEFT, dx < -still);
}

void Autopilot::Release(platform::ScriptedInputSource& input) {
    input.SetKey(KEY_RIGHT, false);
    input.SetKey(KEY_LEFT, false);
    input.SetButton(0, false);
}

}  // namespace player
