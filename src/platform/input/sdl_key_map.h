#pragma once
// The translation of SDL's key and button numbers into the scan codes and button slots of the
// game's input states. The numbers are SDL's (SDL_Scancode, SDL_BUTTON_*), passed as int so
// that callers need not include SDL.

#include <cstdint>

namespace platform {

// The scan code of an SDL scancode; KEY_NONE for keys a PC keyboard does not have.
uint8_t ScanCodeFromSdl(int sdlScancode);
// One past the highest SDL scancode.
int SdlScancodeCount();
// The SDL scancode of a key name as SDL spells it ("Escape", "Keypad Enter"); 0 when unknown.
int SdlScancodeFromName(const char* name);

// The button slot (0 left, 1 right, 2 middle, 3.. the extra buttons) of an SDL button number;
// -1 for buttons beyond the eight slots.
int ButtonSlotFromSdl(int sdlButton);

}  // namespace platform
