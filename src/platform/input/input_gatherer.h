#pragma once
// The keyboard and mouse events of a device layer, gathered between two polls into the states
// the game reads: keys and buttons through SwitchGatherer (no tap is lost), the wheel summed.

#include "platform/input/input_source.h"
#include "platform/input/switch_gatherer.h"

namespace platform {

class InputGatherer {
public:
    void KeyDown(int scanCode) { m_Keys.Down(scanCode); }
    void KeyUp(int scanCode) { m_Keys.Up(scanCode); }
    void ButtonDown(int button) { m_Buttons.Down(button); }
    void ButtonUp(int button) { m_Buttons.Up(button); }
    void TurnWheel(int units) { m_WheelUnits += units; }
    // The window lost the input: whatever is held goes up.
    void ReleaseAll() {
        m_Keys.ReleaseAll();
        m_Buttons.ReleaseAll();
    }
    // While another window has the input, the mouse's movement is that window's.
    void SetInputAway(bool away) { m_InputAway = away; }
    bool InputAway() const { return m_InputAway; }

    // The key state of this poll and the key that went down in it (KEY_NONE for none).
    void ReadKeyboard(KeyState& keys, int& pressed);
    // The buttons of this poll and the wheel units since the last read.
    void ReadButtonsAndWheel(MouseState& mouse);

private:
    SwitchGatherer<kKeyStateSize> m_Keys;
    SwitchGatherer<kMouseButtonCount> m_Buttons;
    int32_t m_WheelUnits = 0;
    bool m_InputAway = false;
};

}  // namespace platform
