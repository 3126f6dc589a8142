#pragma once
// The two side towers that save lost balls and shoot blocks (g_Towers). So far the state that
// the balls and the block removal write; the aiming, the beams and the drawing join this class.

#include <cstdint>

#include "field/vector3.h"
#include "framework/static_object.h"

class CBlock;

class CTowers {
public:
    uint8_t m_Armed = 0;              // a lost ball is to be shot at
    uint8_t m_Active = 0;             // the towers may fire at a block now
    float m_ActiveTime = 0.0f;        // seconds of block shooting left
    CBlock* m_TargetRight = nullptr;  // each tower's target block, or null
    CBlock* m_TargetLeft = nullptr;
    // Aim directions of the right and the left head; the level start points them down
    // (flow branch).
    Float3 m_AimRight{};
    Float3 m_AimLeft{};
};

ZL_DECLARE_STATIC_OBJECT(CTowers, g_Towers);
