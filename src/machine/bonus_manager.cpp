#include "machine/bonus_manager.h"

ZL_DEFINE_STATIC_OBJECT(CBonusManager, g_Bonuses);

bool CBonusManager::AddBonus(float x, float y, float /*z*/, uint8_t kind, bool /*fixed*/) {
    auto* bonus = new CBonus;
    bonus->m_Position = {x, y, 0.0f};
    bonus->m_Kind = kind;
    bonus->m_ShownKind = kind;
    m_List.AppendElement(bonus);
    ++m_Count;
    return true;
}

void CBonusManager::AddBonusIfAny(float x, float y, float z, int32_t kind, bool fixed) {
    if (kind >= 0) AddBonus(x, y, z, static_cast<uint8_t>(kind), fixed);
}

bool CBonusManager::Clear() {
    m_List.Clear();
    m_Count = 0;
    return true;
}
