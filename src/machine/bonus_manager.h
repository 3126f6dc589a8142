#pragma once
// The falling bonuses (g_Bonuses): capsules that drop from destroyed blocks and mixers toward the
// machine. So far the list of added bonuses with their position and kind; the settings from
// "bonuses.ini", the motion, the catching, the timed drops and the models join this class.

#include <cstdint>

#include "field/vector3.h"
#include "framework/list.h"
#include "framework/static_object.h"

struct CBonus {
    Float3 m_Position{};  // centre of the capsule; z is always created as 0
    uint8_t m_Kind = 0;   // the kind whose effect a catch applies
    uint8_t m_ShownKind = 0;
};

class CBonusManager {
public:
    CBonusManager() = default;
    CBonusManager(const CBonusManager&) = delete;
    CBonusManager& operator=(const CBonusManager&) = delete;

    // Appends a bonus of the kind at (x, y); z is not used.
    bool AddBonus(float x, float y, float z, uint8_t kind, bool fixed);
    // AddBonus for a kind 0 or above; a negative kind (a block without a bonus) adds nothing.
    void AddBonusIfAny(float x, float y, float z, int32_t kind, bool fixed);
    bool Clear();

    CList<CBonus> m_List;  // the bonuses
    uint8_t m_Count = 0;   // number of bonuses in m_List
    // Seconds until the next Next bonus may drop; 3.5 at every level start (flow branch).
    float m_NextDropTimer = 0.0f;
};

ZL_DECLARE_STATIC_OBJECT(CBonusManager, g_Bonuses);
