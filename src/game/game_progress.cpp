/*
 * Defines the single global game-progress object that the game's code shares.
 */
#include "game/game_progress.h"

ZL_DEFINE_STATIC_OBJECT(CGameProgress, g_GameProgress);
