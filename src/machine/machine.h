#pragma once
// The player's machine, the paddle vehicle at the bottom of the field (g_Machine).
// So far only what the level loading sets: the position, and the band half height the start
// position is measured from. The rest of the machine (settings from "rockets.ini", movement,
// width, weapons, models) joins this class.

#include <cstdint>

#include "field/vector3.h"
#include "framework/static_object.h"

class CMachine {
public:
    void SetPosition(float x, float y, float z) { m_Position = {x, y, z}; }

    Float3 m_Position{};    // centre; y and z stay fixed during play
    float m_Height = 1.4f;  // half height of the machine's band ("rockets.ini" height x 0.1)

    // The control sliders of the options page (0..100), kept in the settings file.
    uint8_t m_KeySlider = 50;
    uint8_t m_MouseSlider = 50;
};

ZL_DECLARE_STATIC_OBJECT(CMachine, g_Machine);
