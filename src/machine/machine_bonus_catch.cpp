// The catch of falling bonuses (step 8 of the machine's update): a bonus whose box touches the
// machine's band turns away, rising and shrinking; unless it is swallowed its effect applies and
// its name floats up from where it was caught.

#include <string>

#include "effects/message_list.h"
#include "field/ball_set.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/scene_camera.h"
#include "machine/bonus_catalogue.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/ini_file.h"

namespace {

constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
// A caught bonus rises at 5 units per second while it vanishes.
constexpr float kCaughtSpeed = -5.0f;
constexpr int32_t kFullCharge = 3;
constexpr float kTextRise = 30.0f;    // the text starts this far above the bonus
constexpr float kTextDrift = 100.0f;  // and drifts this far sideways as it fades
constexpr float kTextSize = 0.45f;

bool IsWeaponKind(uint8_t kind) {
    return kind == BONUS_MISSILE || kind == BONUS_MACHINE_GUN || kind == BONUS_GUN ||
           kind == BONUS_ION_CANNON;
}

bool AnyBallInPlay() {
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next) {
        if (node->element->m_InPlay != 0) return true;
    }
    return false;
}

// Random becomes any other kind but Random, Next and Battery, which become Incr.
uint8_t DrawRandomKind() {
    os::Srand(os::TimeGetTime());
    const auto kind = static_cast<uint8_t>(os::Rand() % kBonusKindCount);
    if (kind == BONUS_RANDOM || kind == BONUS_NEXT || kind == BONUS_BATTERY) return BONUS_WIDER;
    return kind;
}

// The bonus's name as the messages file gives it (empty when missing).
std::string BonusMessageText(uint8_t kind) {
    const char* file = g_GameApp.m_bEnglish != 0 ? "messages.ini" : "messages_rus.ini";
    const std::string key = "bonus_" + std::to_string(kind + 1);
    return os::GetPrivateProfileString("bonus_messages", key, "", os::DataFilePath(file));
}

// The floating name of a caught bonus, centred on it in the 1024 x 768 layout, 30 above it.
void AnnounceBonus(const CBonus& bonus, uint8_t kind, uint32_t colour) {
    g_Messages.DismissBonusMessages();
    const std::string text = BonusMessageText(kind);
    const float halfWidth = static_cast<float>(g_Font.GetTextWidth(text.c_str())) * 0.5f;

    gfx::Device* device = SceneDevice();
    const math::Viewport viewport =
        device != nullptr ? device->GetViewport() : math::Viewport{0, 0, 1024, 768, 0.0f, 1.0f};
    const math::Matrix world = SceneRotation();
    math::Vec3 screen;
    math::Vec3Project(&screen, &bonus.m_Position, &viewport, &g_ProjectionMatrix, &g_ViewMatrix,
                      &world);
    const float sx = screen.x / g_GameApp.m_UiScale[0];
    const float ty = screen.y / g_GameApp.m_UiScale[1] - kTextRise;
    const float sz = screen.z;

    const math::Vec3 start{sx - halfWidth, ty, sz};
    const float drift = colour == kGreen ? kTextDrift : -kTextDrift;
    const math::Vec3 end{sx + drift - halfWidth, ty, sz};
    g_Messages.Add(0, kind + 1, "", colour, kTextSize * g_GameApp.m_UiScale[0], start, start, end,
                   0.0f);
}

}  // namespace

bool CMachine::CatchFallingBonuses() {
    const float mx = m_Position[0];
    const float my = m_Position[1];
    for (auto* node = g_Bonuses.m_List.head; node != nullptr; node = node->next) {
        CBonus& bonus = *node->element;
        const float bx = bonus.m_Position[0];
        const float by = bonus.m_Position[1];
        const bool touches = my + m_Height >= by - bonus.m_HalfHeight &&
                             my - m_Height <= by + bonus.m_HalfHeight &&
                             mx - m_HalfWidth <= bx + bonus.m_HalfWidth &&
                             mx + m_HalfWidth >= bx - bonus.m_HalfWidth;
        if (!touches || bonus.m_State == BONUS_VANISHING) continue;
        bonus.m_State = BONUS_VANISHING;
        bonus.m_Speed = kCaughtSpeed;

        // A weapon caught with a full charge, or any bonus with every ball lost, is swallowed.
        if (m_SuperCharge == kFullCharge && IsWeaponKind(bonus.m_Kind)) continue;
        if (!AnyBallInPlay()) continue;

        const bool next = bonus.m_Kind == BONUS_NEXT;
        if (bonus.m_Kind == BONUS_RANDOM) bonus.m_Kind = DrawRandomKind();
        uint32_t colour = ApplyBonus(bonus.m_Kind);
        if (bonus.m_Kind == BONUS_NORMAL_BALL || bonus.m_Kind == BONUS_CURVE_BALL ||
            bonus.m_Kind == BONUS_HEXAGON)
            colour = kRed;
        AnnounceBonus(bonus, bonus.m_Kind, colour);
        // The level is complete: the rest of the machine's step does not run.
        if (next) return true;
    }
    return false;
}
