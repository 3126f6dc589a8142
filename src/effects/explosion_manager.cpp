#include "effects/explosion_manager.h"

ZL_DEFINE_STATIC_OBJECT(CExplosionManager, g_Explosions);
