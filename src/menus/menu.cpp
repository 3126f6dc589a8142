#include "menus/menu.h"

CMenu* g_pMenu = nullptr;
