// One laser beam: its settings, its flight, its arrival and its drawing.
#include <cmath>
#include <string>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block.h"
#include "field/block_field.h"
#include "framework/app_timer.h"
#include "framework/audio.h"
#include "game/scene_camera.h"
#include "machine/bonus_manager.h"
#include "machine/laser_beams.h"
#include "machine/towers.h"
#include "platform/os/ini_file.h"

namespace {

constexpr int kSoundLaser = 22;
// The sparks where a beam at a lost ball arrives.
constexpr uint32_t kSparkColour = 0xFFFF4400;
constexpr int kSparkType = 1;
constexpr int kSparkTexture = 2;
// Squared distances below which the head and the last point count as at the end.
constexpr float kFlyingTolerance = 0.001f;
constexpr float kArrivalTolerance = 0.001f;

float Length(const math::Vec3& v) {
    return std::sqrt(math::Dot(v, v));
}

float SquaredDistance(const math::Vec3& a, const math::Vec3& b) {
    const math::Vec3 d = a - b;
    return math::Dot(d, d);
}

// A colour channel 0..1 as a byte: saturated outside the range, rounded inside.
uint32_t ChannelByte(float c) {
    if (c >= 1.0f) return 255;
    if (c <= 0.0f) return 0;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

void Unpack(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

bool IsListedBlock(const CBlock* block) {
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
        if (node->element == block) return true;
    return false;
}

float Now() {
    return static_cast<float>(AppTimer());
}

}  // namespace

LaserBeamSettings LaserBeamSettings::Read(bool hasTarget, int32_t colourSet) {
    const std::string path = os::DataFilePath("laser.ini");
    const char* section = hasTarget ? "config_1" : "config";
    const auto integer = [&](const char* key, uint32_t fallback) {
        return static_cast<int32_t>(os::GetPrivateProfileInt(section, key, fallback, path));
    };
    std::string suffix;
    if (hasTarget && colourSet == 1) suffix = "_1";
    if (hasTarget && colourSet == 2) suffix = "_2";

    LaserBeamSettings s;
    s.count = integer("number", 20);
    s.speed = static_cast<float>(integer("speed", 100)) * 0.1f;
    s.distance = static_cast<float>(integer("distance", 1));
    s.startSize = static_cast<float>(integer("start_size", 10));
    s.endSize = static_cast<float>(integer("end_size", 5));
    s.startColour =
        os::GetPrivateProfileInt(section, ("start_color" + suffix).c_str(), 0xFFFFFF00, path);
    s.endColour =
        os::GetPrivateProfileInt(section, ("end_color" + suffix).c_str(), 0xFFFF0000, path);
    s.timeLive = static_cast<float>(integer("time_live", 6)) * 0.1f;
    return s;
}

bool CLaserBeam::Init(gfx::Device* device, float sx, float sy, float sz, float ex, float ey,
                      float ez, CBlock* target, int32_t colourSet) {
    const LaserBeamSettings s = LaserBeamSettings::Read(target != nullptr, colourSet);
    m_Count = s.count;
    m_Speed = s.speed;
    m_Distance = s.distance;
    m_StartSize = s.startSize;
    m_EndSize = s.endSize;
    Unpack(s.startColour, m_StartColour);
    Unpack(s.endColour, m_EndColour);
    m_TimeLive = s.timeLive;
    if (m_Count <= 0 || m_Count > kMaxParticleCount) return false;
    // Without a device (a headless run) the beam flies and arrives all the same, undrawn: a
    // lost ball must leave the game either way.
    if (device != nullptr && !CreateVertexBuffer(device, m_Count)) return false;

    // Colours and sizes run from the head to the tail and never change; the first update,
    // in the same step, places the points.
    for (int32_t i = 0; i < m_Count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m_Count);
        uint32_t channels[4];
        for (int c = 0; c < 4; ++c)
            channels[c] = ChannelByte(m_StartColour[c] + (m_EndColour[c] - m_StartColour[c]) * t);
        CParticle* point = AppendParticle();
        point->colour = channels[3] << 24 | channels[0] << 16 | channels[1] << 8 | channels[2];
        point->size = m_StartSize + (m_EndSize - m_StartSize) * t;
    }

    m_StartTime = Now();
    m_HeadOffset = {};
    m_StartPoint = {sx, sy, sz};
    m_Path = math::Vec3{ex, ey, ez} - m_StartPoint;
    m_PathDir = math::Normalize(m_Path);
    m_pTarget = target;
    g_Audio.Play(kSoundLaser, false, true);
    return true;
}

void CLaserBeam::Update(float dt) {
    const float pathLength = Length(m_Path);
    if (Length(m_HeadOffset) >= pathLength)
        m_HeadOffset = m_Path;
    else
        m_HeadOffset += m_PathDir * (m_Speed * dt);

    const bool headFlying = SquaredDistance(m_HeadOffset, m_Path) > kFlyingTolerance;
    const float headLength = Length(m_HeadOffset);
    const CParticle* previous = nullptr;
    for (auto* node = m_Particles.head; node != nullptr; node = node->next) {
        CParticle& point = *node->element;
        if (previous == nullptr) {
            point.position = m_HeadOffset;
            previous = &point;
            continue;
        }
        math::Vec3 c;
        if (headFlying) {
            c = previous->position - m_PathDir * m_Distance;
        } else {
            // The tail runs into the end point and stops there.
            const math::Vec3 n = point.position + m_PathDir * (m_Speed * dt);
            c = Length(n) > headLength ? m_Path : n;
        }
        // A point behind the muzzle waits at the muzzle.
        point.position = Length(m_Path - c) < pathLength ? c : math::Vec3{};
        previous = &point;
    }

    if (previous != nullptr && SquaredDistance(previous->position, m_Path) < kArrivalTolerance)
        Arrive();
}

void CLaserBeam::Arrive() {
    m_StartTime = Now() - m_TimeLive - 1.0f;
    if (m_pTarget == nullptr) {
        const math::Vec3 end = m_StartPoint + m_Path;
        g_Explosions.Create(EffectsDevice(), end.x, end.y, end.z, kSparkColour, kSparkType,
                            kSparkTexture);
        g_Towers.m_Armed = 1;
        return;
    }
    if (g_Towers.m_ActiveTime > 0.0f) g_Towers.m_Active = 1;
    // A block destroyed by something else since the firing is not in the list any more, or
    // waits there with no hits left and has dropped its bonus already.
    if (m_TargetDone || !IsListedBlock(m_pTarget) || m_pTarget->m_Hits == 0) return;
    m_TargetDone = true;
    CBlock& block = *m_pTarget;
    block.m_Hits = 0;
    const math::Vec3& p = block.m_Position;
    g_Explosions.Create(EffectsDevice(), p[0], p[1], p[2], block.m_Colour, 0, 0);
    g_Bonuses.AddBonusIfAny(p[0], p[1], p[2], block.m_Bonus, false);
    g_GameBlockField.RemoveOneDestroyed();
}

bool CLaserBeam::Render(gfx::Device& device) {
    math::Matrix place;
    math::MatrixTranslation(&place, m_StartPoint.x, m_StartPoint.y, m_StartPoint.z);
    return DrawPoints(device, place * SceneRotation());
}
