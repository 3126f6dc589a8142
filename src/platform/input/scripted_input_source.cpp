/*
 * Holds a keyboard and mouse state that the setters change and the reads copy out. Keys and
 * buttons stay until set again; movement and wheel add up until a successful ReadMouse.
 */
#include "platform/input/scripted_input_source.h"

namespace platform {

void ScriptedInputSource::SetKey(int scanCode, bool down) {
    if (scanCode < 0 || scanCode >= kKeyStateSize) return;
    m_Keys[static_cast<std::size_t>(scanCode)] = down ? kDownBit : 0;
}

void ScriptedInputSource::ReleaseAllKeys() {
    m_Keys.fill(0);
}

void ScriptedInputSource::SetButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    m_Mouse.rgbButtons[static_cast<std::size_t>(button)] = down ? kDownBit : 0;
}

void ScriptedInputSource::MoveMouse(int dx, int dy) {
    m_Mouse.lX += dx;
    m_Mouse.lY += dy;
}

void ScriptedInputSource::TurnWheel(int notches) {
    m_Mouse.lZ += notches * kWheelUnitsPerNotch;
}

bool ScriptedInputSource::ReadKeyboard(KeyState& keys, int& pressed) {
    pressed = KEY_NONE;
    // A failed read leaves m_LastRead alone, so a key still down later counts as new then.
    if (m_ReadsFail) return false;
    keys = m_Keys;
    // The lowest newly down code wins: with 30 and 44 both new, pressed is 30, and 44 goes
    // unreported while held, as m_LastRead then has it.
    for (int code = 1; code < kKeyStateSize && pressed == KEY_NONE; ++code) {
        const auto i = static_cast<std::size_t>(code);
        if ((m_Keys[i] & kDownBit) != 0 && (m_LastRead[i] & kDownBit) == 0) pressed = code;
    }
    m_LastRead = m_Keys;
    return true;
}

bool ScriptedInputSource::ReadMouse(MouseState& mouse) {
    if (m_ReadsFail) return false;
    mouse = m_Mouse;
    m_Mouse.lX = m_Mouse.lY = m_Mouse.lZ = 0;
    return true;
}

void ScriptedInputSource::SetMouseExclusive(bool exclusive) {
    m_Exclusive = exclusive;
    ++m_ModeChanges;
}

}  // namespace platform
