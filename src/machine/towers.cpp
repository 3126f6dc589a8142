#include "machine/towers.h"

ZL_DEFINE_STATIC_OBJECT(CTowers, g_Towers);
