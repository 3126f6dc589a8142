#pragma once
// The level editor (g_Editor). So far only the three level-size words, which the game's level
// reader writes too and the machine and the towers read. The cursor, the current level file,
// the bonus counts and the key commands join this class.

#include <cstdint>

#include "framework/static_object.h"

class CEditor {
public:
    // Starts editing level `index` of the current pack (the editor fills this in).
    void NewLevel(int32_t index);

    int32_t m_Rows = 10;     // level size Y
    int32_t m_Columns = 10;  // level size X
    int32_t m_Layers = 10;   // level size Z
};

ZL_DECLARE_STATIC_OBJECT(CEditor, g_Editor);
