#pragma once
// The floating messages over the playing field (g_Messages). So far the entry points of the game
// flow and the machine, each message kept as it was added; the timing, the texts of the
// messages file, the motion and the drawing join this class.

#include <cstdint>
#include <string>

#include "field/vector3.h"
#include "framework/list.h"
#include "framework/static_object.h"

struct CFloatingMessage {
    int32_t type = 0;  // the messages file's section and text source
    int32_t index = 0;
    std::string text;
    uint32_t colour = 0xFFFFFFFF;
    float size = 1.0f;
    Float3 position{};  // start, in the 1024 x 768 layout
    Float3 midPoint{};
    Float3 endPoint{};
    float blink = 0.0f;  // pulse rate while live; 0 no pulse
};

class CMessageList {
public:
    CMessageList() = default;
    CMessageList(const CMessageList&) = delete;
    CMessageList& operator=(const CMessageList&) = delete;

    bool Add(int32_t type, int32_t index, const std::string& text, uint32_t argb, float size,
             const Float3& start, const Float3& middle, const Float3& end, float blink) {
        auto* node = new CListNode<CFloatingMessage>;
        node->element =
            new CFloatingMessage{type, index, text, argb, size, start, middle, end, blink};
        m_Messages.Append(node);
        ++m_Count;
        return true;
    }
    // Every bonus message (type 0) starts to vanish.
    void DismissBonusMessages() {}
    bool Clear() {
        m_Messages.Clear();
        m_Count = 0;
        return true;
    }
    void Update(float dt) { (void)dt; }

    CList<CFloatingMessage> m_Messages;  // oldest first
    int32_t m_Count = 0;
};

ZL_DECLARE_STATIC_OBJECT(CMessageList, g_Messages);
