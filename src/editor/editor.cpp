#include "editor/editor.h"

ZL_DEFINE_STATIC_OBJECT(CEditor, g_Editor);
