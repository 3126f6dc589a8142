// The UI animators of g_Font and the bouncing-value utilities other subsystems use.

#include <cmath>

#include "framework/font.h"

namespace {

// Keeps a value inside [low, high]: at a bound it is set to the bound and turns.
void Turn(float& value, float& direction, float low, float high) {
    if (value > high) {
        value = high;
        direction = -direction;
    } else if (value < low) {
        value = low;
        direction = -direction;
    }
}

}  // namespace

void CFont::Animate(float t) {
    // The minus sign makes direction 1 shrink the scale and -1 grow it. A starts at 0.8 with 1 and
    // B at 1.2 with -1, so both hit their bound on the first step, turn, and then move opposite to
    // each other.
    m_LetterScaleA += -m_LetterRate * m_LetterDirA * t;
    Turn(m_LetterScaleA, m_LetterDirA, m_LetterScaleMin, m_LetterScaleMax);
    m_LetterScaleB += -m_LetterRate * m_LetterDirB * t;
    Turn(m_LetterScaleB, m_LetterDirB, m_LetterScaleMin, m_LetterScaleMax);

    m_Pulse += t * m_PulseDir * m_PulseRate;
    Turn(m_Pulse, m_PulseDir, 1.0f, m_PulseMax);

    m_OffsetX += t * m_OffsetXRate * m_OffsetXDir;
    Turn(m_OffsetX, m_OffsetXDir, 0.0f, m_OffsetXMax);
    m_OffsetY += t * m_OffsetYRate * m_OffsetYDir;
    Turn(m_OffsetY, m_OffsetYDir, 0.0f, m_OffsetYMax);

    m_Alpha += t * m_AlphaRate * m_AlphaDir;
    Turn(m_Alpha, m_AlphaDir, m_AlphaMin, 255.0f);

    // While pulsing, the scale swings between 1.0 and 1.1 at twice m_PulseRate, 0.2 per time unit
    // by default. Once the flag clears it shrinks back to exactly 1.0, and the direction is reset
    // so that the next pulse starts by growing.
    if (m_bCursorPulsing) {
        m_CursorPulse += t * m_PulseRate * 2.0f * m_CursorPulseDir;
        Turn(m_CursorPulse, m_CursorPulseDir, 1.0f, 1.1f);
    } else {
        if (m_CursorPulse > 1.0f) m_CursorPulse -= t * m_PulseRate * 2.0f;
        if (m_CursorPulse <= 1.0f) {
            m_CursorPulse = 1.0f;
            m_CursorPulseDir = 1.0f;
        }
    }
}

void CFont::PingPong(float& speed, float low, float high, float rate, float& value,
                     float timeStep) {
    value += rate * speed * timeStep;
    if (value > high) {
        value = high;
        speed = -speed;
    } else if (value < low) {
        value = low;
        speed = -speed;
    }
}

// The upper bound is high times count squared, and each return to low uses up one count. With high
// 2 and count 3 the peaks are 18, 8 and 2; at count 0 value and speed stay as they are.
void CFont::PingPongCounted(int& count, float& speed, float low, float high, float rate,
                            float& value, float timeStep) {
    if (count == 0) return;
    value += rate * speed * timeStep;
    const float top = high * static_cast<float>(count) * static_cast<float>(count);
    if (value > top) {
        value = top;
        speed = -speed;
    } else if (value < low) {
        value = low;
        speed = -speed;
        --count;
    }
}

void CFont::BounceStep(float amplitude, int totalBounces, int& bouncesLeft, math::Vec3& direction,
                       float pullX, float pullY, float pullZ, float pullStrength, float& height,
                       float timeStep) {
    // No bounces left, or none to share the amplitude between.
    if (bouncesLeft <= 0 || totalBounces <= 0) return;
    // The speed drops with each bounce used: amplitude 10 with 2 of 4 bounces left gives 5.
    const float speed =
        amplitude * static_cast<float>(bouncesLeft) / static_cast<float>(totalBounces);
    if (direction.z < 1.0f)
        direction += math::Vec3{pullX, pullY, pullZ} * (pullStrength * timeStep);
    if (std::fabs(direction.z) > 1.0f) direction = math::Normalize(direction);
    // A positive z lowers the height, so flipping z at the floor sends the next step upwards.
    height -= timeStep * speed * direction.z;
    if (height < 0.0f) {
        height = 0.0f;
        --bouncesLeft;
        direction.z = -direction.z;
        direction = math::Normalize(direction);
    }
}
