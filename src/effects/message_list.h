#pragma once
// The floating messages over the playing field (g_Messages): the name of a caught bonus, the
// level announcement, the level-complete and game-over words, "+200" at a destroyed mixer. A
// message slides from its start point toward its middle point while fading in, rests for its
// lifetime (optionally pulsing), then slides toward its end point while fading out. Texts and
// timing come from "messages.ini" ("messages_rus.ini" for the second language), read again for
// every message. Points are given in the 1024 x 768 layout.

#include <cstdint>
#include <string>

#include "framework/list.h"
#include "framework/static_object.h"
#include "platform/math/matrix.h"

struct CFloatingMessage {
    // The states, in the order a message goes through them.
    static constexpr int32_t STATE_DEAD = 0;
    static constexpr int32_t STATE_VANISH = 1;
    static constexpr int32_t STATE_LIVE = 2;
    static constexpr int32_t STATE_APPEAR = 3;

    math::Vec3 position;      // screen pixels
    math::Vec3 midPoint;      // where it rests
    math::Vec3 endPoint;      // where it leaves to
    math::Vec3 direction;     // unit direction of the current slide
    uint32_t colour = 0;      // only the RGB part is drawn; the alpha comes from `alpha`
    float appearRate = 0.0f;  // alpha per second while appearing
    float vanishRate = 0.0f;
    float appearSpeed = 0.0f;  // pixels per second while appearing
    float vanishSpeed = 0.0f;
    float life = 0.0f;   // seconds left in the live state
    float alpha = 0.0f;  // 0..255
    float size = 1.0f;   // text scale
    std::string text;    // at most 255 characters
    int32_t state = STATE_APPEAR;
    int32_t type = 0;    // the message type (timing section and text source)
    int32_t index = 0;   // the text's number in its section
    float blink = 0.0f;  // pulse rate while live; 0: no pulse
};

class CMessageList {
public:
    static constexpr int32_t TYPE_BONUS = 0;
    static constexpr int32_t TYPE_POINTS = -10;
    static constexpr std::size_t kMaxTextLength = 255;

    CMessageList() = default;
    CMessageList(const CMessageList&) = delete;
    CMessageList& operator=(const CMessageList&) = delete;

    // A new message of the type: the text from the messages file by index (types 0 to 4) or the
    // text given (types -1 and -10). A type without a timing section adds nothing and gives
    // false.
    bool Add(int32_t type, int32_t index, const std::string& text, uint32_t argb, float size,
             const math::Vec3& start, const math::Vec3& middle, const math::Vec3& end, float blink);
    // One update step; the messages that died are removed.
    void Update(float dt);
    // Every message in the bitmap font.
    void Draw();
    // Every bonus message starts to vanish, whatever its state.
    void DismissBonusMessages();
    // Frees every message (level start).
    bool Clear();
    // Frees every message (final clean-up).
    void Release();

    CList<CFloatingMessage> m_Messages;  // oldest first
    // The pulse every pulsing message shares: 50..255, rising first.
    float m_Pulse = 0.0f;
    float m_PulseDirection = 1.0f;

private:
    void UpdateAppear(CFloatingMessage& m, float dt);
    void UpdateLive(CFloatingMessage& m, float dt);
};

ZL_DECLARE_STATIC_OBJECT(CMessageList, g_Messages);
