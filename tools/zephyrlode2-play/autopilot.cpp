#include "autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "machine/machine.h"
#include "platform/input/key_codes.h"

namespace player {
namespace {

// The aim point stays within this share of the half width, so the ball meets the body.
constexpr float kAimReach = 0.8f;
// How often a catch aims at any point rather than at a block.
constexpr float kAnyPointShare = 0.3f;
// A ball that flies without coming down this long (a loop across the field) gets a new aim.
constexpr int kFramesPerAim = 600;
// The machine sends a ball along the line from this far below its centre through the ball.
constexpr float kBounceCentreDepth = 16.0f;

// Where a ball reaches the height `y` on its straight path, folded back between the side walls
// it bounces off; where it is when it does not come down.
float LandingX(const CBall& ball, float y) {
    const float dy = ball.m_Direction[1];
    if (dy >= 0.0f) return ball.m_Position[0];
    const float t = (y - ball.m_Position[1]) / dy;
    const float reach = g_Field.m_HalfWidth - ball.m_Radius;
    if (reach <= 0.0f) return 0.0f;
    const float span = 4.0f * reach;
    float x = std::fmod(ball.m_Position[0] + reach + ball.m_Direction[0] * t, span);
    if (x < 0.0f) x += span;
    return x <= 2.0f * reach ? x - reach : 3.0f * reach - x;
}

bool CountsTowardTheEnd(const CBlock& b) {
    return b.m_Kind != BLOCK_KIND_INDESTRUCTIBLE && b.m_Style != STYLE_GENERATOR &&
           b.m_Style != STYLE_BOX && b.m_Hits > 0 && b.m_Cell[2] < 1.0f;
}

}  // namespace

void Autopilot::PickAim() {
    m_FramesSinceAim = 0;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<math::Vec3> targets;
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        if (CountsTowardTheEnd(*node->element)) targets.push_back(node->element->m_Position);
    }
    m_AtBlock = !targets.empty() && unit(m_Random) >= kAnyPointShare;
    if (m_AtBlock) {
        std::uniform_int_distribution<std::size_t> pick(0, targets.size() - 1);
        m_Target = targets[pick(m_Random)];
        m_Jitter = (unit(m_Random) - 0.5f) * 0.2f;
    } else {
        m_AimPoint = (2.0f * unit(m_Random) - 1.0f) * kAimReach;
    }
}

float Autopilot::AimPoint(float landingX, float contactY, float ballRadius) const {
    if (!m_AtBlock) return m_AimPoint;
    const float half = std::max(g_Machine.m_HalfWidth, 1.0f);
    const float rise = m_Target[1] - contactY;
    if (rise <= 0.0f) return m_AimPoint;
    // The ball leaves along (offset, depth + height of the ball over the machine's centre):
    // the offset that points it at the block, or at its mirror images in the side walls.
    const float depth = kBounceCentreDepth + contactY - g_Machine.m_Position[1];
    const float wall = g_Field.m_HalfWidth - ballRadius;
    float best = 0.0f;
    bool found = false;
    for (const float x : {m_Target[0], 2.0f * wall - m_Target[0], -2.0f * wall - m_Target[0]}) {
        const float offset = depth * (x - landingX) / rise / half;
        if (!found || std::fabs(offset) < std::fabs(best)) best = offset;
        found = true;
    }
    return std::clamp(best + m_Jitter, -kAimReach, kAimReach);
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
    if ((falling && !m_Falling) || ++m_FramesSinceAim > kFramesPerAim) PickAim();
    m_Falling = falling;

    const bool fire = held || g_Machine.m_Weapon != WEAPON_NONE;
    input.SetButton(0, fire && !m_Fired);  // a fresh press every other frame
    m_Fired = fire && !m_Fired;

    float goal = g_Machine.m_Position[0];
    if (target != nullptr) {
        const float contact = g_Machine.m_Position[1] + g_Machine.m_Height + target->m_Radius;
        const float landing = LandingX(*target, contact);
        goal = landing - AimPoint(landing, contact, target->m_Radius) * g_Machine.m_HalfWidth;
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
