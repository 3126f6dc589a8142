// The machine's drawing animations that its update advances: the shield and aim pulses and the
// idle sway and bob (step 2), the weapon mount's swing, the wing swings after a ball hit and the
// dip of the bar (step 9).

#include <algorithm>

#include "framework/font.h"
#include "machine/machine.h"

namespace {

constexpr float kShieldGreenLow = 0.125f;
constexpr float kShieldGreenHigh = 0.875f;
constexpr float kShieldFadeIn = 0.75f;  // the shield's alpha while more than a second is left
constexpr float kAimGreenHigh = 0.25f;
constexpr float kAimPulseRate = 0.75f;
constexpr float kBobLimit = 0.2f;
constexpr float kBobRate = 2.0f;
constexpr float kMountSwingLimit = 3.0f * CMachine::kPi / 25.0f;
constexpr float kMountSwingRate = 0.5f;
constexpr float kWingSwingRate = 2.0f;
constexpr float kDipRate = 30.0f;
constexpr float kDipDepth = -1.5f;

}  // namespace

void CMachine::UpdateIdleAnimations(float dt) {
    // The shield bars pulse from green to blue; they fade in when caught and out over the last
    // second.
    gfx::Material& shield = m_ShieldMaterial;
    float green = shield.Diffuse.g;
    CFont::PingPong(m_ShieldPulseDirection, kShieldGreenLow, kShieldGreenHigh, 1.0f, green, dt);
    shield.Diffuse.g = shield.Ambient.g = green;
    shield.Diffuse.b = shield.Ambient.b = 1.0f - green;
    float alpha = shield.Diffuse.a;
    if (m_ShieldTime < 1.0f) {
        alpha = m_ShieldTime;
    } else if (m_ShieldTime > 1.0f) {
        alpha = std::min(alpha + dt, kShieldFadeIn);
    }
    shield.Diffuse.a = shield.Ambient.a = alpha;

    // The aiming strip flickers: the greener, the more transparent.
    gfx::Material& aim = m_AimMaterial;
    float aimGreen = aim.Ambient.g;
    CFont::PingPong(m_AimPulseDirection, 0.0f, kAimGreenHigh, kAimPulseRate, aimGreen, dt);
    aim.Ambient.g = aim.Diffuse.g = aimGreen;
    aim.Diffuse.a = aim.Ambient.a = 0.9f - 2.0f * aimGreen;

    CFont::PingPong(m_SwayDirection, -m_SwayLimit, m_SwayLimit, m_SwayRate, m_SwayAngle, dt);
    CFont::PingPong(m_BobDirection, -kBobLimit, kBobLimit, kBobRate, m_Bob, dt);
}

void CMachine::UpdateBodyAnimations(float dt) {
    CFont::PingPong(m_MountSwingDirection, -kMountSwingLimit, kMountSwingLimit, kMountSwingRate,
                    m_MountSwing, dt);

    // A hit wing swings out to the swing limit and back to rest.
    m_SwingLeft += kWingSwingRate * dt * static_cast<float>(m_SwingLeftDirection);
    if (m_SwingLeft < -m_SwingLimit) {
        m_SwingLeft = -m_SwingLimit;
        m_SwingLeftDirection = 1;
    }
    if (m_SwingLeft > 0.0f) {
        m_SwingLeft = 0.0f;
        m_SwingLeftDirection = 0;
    }
    m_SwingRight -= kWingSwingRate * dt * static_cast<float>(m_SwingRightDirection);
    if (m_SwingRight > m_SwingLimit) {
        m_SwingRight = m_SwingLimit;
        m_SwingRightDirection = 1;
    }
    if (m_SwingRight < 0.0f) {
        m_SwingRight = 0.0f;
        m_SwingRightDirection = 0;
    }

    // The bar dips under a bounce and springs back.
    m_Dip += kDipRate * dt * static_cast<float>(m_DipDirection);
    if (m_Dip < kDipDepth) m_DipDirection = 1;
    if (m_Dip > 0.0f) {
        m_Dip = 0.0f;
        m_DipDirection = 0;
    }
}
