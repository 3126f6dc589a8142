// The machine's horizontal movement: the mouse (unless the right button turns the scene), the
// arrow keys, the body tilt that leans into the movement, and the clamp to the side walls.

#include <algorithm>

#include "field/field.h"
#include "framework/input.h"
#include "game/game_progress.h"
#include "machine/machine.h"

bool CMachine::FirePressed() {
    return g_Input.MouseButtonPressed(0) || g_Input.KeyRepeat(KEY_SPACE);
}

void CMachine::UpdateMovement(float dt) {
    const float x0 = m_Position[0];
    float x = x0;
    bool moved = false;

    // The mouse movement of the frame counts once, in the frame's first step.
    const int32_t mouseX = m_PendingMouseX;
    m_PendingMouseX = 0;

    const bool steerable = g_GameProgress.m_IntroFlight == 0 && m_BreakingApart == 0;
    if (steerable) {
        if (mouseX != 0 && !g_Input.IsMouseButtonDown(1)) {
            const float move = static_cast<float>(mouseX) * m_MouseSensitivity;
            x += move;
            m_Tilt = std::clamp(m_Tilt - move * 0.01f, -m_TiltLimit, m_TiltLimit);
            moved = true;
        }
        const float keyMove = dt * m_KeySpeed;
        if (g_Input.IsKeyDown(KEY_RIGHT)) {
            x += keyMove;
            m_Tilt = std::max(m_Tilt - keyMove * 0.01f, -m_TiltLimit);
            moved = true;
        }
        if (g_Input.IsKeyDown(KEY_LEFT)) {
            x -= keyMove;
            m_Tilt = std::min(m_Tilt + keyMove * 0.01f, m_TiltLimit);
            moved = true;
        }
    }

    // The clamp always applies; a machine wider than the field ends at W - half width.
    const float w = g_Field.m_HalfWidth;
    if (m_HalfWidth - w > x) x = m_HalfWidth - w;
    if (w - m_HalfWidth < x) x = w - m_HalfWidth;
    m_Position[0] = x;
    m_LastMoveX = x - x0;

    if (!moved) {
        const float back = kTiltReturnRate * dt;
        if (m_Tilt > 0.0f)
            m_Tilt = std::max(m_Tilt - back, 0.0f);
        else if (m_Tilt < 0.0f)
            m_Tilt = std::min(m_Tilt + back, 0.0f);
    }
}
