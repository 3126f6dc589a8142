#include "machine/laser_beams.h"

ZL_DEFINE_STATIC_OBJECT(CLaserBeamList, g_LaserBeams);
