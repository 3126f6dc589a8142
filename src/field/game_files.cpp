/*
 * Gives g_GameFiles its definition, matching the declaration in the header.
 */
#include "field/game_files.h"

ZL_DEFINE_STATIC_OBJECT(CGameFiles, g_GameFiles);
