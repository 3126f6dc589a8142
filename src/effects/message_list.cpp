/*
 * Shows floating texts that slide in, stay, drift off and vanish. Add takes the timing and usually
 * the text from a settings file chosen by language, and places the message in the appear state.
 * Update moves each message through appear, live, vanish and dead, then removes the dead ones in
 * the same call, so Draw does not meet them. Position and opacity change together, and a message
 * with a blink rate skips the slide and pulses instead.
 */
#include "effects/message_list.h"

#include "framework/font.h"
#include "game/game_app.h"
#include "platform/os/ini_file.h"

ZL_DEFINE_STATIC_OBJECT(CMessageList, g_Messages);

namespace {

constexpr float kPulseLow = 50.0f;
constexpr float kPulseHigh = 255.0f;
constexpr float kLowestQuarter = 0.75f;

// Null both when no application is active and when the active one is of another class; the helpers
// below then fall back to English and a scale of 1.
const CGameApp* GameApp() {
    return dynamic_cast<const CGameApp*>(g_pActiveApp);
}

bool English() {
    const CGameApp* app = GameApp();
    return app == nullptr || app->m_bEnglish != 0;
}

float UiScaleX() {
    const CGameApp* app = GameApp();
    return app != nullptr ? app->m_UiScale[0] : 1.0f;
}

void BackBufferSize(float& width, float& height) {
    uint32_t w = 0, h = 0;
    if (g_pActiveApp != nullptr) {
        // The device is asked when there is one, otherwise the stored description is used. A
        // dimension of zero, as with no application, becomes 1024 or 768.
        const gfx::SurfaceDesc desc = g_pActiveApp->m_pDevice != nullptr
                                          ? g_pActiveApp->m_pDevice->GetBackBufferDesc()
                                          : g_pActiveApp->m_BackBufferDesc;
        w = desc.Width;
        h = desc.Height;
    }
    width = static_cast<float>(w != 0 ? w : 1024);
    height = static_cast<float>(h != 0 ? h : 768);
}

// The timing section of a type, null for a type without one.
const char* TimingSection(int32_t type) {
    // Type -1 shares the timing of type 1 but brings its own text. A null here makes Add refuse
    // the message, except for TYPE_POINTS, which needs no section.
    switch (type) {
        case 0:
            return "bonus_messages_config";
        case 1:
        case -1:
            return "game_messages_config";
        case 2:
            return "game_messages_config_1";
        case 3:
            return "game_messages_config_2";
        case 4:
            return "game_messages_config_3";
        default:
            return nullptr;
    }
}

// One factor for all axes, taken from the horizontal UI scale, keeps the shape of the path.
math::Vec3 Scaled(const math::Vec3& p, float s) {
    return {p[0] * s, p[1] * s, p[2] * s};
}

}  // namespace

bool CMessageList::Add(int32_t type, int32_t index, const std::string& text, uint32_t argb,
                       float size, const math::Vec3& start, const math::Vec3& middle,
                       const math::Vec3& end, float blink) {
    const char* timing = TimingSection(type);
    // Refused before the message is allocated, so nothing has to be freed.
    if (timing == nullptr && type != TYPE_POINTS) return false;
    const std::string path = os::DataFilePath(English() ? "messages.ini" : "messages_rus.ini");
    const float sx = UiScaleX();

    auto* m = new CFloatingMessage;
    m->position = Scaled(start, sx);
    m->midPoint = Scaled(middle, sx);
    m->endPoint = Scaled(end, sx);
    // Covers the first leg, start to middle. UpdateAppear turns it to the second leg, middle to
    // end, on arrival.
    m->direction = math::Normalize(m->midPoint - m->position);
    m->colour = argb;
    m->alpha = 0.0f;
    m->size = size;
    m->state = CFloatingMessage::STATE_APPEAR;
    m->type = type;
    m->index = index;
    m->blink = blink;

    if (type == TYPE_POINTS) {
        // Fixed timing: about 0.39 seconds to full opacity (255 / 650), one second of display and
        // about 0.26 seconds to vanish.
        m->life = 1.0f;
        m->appearRate = 650.0f;
        m->vanishRate = 1000.0f;
        m->appearSpeed = 150.0f;
        m->vanishSpeed = 100.0f;
    } else {
        // Stored in hundredths of a second, so the fallback of 100 is one second.
        m->life =
            static_cast<float>(os::GetPrivateProfileInt(timing, "time_live", 100, path)) * 0.01f;
        // One setting drives both opacity and movement, so a slide that ends by reaching full
        // opacity covers about 255 units times the UI scale at any speed. The fallback of 50 takes
        // 5.1 seconds for it.
        m->appearRate = m->appearSpeed =
            static_cast<float>(os::GetPrivateProfileInt(timing, "speed_create", 50, path));
        m->vanishRate = m->vanishSpeed =
            static_cast<float>(os::GetPrivateProfileInt(timing, "speed_destroy", 100, path));
    }

    // These two kinds show the caller's text, cut to the limit. The others ignore it and look
    // their text up by index, such as bonus_7 for index 7.
    if (type == TYPE_POINTS || type == -1) {
        m->text = text.substr(0, kMaxTextLength);
    } else if (type == TYPE_BONUS) {
        m->text = os::GetPrivateProfileString("bonus_messages", "bonus_" + std::to_string(index),
                                              "", path, 255);
    } else {
        m->text = os::GetPrivateProfileString("game_messages", "message_" + std::to_string(index),
                                              "", path, 255);
    }

    m_Messages.AppendElement(m);
    return true;
}

void CMessageList::UpdateAppear(CFloatingMessage& m, float dt) {
    // A blinking message goes live at its start position, at the low end of the pulse, and keeps
    // its first direction because the turn at the end of this method is skipped.
    if (m.blink != 0.0f) {
        m.alpha = kPulseLow;
        m.state = CFloatingMessage::STATE_LIVE;
        return;
    }
    float width, height;
    BackBufferSize(width, height);
    // The slide stops at a band around the middle: at a width of 1024, from 460.8 to 563.2 in
    // English. The other language uses different edges, with a nearer right one for type 4.
    float a = 0.45f, b = 0.55f;
    if (!English()) {
        a = 0.43f;
        b = m.type == 4 ? 0.48f : 0.57f;
    }
    const float left = a * width, right = b * width;
    const math::Vec3& p = m.position;
    const float dx = m.direction.x;
    // A message goes on sliding while it is in the lowest quarter, has not yet reached the near
    // edge of the band in its direction of travel, or has no sideways movement. Reaching full
    // opacity ends the slide in all these cases.
    const bool sliding = p.y > kLowestQuarter * height || (p.x <= left && dx > 0.0f) ||
                         (p.x >= right && dx < 0.0f) || dx == 0.0f;
    if (m.alpha < 255.0f && sliding) {
        m.position += m.direction * (m.appearSpeed * dt * UiScaleX());
        m.alpha += m.appearRate * dt;
        // The cap lets the next update fail the test above and take the arrival branch.
        if (m.alpha > 255.0f) m.alpha = 255.0f;
        return;
    }
    // Arrived: a message that overshot the middle band is set back onto its edge.
    if (p.y < kLowestQuarter * height) {
        // At a width of 1024 a message moving right that has got to 470 is put back to 460.8. The
        // two corrections exclude each other, as dx has one sign.
        if (dx > 0.0f && p.x > left) m.position.x = left;
        if (dx < 0.0f && p.x < right) m.position.x = right;
    }
    // A message that reaches the band before it has faded in jumps to full opacity here.
    m.alpha = 255.0f;
    m.direction = math::Normalize(m.endPoint - m.midPoint);
    m.state = CFloatingMessage::STATE_LIVE;
}

void CMessageList::UpdateLive(CFloatingMessage& m, float dt) {
    if (m.blink != 0.0f) {
        // The pulse belongs to the list, not the message, so all blinking messages share one
        // brightness. A blink rate of 410 crosses the range of 205 in half a second; each end
        // clamps the value and reverses it.
        m_Pulse += m_PulseDirection * m.blink * dt;
        if (m_Pulse > kPulseHigh) {
            m_Pulse = kPulseHigh;
            m_PulseDirection = -1.0f;
        } else if (m_Pulse < kPulseLow) {
            m_Pulse = kPulseLow;
            m_PulseDirection = 1.0f;
        }
        m.alpha = m_Pulse;
    }
    // Life is spent in this state alone, so a long slide does not shorten the display time.
    m.life -= dt;
    if (m.life <= 0.0f) m.state = CFloatingMessage::STATE_VANISH;
}

void CMessageList::Update(float dt) {
    for (auto* node = m_Messages.head; node != nullptr; node = node->next) {
        CFloatingMessage& m = *node->element;
        switch (m.state) {
            case CFloatingMessage::STATE_APPEAR:
                UpdateAppear(m, dt);
                break;
            case CFloatingMessage::STATE_LIVE:
                UpdateLive(m, dt);
                break;
            case CFloatingMessage::STATE_VANISH:
                m.position += m.direction * (m.vanishSpeed * dt);
                // Fading starts from the current alpha, so a blinking message caught at the low
                // end of its pulse is gone sooner than one at full opacity.
                m.alpha -= m.vanishRate * dt;
                if (m.alpha <= 0.0f) m.state = CFloatingMessage::STATE_DEAD;
                break;
            default:
                break;
        }
    }
    // Removal has its own pass, with the next node fetched before the current one can go.
    for (auto* node = m_Messages.head; node != nullptr;) {
        auto* next = node->next;
        if (node->element->state == CFloatingMessage::STATE_DEAD) m_Messages.Remove(node);
        node = next;
    }
}

void CMessageList::Draw() {
    if (!g_FontObject.Alive()) return;
    for (auto* node = m_Messages.head; node != nullptr; node = node->next) {
        const CFloatingMessage& m = *node->element;
        // Clamped before the cast, since converting a negative float to unsigned is undefined and
        // a value above 255 would lose its top bits in the shift.
        const float a = m.alpha < 0.0f ? 0.0f : m.alpha > 255.0f ? 255.0f : m.alpha;
        const uint32_t colour = (static_cast<uint32_t>(a) << 24) | (m.colour & 0x00FFFFFF);
        g_Font.DrawText(m.text.c_str(), m.position.x, m.position.y, false, m.size * 1.9f,
                        m.size * 1.7f, colour);
    }
}

void CMessageList::DismissBonusMessages() {
    for (auto* node = m_Messages.head; node != nullptr; node = node->next) {
        CFloatingMessage& m = *node->element;
        if (m.type != TYPE_BONUS) continue;
        // Works from any state and keeps the current alpha, so a half-faded message vanishes from
        // there. The direction is set here because a message dismissed while appearing has not yet
        // been turned to its second leg.
        m.state = CFloatingMessage::STATE_VANISH;
        m.direction = math::Normalize(m.endPoint - m.midPoint);
    }
}

// The pulse and its direction are left alone, so the next blinking message continues from the old
// brightness.
bool CMessageList::Clear() {
    m_Messages.Clear();
    return true;
}

void CMessageList::Release() {
    m_Messages.Clear();
}
