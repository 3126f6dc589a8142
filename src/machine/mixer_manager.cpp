#include "machine/mixer_manager.h"

#include <cmath>

#include "field/block_field.h"

ZL_DEFINE_STATIC_OBJECT(CMixerManager, g_Mixers);

void CMixerManager::Spawn(int kind, float dx, float dy, float dz, float x, float y, float z,
                          bool noScore) {
    auto* mixer = new CMixer;
    mixer->m_Position = {x, y, z};
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 0.0f) mixer->m_Direction = {dx / length, dy / length, dz / length};
    mixer->m_Kind = kind >= 0 && kind < kKindCount ? kind : 0;
    mixer->m_NoScore = noScore ? 1 : 0;
    m_List.AppendElement(mixer);
    ++m_Count;
}

void CMixerManager::RemoveOneDestroyed() {
    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        if (node->element->m_Alive != 0) continue;
        if (node->element->m_NoScore == 0 && g_GameBlockField.m_GeneratorMixers > 0)
            --g_GameBlockField.m_GeneratorMixers;
        m_List.Remove(node);
        --m_Count;
        return;
    }
}

void CMixerManager::Clear() {
    m_List.Clear();
    m_Count = 0;
}
