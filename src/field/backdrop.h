#pragma once
// The level's backdrop (g_Backdrop, no data of its own): a textured landscape cube for backdrop
// indices 0 and 1, a textured sky sphere for 2 to 10. Centred on the origin and turned with the
// scene; drawn first in the playing and the editor scenes, with the depth test off.

#include <cstdint>

#include "platform/gfx/device.h"

class CBackdrop {
public:
    // Draws the backdrop of g_Field's backdrop index; an index outside 0..10 draws index 0.
    void Render(gfx::Device* device);

    // The texture-set slot (g_Font.m_pBackgrounds) of the landscape's first and second texture
    // for index 0 or 1, and of the sky for 2..10.
    static int FirstTextureSlot(int32_t index);
    static int SecondTextureSlot(int32_t index);
    // The index drawn for a level's index: itself within 0..10, else 0.
    static int32_t DrawnIndex(int32_t index);
};

extern CBackdrop g_Backdrop;
