/*
 * Turns the gathered switches into the byte states of one poll, kDownBit for down and 0 for up.
 */
#include "platform/input/input_gatherer.h"

namespace platform {

void InputGatherer::ReadKeyboard(KeyState& keys, int& pressed) {
    std::array<bool, kKeyStateSize> down{};
    m_Keys.Read(down, pressed);
    if (pressed < 0) pressed = KEY_NONE;
    for (std::size_t i = 0; i < down.size(); ++i)
        keys[i] = down[i] ? kDownBit : 0;
}

// Writes neither lX nor lY, so movement already in `mouse` stays as it was.
void InputGatherer::ReadButtonsAndWheel(MouseState& mouse) {
    std::array<bool, kMouseButtonCount> down{};
    int pressed = -1;
    m_Buttons.Read(down, pressed);
    for (std::size_t i = 0; i < down.size(); ++i)
        mouse.rgbButtons[i] = down[i] ? kDownBit : 0;
    mouse.lZ = m_WheelUnits;
    m_WheelUnits = 0;
}

}  // namespace platform
