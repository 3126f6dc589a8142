#pragma once
// The mixers, the floating enemies that generator blocks release (g_Mixers). So far the mixer
// records with what the balls and the generators read, the spawn and the removal of destroyed
// mixers; the flight, the bounces, the scoring, the models and the drawing join this class.

#include <cstdint>

#include "field/vector3.h"
#include "framework/list.h"
#include "framework/static_object.h"

struct CMixer {
    // The first four floats are the position and the radius: the collision tests' body.
    Float3 m_Position{};
    float m_Radius = 5.5f;
    Float3 m_Direction{};  // unit flight direction
    uint8_t m_NoScore = 0;
    uint8_t m_Alive = 1;  // cleared when the mixer is destroyed
    int32_t m_Kind = 0;   // 0..5
};

class CMixerManager {
public:
    static constexpr int kKindCount = 6;

    CMixerManager() = default;
    CMixerManager(const CMixerManager&) = delete;
    CMixerManager& operator=(const CMixerManager&) = delete;

    // Appends a mixer of the kind (above 5: kind 0) at the position, flying along the
    // normalised direction.
    void Spawn(int kind, float dx, float dy, float dz, float x, float y, float z, bool noScore);
    // Removes the first destroyed mixer; the generator blocks' live-mixer count falls with it.
    void RemoveOneDestroyed();
    void Clear();

    CList<CMixer> m_List;  // the mixers
    uint8_t m_Count = 0;   // number of mixers in m_List
};

ZL_DECLARE_STATIC_OBJECT(CMixerManager, g_Mixers);
