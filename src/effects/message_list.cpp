#include "effects/message_list.h"

ZL_DEFINE_STATIC_OBJECT(CMessageList, g_Messages);
