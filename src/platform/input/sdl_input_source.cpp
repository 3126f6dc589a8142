/*
 * Polls SDL for keys, buttons and movement, but gathers the wheel from events, since SDL has no
 * wheel state to poll. The window's listener adds to a shared counter and ReadMouse empties it.
 * The polled states change only when SDL events are pumped, so pumping must come before the reads.
 */
#include "platform/input/sdl_input_source.h"

#include <SDL.h>

#include "platform/input/sdl_key_map.h"

namespace platform {

SdlInputSource::SdlInputSource(Window& window) : m_Wheel(std::make_shared<PendingWheel>()) {
    // The listener holds only a weak pointer: once this source is destroyed, lock() yields null
    // and the wheel event is ignored.
    std::weak_ptr<PendingWheel> wheel = m_Wheel;
    window.AddRawEventListener([wheel](const void* sdlEvent) {
        const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
        if (e.type != SDL_MOUSEWHEEL) return;
        auto pending = wheel.lock();
        if (!pending) return;
        // SDL negates the wheel values when the direction is flipped, so negating again restores
        // the physical direction.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        pending->units += notches * kWheelUnitsPerNotch;
    });
    // Start with no movement left over from before.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

SdlInputSource::~SdlInputSource() {
    // Relative mode is global to SDL and would otherwise stay on after this source.
    if (m_Exclusive) SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool SdlInputSource::ReadKeyboard(KeyState& keys) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state == nullptr) return false;
    keys.fill(0);
    for (int i = 0; i < count; ++i) {
        if (state[i] == 0) continue;
        const uint8_t code = ScanCodeFromSdl(i);
        if (code != KEY_NONE) keys[code] = kDownBit;
    }
    return true;
}

bool SdlInputSource::ReadMouse(MouseState& mouse) {
    mouse = MouseState{};
    int dx = 0;
    int dy = 0;
    SDL_GetRelativeMouseState(&dx, &dy);
    mouse.lX = dx;
    mouse.lY = dy;
    mouse.lZ = m_Wheel->units;
    m_Wheel->units = 0;
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    // SDL numbers buttons from 1 and orders them differently: its right button, 3, lands in slot
    // 1.
    for (int sdlButton = 1; sdlButton <= 8; ++sdlButton) {
        const int slot = ButtonSlotFromSdl(sdlButton);
        if (slot >= 0 && (buttons & SDL_BUTTON(sdlButton)) != 0)
            mouse.rgbButtons[static_cast<std::size_t>(slot)] = kDownBit;
    }
    return true;
}

void SdlInputSource::SetMouseExclusive(bool exclusive) {
    m_Exclusive = exclusive;
    SDL_SetRelativeMouseMode(exclusive ? SDL_TRUE : SDL_FALSE);
    // Movement gathered in the other mode does not carry over.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

void SdlInputSource::HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace platform
