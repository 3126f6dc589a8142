/*
 * Keeps the list of balls and what they share: the current speed, the mode flags and the mode
 * timers. New balls enter through AddBall, and whatever removes balls corrects m_BallCount with
 * the list, so the two agree. SetMode hands the flags on to the balls as radius and trail, which
 * is why both splits end by calling it. Update moves the balls while the list holds any and
 * otherwise times the wait before the loss is reported; a ball out of play still fills the list
 * until it is removed.
 */
#include "field/ball_set.h"

#include "effects/debris.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/vector_ops.h"
#include "framework/app_timer.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "platform/os/ini_file.h"

ZL_DEFINE_STATIC_OBJECT(CBallSet, g_BallSet);

namespace {

constexpr int kSoundLostBallRemoved = 0;
constexpr int kSoundBallServed = 26;
constexpr uint32_t kBallDebrisColour = 0xFFFFFFCC;

// The file holds whole numbers in tenths, and so do the defaults passed in: 28 becomes 2.8.
float ReadTenths(const char* key, uint32_t defaultValue) {
    return static_cast<float>(
               os::GetPrivateProfileInt("ball", key, defaultValue, os::DataFilePath("balls.ini"))) *
           0.1f;
}

void PlaySound(int index) {
    g_Audio.Play(index, false, true);
}

}  // namespace

CBallSet::CBallSet() {
    m_StartSpeed = ReadTenths("start_speed", 100);
    m_SpeedStepUp = ReadTenths("inc_speed", 200);
    m_SpeedStepDown = ReadTenths("dec_speed", 200);
    m_MaxSpeed = ReadTenths("max_speed", 2000);
    m_MinSpeed = ReadTenths("min_speed", 300);
    m_Radius1 = ReadTenths("radius_1", 28);
    m_Radius2 = ReadTenths("radius_2", 36);
}

void CBallSet::Init() {
    m_Material = gfx::Material{};
    m_Material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Material.Power = 100.0f;
    if (gfx::Device* device = SceneDevice(); device != nullptr) {
        device->SetRenderState(gfx::RenderState::SpecularEnable, 1);
        device->SetRenderState(gfx::RenderState::SpecularMaterialSource,
                               gfx::MaterialSource::Material);
    }
}

void CBallSet::AfterDeviceReset() {
    Init();
    for (auto* node = m_Balls.head; node != nullptr; node = node->next)
        node->element->m_Trail.Reset();
}

void CBallSet::AddBall(float dx, float dy, float dz, float x, float y, float z, bool stuck) {
    if (m_BallCount >= kMaxBalls) return;
    auto* ball = new CBall;
    ball->m_Direction = field::Normalised({dx, dy, dz});
    ball->m_Position = {x, y, z};
    // A provisional radius; SetMode replaces it with m_Radius1 or m_Radius2.
    ball->m_Radius = 2.5f;
    ball->m_Speed = m_CurrentSpeed;
    ball->m_InPlay = 1;
    ball->m_Stuck = stuck ? 1 : 0;
    ball->m_Fresh = stuck ? 1 : 0;
    m_Balls.AppendElement(ball);
    ++m_BallCount;
    if (stuck) {
        PlaySound(kSoundBallServed);
        g_Explosions.Create(EffectsDevice(), x, y, z, 0xFF0088FF, 2, 2);
    }
    // The trail takes the normalised direction, not the raw arguments, which the splits pass in at
    // other lengths.
    const math::Vec3& d = ball->m_Direction;
    ball->m_Trail.Create(EffectsDevice(), x, y, z, d[0], d[1], d[2], ball->m_Speed);
}

void CBallSet::RemoveLostBall() {
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        CBall& ball = *node->element;
        if (ball.m_InPlay != 0) continue;
        PlaySound(kSoundLostBallRemoved);
        ball.m_Trail.Release();
        g_Debris.Spawn(EffectsDevice(), ball.m_Position[0], ball.m_Position[1], ball.m_Position[2],
                       kBallDebrisColour, 0, 0, 0, 0);
        m_Balls.Remove(node);
        --m_BallCount;
        // One ball goes per call, so several lost balls need several calls. The walk must end
        // here, as the node it stands on has just been removed.
        return;
    }
}

void CBallSet::RemoveAll() {
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        CBall& ball = *node->element;
        g_Debris.Spawn(EffectsDevice(), ball.m_Position[0], ball.m_Position[1], ball.m_Position[2],
                       kBallDebrisColour, 0, 0, 0, 2);
        ball.m_Trail.Release();
    }
    m_Balls.Clear();
    m_BallCount = 0;
}

void CBallSet::ChangeSpeed(bool faster) {
    m_CurrentSpeed += faster ? m_SpeedStepUp : -m_SpeedStepDown;
    // With the default steps and limits, 190 + 20 is cut to 200 and 40 - 20 is raised to 30.
    if (m_CurrentSpeed > m_MaxSpeed) m_CurrentSpeed = m_MaxSpeed;
    if (m_CurrentSpeed < m_MinSpeed) m_CurrentSpeed = m_MinSpeed;
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        if (node->element->m_InPlay != 0) node->element->m_Speed = m_CurrentSpeed;
    }
}

// Kinds are compared whole, not bit by bit. A call with the flags themselves therefore only
// refreshes the balls: 3, 5 and 7 match no kind, and 1 clears a large bit that is already clear.
void CBallSet::SetMode(int kind) {
    if (kind == SET_NORMAL_SIZE) m_ModeFlags &= static_cast<uint8_t>(~MODE_LARGE);
    if (kind == SET_LARGE) m_ModeFlags |= MODE_LARGE;
    if (kind == SET_FIRE_OFF) m_ModeFlags &= static_cast<uint8_t>(~MODE_FIRE);
    if (kind == SET_FIRE) m_ModeFlags |= MODE_FIRE;

    const bool large = HasMode(MODE_LARGE), fire = HasMode(MODE_FIRE);
    const float radius = large ? m_Radius2 : m_Radius1;
    const int trailKind = fire && large ? 3 : fire ? 2 : large ? 1 : 0;
    const uint32_t effectColour = fire ? 0xFFFF4400 : 0xFF0044FF;

    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        CBall& ball = *node->element;
        // A change of size lets a held ball go; a refresh at the same radius leaves it held.
        if (ball.m_Radius != radius) ball.m_Stuck = 0;
        ball.m_Radius = radius;
        if (kind == SET_LARGE && ball.m_Fresh != 0) ball.m_Position[1] += 0.75f;
        const math::Vec3& p = ball.m_Position;
        const math::Vec3& d = ball.m_Direction;
        ball.m_Trail.Release();
        ball.m_Trail.LoadSettings(trailKind);
        ball.m_Trail.Create(EffectsDevice(), p[0], p[1], p[2], d[0], d[1], d[2], ball.m_Speed);
        g_Explosions.Create(EffectsDevice(), p[0], p[1], p[2], effectColour, 7, 0);
    }
}

void CBallSet::SetAllBallsState(int op) {
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        CBall& ball = *node->element;
        switch (op) {
            case STATE_RELEASE:
                ball.m_Stuck = 0;
                break;
            case STATE_HOLD:
                ball.m_Stuck = 1;
                break;
            case STATE_BURST:
                g_Explosions.Create(EffectsDevice(), ball.m_Position[0], ball.m_Position[1],
                                    ball.m_Position[2],
                                    HasMode(MODE_FIRE) ? 0xFFFF2200 : 0xFF0044FF, 1, 2);
                break;
            case STATE_ZIGZAG_RESET:
                ball.m_ZigZagCount = 0;
                break;
            default:
                break;
        }
    }
}

void CBallSet::SplitFirstBall() {
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        const CBall& ball = *node->element;
        if (ball.m_InPlay == 0) continue;
        const math::Vec3 d = ball.m_Direction;
        // d turned a quarter in the xy plane. For d = (0, 1, 0) this is (1, 0, 0), and the new
        // balls head along (2, -1, 0) and (-2, -1, 0), which AddBall normalises.
        const math::Vec3 p{d[1], -d[0], 0.0f};
        const math::Vec3 pos = ball.m_Position;
        AddBall(-d[0] + 2 * p[0], -d[1] + 2 * p[1], -d[2], pos[0], pos[1], pos[2], false);
        AddBall(-d[0] - 2 * p[0], -d[1] - 2 * p[1], -d[2], pos[0], pos[1], pos[2], false);
        SetMode(m_ModeFlags);
        return;
    }
}

// Needs two loops because AddBall appends to the list being walked: turning and adding in one loop
// would reach the new balls and split them again, up to kMaxBalls. For d = (0, 1, 0) the ball
// turns to (-0.5, 1, 0) and its twin starts along (0.5, 1, 0).
void CBallSet::SplitAllBalls() {
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        CBall& ball = *node->element;
        if (ball.m_InPlay == 0) continue;
        const math::Vec3 d = ball.m_Direction;
        ball.m_TwinDirection = {d[0] + 0.5f * d[1], d[1] - 0.5f * d[0], d[2]};
        ball.m_Direction = {d[0] - 0.5f * d[1], d[1] + 0.5f * d[0], d[2]};
    }
    for (auto* node = m_Balls.head; node != nullptr; node = node->next) {
        CBall& ball = *node->element;
        if (ball.m_InPlay == 0) continue;
        const math::Vec3 twin = ball.m_TwinDirection;
        if (twin == math::Vec3{0.0f, 0.0f, 0.0f}) continue;
        // The zero vector marks a ball with no twin due, so a used direction is cleared and cannot
        // add a second one.
        ball.m_TwinDirection = {0.0f, 0.0f, 0.0f};
        AddBall(twin[0], twin[1], twin[2], ball.m_Position[0], ball.m_Position[1],
                ball.m_Position[2], false);
    }
    SetMode(m_ModeFlags);
}

void CBallSet::Update(float dt) {
    if (m_CurveTimer > 0.0f) m_CurveTimer -= dt;
    // Cut to exactly 0, because RenderBalls takes any other value as a running mode: 0.01 left and
    // a step of 0.02 would leave -0.01.
    if (m_CurveTimer < 0.0f) m_CurveTimer = 0.0f;
    if (m_ZigZagTimer > 0.0f) m_ZigZagTimer -= dt;
    if (m_ZigZagTimer < 0.0f) m_ZigZagTimer = 0.0f;

    CFont::PingPong(m_CurveOffsetSpeed, -0.08f, 0.08f, 0.18f, m_CurveOffset, dt);

    if (m_Balls.head != nullptr) {
        // The wait for the ball-lost handler starts afresh whenever balls are in play again.
        m_LostWaitStart = 0.0;
        for (auto* node = m_Balls.head; node != nullptr; node = node->next)
            node->element->Update(dt);
        return;
    }
    // While one of these holds, no wait is started and no loss is reported; a wait already begun
    // keeps its start time.
    if (g_GameProgress.m_IntroFlight != 0 || g_GameProgress.m_LevelEndCountdown != 0.0f ||
        g_Machine.m_BreakingApart != 0) {
        return;
    }
    const double now = AppTimer();
    if (m_LostWaitStart == 0.0) m_LostWaitStart = now;
    // With the default delay, a list first seen empty at 10.0 is reported at the first update
    // after 10.5. The start is cleared before the call, so a list that is still empty afterwards
    // waits the full delay again.
    if (now - m_LostWaitStart > m_BallLostDelay && g_GameProgress.m_GameOver == 0) {
        m_LostWaitStart = 0.0;
        g_GameProgress.OnBallLost();
    }
}

// Unlike RemoveAll, this drops the balls without debris.
void CBallSet::Release() {
    m_Balls.Clear();
    m_BallCount = 0;
}
