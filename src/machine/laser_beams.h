#pragma once
// The laser beams of the side towers (g_LaserBeams). So far the entry points of the game flow
// and the per-frame update; the beams, their flight and drawing join this class.

#include <cstdint>

#include "framework/static_object.h"

class CLaserBeamList {
public:
    // Frees every beam (level start).
    bool Clear() {
        m_BeamCount = 0;
        return true;
    }
    void Update(float dt) { (void)dt; }

    int32_t m_BeamCount = 0;
    // --- Set by the towers' bonus (bonuses branch). ---
    int32_t m_ColourSet = 0;  // 0, 1 or 2: the colour keys of beams aimed at blocks
};

ZL_DECLARE_STATIC_OBJECT(CLaserBeamList, g_LaserBeams);
