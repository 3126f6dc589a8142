#include "platform/input/sdl_input_source.h"

#include <SDL.h>

#include "platform/input/sdl_key_map.h"

namespace platform {
namespace {

void Gather(InputGatherer& events, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) return;  // the game makes its own repeats
            const uint8_t code = ScanCodeFromSdl(e.key.keysym.scancode);
            if (code == KEY_NONE) return;
            if (e.type == SDL_KEYDOWN) {
                events.KeyDown(code);
            } else {
                events.KeyUp(code);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int slot = ButtonSlotFromSdl(e.button.button);
            if (slot < 0) return;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                events.ButtonDown(slot);
            } else {
                events.ButtonUp(slot);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            events.TurnWheel(notches * kWheelUnitsPerNotch);
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen elsewhere never reach the window.
                events.ReleaseAll();
                events.SetInputAway(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                // SDL goes on summing the relative movement made for other windows; none of
                // it was meant for the game.
                SDL_GetRelativeMouseState(nullptr, nullptr);
                events.SetInputAway(false);
            }
            return;
        default:
            return;
    }
}

}  // namespace

SdlInputSource::SdlInputSource(Window& window) : m_Events(std::make_shared<InputGatherer>()) {
    std::weak_ptr<InputGatherer> gatherer = m_Events;
    window.AddRawEventListener([gatherer](const void* sdlEvent) {
        if (auto events = gatherer.lock())
            Gather(*events, *static_cast<const SDL_Event*>(sdlEvent));
    });
    // Start with no movement left over from before.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

SdlInputSource::~SdlInputSource() {
    // Relative mode is global to SDL and would otherwise stay on after this source.
    if (m_Exclusive) SDL_SetRelativeMouseMode(SDL_FALSE);
}

bool SdlInputSource::ReadKeyboard(KeyState& keys, int& pressed) {
    m_Events->ReadKeyboard(keys, pressed);
    return true;
}

bool SdlInputSource::ReadMouse(MouseState& mouse) {
    mouse = MouseState{};
    int dx = 0;
    int dy = 0;
    SDL_GetRelativeMouseState(&dx, &dy);
    if (!m_Events->InputAway()) {
        mouse.lX = dx;
        mouse.lY = dy;
    }
    m_Events->ReadButtonsAndWheel(mouse);
    return true;
}

void SdlInputSource::SetMouseExclusive(bool exclusive) {
    // Asked again for the mode it is in, the mouse keeps the movement not yet read.
    if (exclusive == m_Exclusive && m_ModeSet) return;
    m_ModeSet = true;
    m_Exclusive = exclusive;
    SDL_SetRelativeMouseMode(exclusive ? SDL_TRUE : SDL_FALSE);
    // Movement gathered in the other mode does not carry over.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

void SdlInputSource::HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace platform
