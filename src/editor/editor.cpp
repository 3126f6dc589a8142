#include "editor/editor.h"

ZL_DEFINE_STATIC_OBJECT(CEditor, g_Editor);

void CEditor::NewLevel(int32_t /*index*/) {}
