#pragma once
// Where the keyboard and mouse states come from: SDL for the game, a scripted source for tests
// and the headless player. A source hands out whole states, read once per main-loop pass; a key
// or button tapped since the last read reads as down in it.

#include <array>
#include <cstdint>

#include "platform/input/key_codes.h"

namespace platform {

// The mouse since the last read: movement in counts, the wheel in wheel units (120 a notch,
// positive away from the user) and the buttons (bit 7 set while down).
struct MouseState {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    std::array<uint8_t, kMouseButtonCount> rgbButtons{};
};

using KeyState = std::array<uint8_t, kKeyStateSize>;

inline constexpr uint8_t kDownBit = 0x80;

class InputSource {
public:
    virtual ~InputSource() = default;

    // The state of every key by scan code (kDownBit while down) and the key that went down
    // since the last read (KEY_NONE for none; the lowest when several did). False when the
    // keyboard cannot be read.
    virtual bool ReadKeyboard(KeyState& keys, int& pressed) = 0;
    // The mouse since the last read; the movement and the wheel start again from 0.
    virtual bool ReadMouse(MouseState& mouse) = 0;

    // Exclusive: the game owns the mouse and gets relative movement without a system pointer;
    // shared: the mouse moves the system pointer as usual.
    virtual void SetMouseExclusive(bool exclusive) = 0;
    // No system cursor over the game's window (the game draws its own pointer).
    virtual void HideCursor() = 0;
};

}  // namespace platform
