/*
 * Moves and draws a rope of points behind a ball. LoadSettings reads the look of one kind, and
 * Create turns its sizes and colours into particles, so a change of kind recolours the points only
 * after the next Create, while the spacing acts from the next Update. Create fixes m_Head; Update
 * leaves it there and moves the particles, whose positions are offsets from it, and Render adds it
 * back through the world matrix.
 */
#include "effects/ball_trail.h"

#include <string>

#include "effects/effects_scene.h"
#include "field/ball_set.h"
#include "platform/os/ini_file.h"

namespace {

constexpr const char* kSections[] = {"trace", "trace_1", "trace_2", "trace_3"};
constexpr float kLargeBallLift = 0.75f;

std::array<float, 4> ColourChannels(uint32_t argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f,
            static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

}  // namespace

uint32_t ChannelByte(float c) {
    if (c >= 1.0f) return 255;
    // The negated test also sends NaN to 0, so the cast below meets only values between 0 and 1;
    // 0.5 becomes 127.5 + 0.5 = 128.
    if (!(c > 0.0f)) return 0;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

void CBallTrail::LoadSettings(int kind) {
    if (kind < 0 || kind > 3) kind = 0;
    m_Kind = kind;
    const char* section = kSections[kind];
    const std::string path = os::DataFilePath("balls.ini");
    const uint32_t number = os::GetPrivateProfileInt(section, "number", 10, path);
    // Compared while still unsigned, so a number too big for int32_t is capped rather than turned
    // negative.
    m_Count = number > static_cast<uint32_t>(kMaxParticleCount) ? kMaxParticleCount
                                                                : static_cast<int32_t>(number);
    m_Distance = static_cast<float>(os::GetPrivateProfileInt(section, "distance", 1, path));
    m_StartSize = static_cast<float>(os::GetPrivateProfileInt(section, "start_size", 12, path));
    m_EndSize = static_cast<float>(os::GetPrivateProfileInt(section, "end_size", 18, path));
    m_StartColour =
        ColourChannels(os::GetPrivateProfileInt(section, "start_color", 0xFFFFFF00, path));
    m_EndColour = ColourChannels(os::GetPrivateProfileInt(section, "end_color", 0xFFFF0000, path));
}

bool CBallTrail::Create(gfx::Device* device, float x, float y, float z, float dx, float dy,
                        float dz, float /*speed*/) {
    // Kept aside so that a failed creation can put the old buffer back.
    std::unique_ptr<gfx::VertexBuffer> previous = std::move(m_pVertexBuffer);
    if (!CreateVertexBuffer(device, m_Count)) {
        m_pVertexBuffer = std::move(previous);
        return false;
    }
    m_Particles.Clear();
    const float count = static_cast<float>(m_Count);
    for (int32_t i = 0; i < m_Count; ++i) {
        // t stops one step short of 1: with 10 points and sizes 12 to 18 the last has t = 0.9 and
        // size 17.4.
        const float t = static_cast<float>(i) / count;
        std::array<uint32_t, 4> channel{};
        for (std::size_t c = 0; c < 4; ++c)
            channel[c] = ChannelByte(m_StartColour[c] + (m_EndColour[c] - m_StartColour[c]) * t);
        CParticle& p = *AppendParticle();
        p.colour = gfx::MakeArgb(channel[3], channel[0], channel[1], channel[2]);
        p.size = m_StartSize + (m_EndSize - m_StartSize) * t;
        p.position = {};
        p.direction = {dx, dy, dz};
    }
    m_Head = {x, y, z};
    return true;
}

bool CBallTrail::Release() {
    ReleaseParticles();
    m_Count = 0;
    return true;
}

void CBallTrail::Update(float step, float x, float y, float z, float, float, float, bool) {
    const math::Vec3 ball{x, y, z};
    const math::Vec3 toBall = ball - m_Head;
    const CParticle* previous = nullptr;
    for (auto* node = m_Particles.head; node != nullptr; node = node->next) {
        CParticle& p = *node->element;
        // The previous point has already moved in this call, so one pull of the ball runs down the
        // whole chain at once.
        const math::Vec3 target = previous != nullptr ? previous->position : toBall;
        const math::Vec3 d = target - p.position;
        if (math::Vec3Length(&d) > m_Distance) {
            p.position = target - math::Normalize(d) * m_Distance;
        } else {
            // Points within reach head for the ball itself, not their predecessor, at half the
            // step: a step of 0.2 moves them 0.1.
            const math::Vec3 u = math::Normalize(ball - (m_Head + p.position));
            p.direction = u * 0.5f;
            p.position += u * (0.5f * step);
        }
        previous = &p;
    }
}

bool CBallTrail::Render(gfx::Device* device, int /*n*/) {
    if (device == nullptr) return false;
    const int32_t written = FillVertexBuffer();
    if (written < 0) return false;
    const bool large = g_BallSetObject.Alive() && g_BallSet.HasMode(CBallSet::MODE_LARGE);
    const float lift = large ? kLargeBallLift : 0.0f;
    math::Matrix translation;
    math::MatrixTranslation(&translation, m_Head.x, m_Head.y, m_Head.z - lift);
    // Translate first, then rotate, so the chain turns with the scene around the scene's origin.
    device->SetTransform(gfx::TransformType::World, translation * EffectsSceneRotation());
    device->SetFVF(kPointFvf);
    device->SetStreamSource(0, m_pVertexBuffer.get(), 0, kPointStride);
    return DrawPointList(*device, written);
}
