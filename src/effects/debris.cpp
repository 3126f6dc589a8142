#include "effects/debris.h"

ZL_DEFINE_STATIC_OBJECT(CDebris, g_Debris);

bool CDebris::Spawn(float, float, float, uint32_t, int32_t, int32_t, int32_t, int32_t) {
    return true;
}
