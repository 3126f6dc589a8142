/*
 * Defines g_GameApp, the application object that the game flow reads and changes.
 */
#include "game/game_app.h"

ZL_DEFINE_STATIC_OBJECT(CGameApp, g_GameApp);
