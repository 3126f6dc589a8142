// One update step of a bonus manager: every bonus swings, tilts, pulses, hops, moves, falls out
// below the field, grows or shrinks away; dead bonuses are removed. During play the step also
// drops a Next bonus every 10 seconds while few blocks are left and sends the block-dropping
// plane every 45 seconds that a ball is in flight.

#include <cmath>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

namespace {

constexpr float kSwingHigh = 1.5f;
constexpr float kSwingRate = 4.0f;
constexpr float kTiltLimit = 0.0942478f;  // 0.03 pi
constexpr float kTiltRate = 0.35f;
constexpr float kPulseLow = 0.7f;
constexpr float kPulseRate = 0.8f;
constexpr float kShadowPulseLow = 0.4f;
constexpr float kShadowPulseHigh = 0.65f;
constexpr float kShadowPulseRate = 0.65f;
constexpr float kHopAmplitude = 60.0f;
constexpr float kHopPull = 2.0f;
constexpr float kClockRate = 2.0f;
constexpr float kVanishRate = 3.0f;
constexpr float kGrowRate = 2.0f;
constexpr float kVanishedScale = 0.1f;

// The Next drop: while 1 to 5 blocks are left, a Next bonus at one of 19 x 19 points.
constexpr int32_t kFewBlocksLeft = 5;
constexpr float kNextDropInterval = 10.0f;
constexpr int kDropPoints = 19;
constexpr uint32_t kNextDropEffectColour = 0xFFFF00FF;
constexpr int kNextDropEffectType = 8;

// The block-dropping plane enters 250 units from the centre, in front of the field.
constexpr float kPlaneStartDistance = 250.0f;
constexpr float kPlaneDepth = -80.0f;
constexpr int32_t kFlyingCargoPlane = 7;

}  // namespace

void CBonusManager::UpdateBonus(CBonus& b, float dt, int& deadCount) {
    CFont::PingPong(b.m_SwingSpeed, 0.0f, kSwingHigh, kSwingRate, b.m_Swing, dt);
    CFont::PingPong(b.m_TiltSpeed, -kTiltLimit, kTiltLimit, kTiltRate, b.m_Tilt, dt);
    CFont::PingPong(b.m_PulseSpeed, kPulseLow, 1.0f, kPulseRate, b.m_Pulse, dt);
    CFont::BounceStep(kHopAmplitude, b.m_HopTotal, b.m_HopsLeft, b.m_HopDirection, 0.0f, 0.0f, 1.0f,
                      kHopPull, b.m_Hop, dt);
    CFont::PingPong(b.m_ShadowPulseSpeed, kShadowPulseLow, kShadowPulseHigh, kShadowPulseRate,
                    b.m_ShadowPulse, dt);

    for (int i = 0; i < 3; ++i)
        b.m_Position[i] += b.m_Speed * b.m_Velocity[i] * dt;
    b.m_Clock += kClockRate * dt;

    // Below the bottom of the field the bonus slows down and vanishes. A showcase bonus is not
    // in the field: tested against a small level's bottom it would vanish from the help pages
    // for good.
    if (b.m_State != BONUS_FIXED &&
        b.m_Position[1] - b.m_HalfHeight - 1.0f < -g_Field.m_HalfHeight) {
        b.m_State = BONUS_VANISHING;
        b.m_Speed *= 0.5f;
    }

    if (b.m_State == BONUS_VANISHING) {
        if (b.m_Scale > kVanishedScale) {
            b.m_Scale -= kVanishRate * dt;
        } else {
            b.m_State = BONUS_DEAD;
            ++deadCount;
        }
    } else if (b.m_State == BONUS_FALLING) {
        if (b.m_Scale < 1.0f)
            b.m_Scale += kGrowRate * dt;
        else
            b.m_Scale = 1.0f;
    }
}

void CBonusManager::Update(float dt, bool paused) {
    int deadCount = 0;
    for (auto* node = m_List.head; node != nullptr; node = node->next)
        UpdateBonus(*node->element, dt, deadCount);
    for (int i = 0; i < deadCount; ++i)
        RemoveOneDead();
    if (paused) return;
    DropTimedNextBonus(dt);
    SendCargoPlane(dt);
}

void CBonusManager::DropTimedNextBonus(float dt) {
    const int32_t left = g_GameBlockField.m_BlocksLeft;
    const bool fewLeft = left >= 1 && left <= kFewBlocksLeft;
    if (fewLeft && m_NextDropTimer == 0.0f) {
        os::Srand(os::TimeGetTime());
        const int column = os::Rand() % kDropPoints;
        const float x = static_cast<float>(column - 9) * 6.0f;
        const uint32_t first = os::TimeGetTime();
        os::Srand(first * os::TimeGetTime());
        const int row = os::Rand() % kDropPoints;
        const float y = static_cast<float>(row) * 3.0f;
        AddBonus(x, y, 0.0f, kNextKind, false);
        g_Explosions.Create(EffectsDevice(), x, y, 0.0f, kNextDropEffectColour, kNextDropEffectType,
                            0);
        m_NextDropTimer = kNextDropInterval;
    }
    // The timer stops at exactly 0, so the drop comes in the step after the one that ran out.
    if (fewLeft) {
        if (m_NextDropTimer > 0.0f)
            m_NextDropTimer -= dt;
        else
            m_NextDropTimer = 0.0f;
    }
}

void CBonusManager::SendCargoPlane(float dt) {
    float& countdown = g_GameProgress.m_PlaneCountdown;
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next) {
        const CBall& ball = *node->element;
        if (ball.m_InPlay != 0 && ball.m_Stuck == 0) {
            countdown -= dt;
            break;
        }
    }
    if (countdown > 0.0f) return;

    countdown = CGameProgress::kPlaneInterval;
    os::Srand(os::TimeGetTime());
    const int a = 100 - os::Rand() % 200;
    os::Srand(os::TimeGetTime() * 135u);
    const int b = 100 - os::Rand() % 200;
    const int s = 1 - 2 * (os::Rand() % 2);
    math::Vec3 d = math::Normalize({static_cast<float>(s * a), static_cast<float>(s * b), 0.0f});
    // A flight with no vertical part is tipped a little.
    if (std::fabs(d.y) <= 0.001f) {
        d.y = 0.001f;
        d = math::Normalize(d);
    }
    g_Machine.Spawn(d,
                    {-kPlaneStartDistance * d.x, -kPlaneStartDistance * d.y,
                     -kPlaneStartDistance * d.z + kPlaneDepth},
                    kFlyingCargoPlane);
}
