#pragma once
// The player's machine, the paddle vehicle at the bottom of the field (g_Machine).
// So far only what the level loading sets: the position, and the band half height the start
// position is measured from. The rest of the machine (settings from "rockets.ini", movement,
// width, weapons, models) joins this class.

#include <cstdint>

#include "field/material.h"
#include "field/vector3.h"
#include "framework/static_object.h"

// Weapon values of m_Weapon.
inline constexpr int32_t WEAPON_NONE = 0;

class CMachine {
public:
    void SetPosition(float x, float y, float z) { m_Position = {x, y, z}; }

    Float3 m_Position{};    // centre; y and z stay fixed during play
    float m_Height = 1.4f;  // half height of the machine's band ("rockets.ini" height x 0.1)

    // The control sliders of the options page (0..100), kept in the settings file.
    uint8_t m_KeySlider = 50;
    uint8_t m_MouseSlider = 50;

    // --- Read and written by the balls and the block rules (balls branch). ---
    // The level-complete sequence: arms the level-end countdown, switches the side towers off,
    // bursts particles at every ball and removes the balls (machine_finish_level.cpp).
    void FinishLevel();

    float m_HalfWidth = 15.0f;           // current half width ("base_width" x 0.1)
    float m_ShieldTime = 0.0f;           // seconds of shield left, 0 = none
    field::Material m_ShieldMaterial{};  // its diffuse and ambient alpha show the shield
    float m_LastMoveX = 0.0f;            // x distance moved in the last update step
    float m_Dip = 0.0f;                  // vertical dip of the body after a ball bounce
    int32_t m_DipDirection = 0;          // -1 starts a dip
    uint8_t m_Magnet = 0;                // a touching ball is caught
    int32_t m_Weapon = WEAPON_NONE;      // current weapon
    int32_t m_ShakeCount = 0;            // remaining super-shot shake half-swings
    int32_t m_SuperCharge = 0;           // super-charge parts 0..3
    uint8_t m_BreakingApart = 0;         // the machine is breaking apart
    int32_t m_SwingLeftDirection = 0;    // -1 starts the left wing's swing
    int32_t m_SwingRightDirection = 0;   // -1 starts the right wing's swing
    uint8_t m_BomberFlying = 0;          // flying objects under way in this step
    uint8_t m_MissileFlying = 0;
    uint8_t m_IonBeamFlying = 0;
};

ZL_DECLARE_STATIC_OBJECT(CMachine, g_Machine);
