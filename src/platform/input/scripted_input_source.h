#pragma once
// An input source driven by a script instead of devices: tests and the headless player set keys
// and buttons, move the mouse and turn the wheel, and see which mouse mode the game asked for.

#include "platform/input/input_source.h"

namespace platform {

class ScriptedInputSource final : public InputSource {
public:
    void SetKey(int scanCode, bool down);
    void ReleaseAllKeys();
    void SetButton(int button, bool down);
    // Movement in counts, summed until the next read.
    void MoveMouse(int dx, int dy);
    // Wheel movement in notches (positive away from the user), summed until the next read.
    void TurnWheel(int notches);
    // Makes the next reads fail (a lost device) or succeed again.
    void SetReadsFail(bool fail) { m_ReadsFail = fail; }

    bool MouseExclusive() const { return m_Exclusive; }
    bool CursorHidden() const { return m_CursorHidden; }
    int MouseModeChanges() const { return m_ModeChanges; }

    bool ReadKeyboard(KeyState& keys, int& pressed) override;
    bool ReadMouse(MouseState& mouse) override;
    void SetMouseExclusive(bool exclusive) override;
    void HideCursor() override { m_CursorHidden = true; }

private:
    KeyState m_Keys{};
    KeyState m_LastRead{};
    MouseState m_Mouse;
    bool m_ReadsFail = false;
    bool m_Exclusive = false;
    bool m_CursorHidden = false;
    int m_ModeChanges = 0;
};

}  // namespace platform
