#include "machine/machine.h"

ZL_DEFINE_STATIC_OBJECT(CMachine, g_Machine);
