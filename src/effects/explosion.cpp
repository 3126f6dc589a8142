/*
 * Sets up, advances and draws one point-sprite effect. An Init method reads the type's settings
 * section, creates the vertex buffer and records origin, colour and type; Update then picks the
 * step method from m_Type, and Render turns the particles about the origin. A burst gets its
 * particles at set-up, while an emitter starts empty and gains at most one per update. Time comes
 * from the application timer: m_StartTime and m_TimeLive drive the fading here and also decide
 * when the owning manager drops the effect, so a running emitter keeps renewing m_StartTime.
 */
#include "effects/explosion.h"

#include <cmath>
#include <string>

#include "effects/effects_scene.h"
#include "framework/app_timer.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/ini_file.h"

namespace {

constexpr float kTwoPi = 2.0f * math::kPi;
// Below a quarter turn, so the cosine stays between 1 and about 0.31 and cannot change the sign of
// the z component built from it.
constexpr float kElevationRange = 1.2566371f;  // 0.4 pi
// Types 2 and 3 keep this colour for life; for types 0 and 1 UpdateBurst paints kBurstCoreRgb over
// it on the first step.
constexpr uint32_t kBurstBandColour = 0xFFDD9900;
constexpr uint32_t kBurstCoreRgb = 0xC86400;

const std::string& SettingsPath() {
    static const std::string path = os::DataFilePath("explosions.ini");
    return path;
}

// The file holds whole numbers, so the factor supplies the fractions. It applies to the fallback
// as well: a missing time_live with fallback 6 and factor 0.1 gives 0.6 seconds.
float ReadScaled(const char* section, const char* key, uint32_t fallback, float factor) {
    return static_cast<float>(os::GetPrivateProfileInt(section, key, fallback, SettingsPath())) *
           factor;
}

float Random01() {
    return static_cast<float>(os::Rand()) / static_cast<float>(os::kRandMax);
}

float Now() {
    return static_cast<float>(AppTimer());
}

// An alpha byte from a computed value: truncated, and 0 outside 0..255.
uint32_t AlphaByte(float value) {
    // The range is tested before the cast because converting a float that does not fit an int is
    // undefined. Written as a negated condition, the test also sends NaN to 0. Values such as -0.5
    // pass and truncate to 0, and 255.9 gives 255.
    if (!(value > -1.0f && value < 256.0f)) return 0;
    const int a = static_cast<int>(value);
    return a >= 0 && a <= 255 ? static_cast<uint32_t>(a) : 0;
}

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) {
    return (alpha << 24) | (colour & 0x00FFFFFF);
}

}  // namespace

// Both the manager's choice of Init method and the default branch of Update rest on this list, so
// a new emitter type must be added here to get matching set-up and stepping.
bool CExplosion::IsEmitterType(int type) {
    return type == 4 || type == 5 || type == 6 || type == 10 || type == 11;
}

bool CExplosion::IsTrailingEmitterType(int type) {
    return type == 6 || type == 10 || type == 11;
}

// Type 4 is the one case where the sprite also selects the section. The Init methods pass the
// result on without a null check, so the type has to be in range before they are called; the
// manager tests that first.
const char* CExplosion::SectionOf(int type, int texture) {
    switch (type) {
        case 0:
        case 1:
            return "explosion";
        case 2:
        case 3:
            return "explosion_1";
        case 4:
            return texture == 2 ? "emitter_3" : "emitter";
        case 5:
            return "emitter_1";
        case 6:
        case 10:
            return "emitter_2";
        case 7:
            return "explosion_2";
        case 8:
            return "explosion_3";
        case 9:
            return "explosion_4";
        case 11:
            return "emitter_4";
        case 12:
            return "explosion_0";
        case 13:
            return "explosion_5";
        case 14:
            return "explosion_6";
        default:
            return nullptr;
    }
}

void CExplosion::ReadBurstSettings(const char* section) {
    const uint32_t number = os::GetPrivateProfileInt(section, "number", 20, SettingsPath());
    // Compared as unsigned before the cast, so a number beyond the int32 range is capped too
    // instead of turning negative.
    m_Count = number > static_cast<uint32_t>(kMaxParticleCount) ? kMaxParticleCount
                                                                : static_cast<int32_t>(number);
    m_Speed1 = ReadScaled(section, "speed_1", 100, 1.0f);
    m_Speed2 = ReadScaled(section, "speed_2", 50, 1.0f);
    m_StartSize = ReadScaled(section, "start_size", 10, 1.0f);
    m_EndSize = ReadScaled(section, "end_size", 1, 1.0f);
    m_TimeLive = ReadScaled(section, "time_live", 1, 0.1f);
    m_Gravity = ReadScaled(section, "gravity", 5, 0.1f);
    m_Scale = ReadScaled(section, "scale", 4, 0.1f);
    m_K1 = ReadScaled(section, "k_1", 25, 0.1f);
    m_K2 = ReadScaled(section, "k_2", 25, 0.1f);
}

// Speed 2, gravity and scale are not read for emitters and stay at 0, as UpdateEmitter does not
// use them.
void CExplosion::ReadEmitterSettings(const char* section) {
    // The capacity lives in a byte and the mask keeps the low eight bits, so 300 in the file
    // yields 44.
    m_MaxParticles = static_cast<uint8_t>(
        os::GetPrivateProfileInt(section, "number", 20, SettingsPath()) & 0xFF);
    m_Speed1 = ReadScaled(section, "speed_1", 100, 1.0f);
    m_StartSize = ReadScaled(section, "start_size", 10, 1.0f);
    m_EndSize = ReadScaled(section, "end_size", 1, 1.0f);
    m_TimeLive = ReadScaled(section, "time_live", 6, 0.1f);
    // With the fallbacks one particle is due every 0.03 seconds and lives 0.6 seconds, which makes
    // about 20 alive at once, the fallback capacity.
    m_TimeGenerate = ReadScaled(section, "time_generate", 3, 0.01f);
    m_K1 = ReadScaled(section, "k_1", 25, 0.1f);
    m_K2 = ReadScaled(section, "k_2", 25, 0.1f);
}

// The place of a particle in the list decides its group: the update methods recognise slow, fast,
// inner and outer particles by counting from the head. Bursts therefore must not be reordered or
// lose single particles.
void CExplosion::InitBurst(gfx::Device* device, float x, float y, float z, uint32_t argb, int type,
                           int texture) {
    ReadBurstSettings(SectionOf(type, texture));
    // A failed buffer leaves the effect undrawn; it still runs its course.
    CreateVertexBuffer(device, m_Count);
    const int32_t n = m_Count;
    const float count = static_cast<float>(n);
    const bool banded = type <= 3;
    const float outerOffset = type == 9 ? 40.0f : 34.0f;
    for (int32_t i = 0; i < n; ++i) {
        CParticle& p = *AppendParticle();
        p.colour = argb & 0x00FFFFFF;
        // The index is part of the seed so that it varies between particles made within one clock
        // tick. The three draws below depend on their order.
        os::Srand(os::TimeGetTime() * static_cast<uint32_t>(i) * 1000u);
        const float a = Random01() * kTwoPi;
        const float e = Random01() * kElevationRange;
        const float r = Random01();
        const float fi = static_cast<float>(i);
        float dz;
        // With 20 particles, indices 0 to 4 get the base size and the K2 spread, 5 to 12 the band
        // colour in types 0 to 3, and 13 to 19 the caller's colour. These sizes last until the
        // first Update, which overwrites them.
        if (fi < 0.25f * count) {
            p.size = m_StartSize;
            dz = -r * std::cos(e) * m_K2;
        } else {
            p.size = 3.0f * m_StartSize;
            dz = -r * std::cos(e) * m_K1;
            if (banded && fi < 0.65f * count) {
                p.colour = kBurstBandColour;
                p.size = 3.5f * m_StartSize;
            }
        }
        // x and y lie on the unit circle, so the size of dz sets how far the path leans towards
        // -z. With K1 = 2.5, r = 1 and e = 0 the normalised direction has z of about -0.93 and a
        // sideways part of 0.37.
        const math::Vec3 direction{std::cos(a), std::sin(a), dz};
        // The types handled by UpdateImplosion start away from the origin, along the direction
        // they will later be moved back on. The direction is not yet normalised here, so the ring
        // has a radius of exactly 8 or outerOffset in the xy plane while its depth varies.
        if (type == 2 || type == 3 || type == 9)
            p.position = direction * (i >= n / 4 ? outerOffset : 8.0f);
        p.direction = math::Normalize(direction);
    }
    m_StartTime = Now();
    m_Origin = {x, y, z};
    m_Colour = argb;
    m_Type = static_cast<uint8_t>(type);
    m_Texture = static_cast<uint8_t>(texture);
}

void CExplosion::InitEmitter(gfx::Device* device, float x, float y, float z, uint32_t argb,
                             int type, int texture) {
    InitEmitterDirected(device, x, y, z, 0.0f, 1.0f, 0.0f, argb, type, texture);
}

// Creates no particle: the buffer is sized for the full capacity and UpdateEmitter fills the list.
// m_LastEmission is still 0, so the first particle appears as soon as the timer reads more than
// m_TimeGenerate.
void CExplosion::InitEmitterDirected(gfx::Device* device, float x, float y, float z, float dx,
                                     float dy, float dz, uint32_t argb, int type, int texture) {
    ReadEmitterSettings(SectionOf(type, texture));
    m_EmitDirection = {dx, dy, dz};
    CreateVertexBuffer(device, m_MaxParticles);
    m_StartTime = Now();
    m_Origin = {x, y, z};
    m_Colour = argb;
    m_Type = static_cast<uint8_t>(type);
    m_Texture = static_cast<uint8_t>(texture);
    // For an emitter this is the number of live particles, which UpdateEmitter raises and lowers.
    m_Count = 0;
}

void CExplosion::InitEmitterFromParams(gfx::Device* device, const math::Vec3& origin,
                                       const math::Vec3& second, const math::Vec3& direction,
                                       uint8_t flag, uint32_t argb, int type, int texture) {
    const math::Vec3 d = math::Normalize(direction);
    InitEmitterDirected(device, origin[0], origin[1], origin[2], d.x, d.y, d.z, argb, type,
                        texture);
    m_SecondPoint = second;
    // Has to follow InitEmitterDirected, which loads m_TimeLive from the settings and would
    // overwrite the longer life. The fallback of 0.6 seconds becomes 0.9. An origin with x of
    // exactly 0 counts as the positive side.
    if (type == 10 || type == 11) {
        m_Side = origin[0] < 0.0f ? -1.0f : 1.0f;
        m_Flag = flag;
        m_TimeLive *= 1.5f;
    }
}

// Runs from 0 at creation to 1 at the end of the life and is not capped: an expired effect may
// wait several updates for its removal, and callers then see values above 1.
float CExplosion::Progress(float now) const {
    // A zero lifetime (a settings file may say so) is over at once.
    return m_TimeLive > 0.0f ? (now - m_StartTime) / m_TimeLive : 1.0f;
}

void CExplosion::Update(float dt) {
    switch (m_Type) {
        case 2:
        case 3:
        case 9:
            UpdateImplosion(dt);
            break;
        case 12:
            UpdateEvenBurst(dt);
            break;
        default:
            if (IsEmitterType(m_Type))
                UpdateEmitter(dt);
            else
                UpdateBurst(dt);
            break;
    }
}

void CExplosion::UpdateBurst(float dt) {
    const float t = Progress(Now());
    // Peak opacity by type: halfway through its life a type 7 burst has alpha 63, the ordinary
    // ones 127.
    const float factor = m_Type == 7 ? 127.0f : m_Type == 8 ? 100.0f : 255.0f;
    const uint32_t alpha = AlphaByte((1.0f - t) * factor);
    const float size = m_StartSize + (m_EndSize - m_StartSize) * t;
    if (m_Type == 1) m_Rotation[2] += 2.0f * dt;
    if (m_Type == 8) m_Rotation[2] += 4.0f * dt;
    const bool banded = m_Type <= 1;
    const int32_t half = m_Count / 2;
    const float band = 0.65f * static_cast<float>(m_Count);
    int32_t k = 0;
    for (auto* node = m_Particles.head; node != nullptr; node = node->next) {
        CParticle& p = *node->element;
        ++k;
        // The counter is already one-based here, so of 20 particles the first nine form the slow,
        // scaled group that gravity acts on.
        if (k < half) {
            p.size = size * m_Scale;
            p.direction.z += m_Gravity * dt;
            p.position += p.direction * (m_Speed2 * dt);
        } else {
            p.size = size;
            p.position += p.direction * (m_Speed1 * dt);
        }
        // Normalising after gravity has changed z makes gravity bend the path without building up
        // speed; without it the direction would grow with every step.
        p.direction = math::Normalize(p.direction);
        // Replaces the whole colour, so in types 0 and 1 the caller's colour survives only in the
        // particles from the band's end onwards.
        if (banded && static_cast<float>(k) < band)
            p.colour = (alpha << 24) | kBurstCoreRgb;
        else
            p.colour = WithAlpha(p.colour, alpha);
    }
}

// One group instead of two: all particles move at m_Speed2 under gravity, and m_Speed1 and m_Scale
// have no effect.
void CExplosion::UpdateEvenBurst(float dt) {
    const float t = Progress(Now());
    const uint32_t alpha = AlphaByte((1.0f - t) * 255.0f);
    const float size = m_StartSize + (m_EndSize - m_StartSize) * t;
    for (auto* node = m_Particles.head; node != nullptr; node = node->next) {
        CParticle& p = *node->element;
        p.size = size;
        p.direction.z += m_Gravity * dt;
        p.position += p.direction * (m_Speed2 * dt);
        p.colour = WithAlpha(p.colour, alpha);
        p.direction = math::Normalize(p.direction);
    }
}

void CExplosion::UpdateImplosion(float dt) {
    const float t = Progress(Now());
    const float size = m_StartSize + (m_EndSize - m_StartSize) * t;
    uint32_t outer, inner;
    // Type 2 fades out while it contracts, the other two fade in. Type 9 halfway through has
    // alphas 70 and 37. In type 3 the outer value passes 255 just after the life ends, and
    // AlphaByte then turns it to 0 instead of letting it wrap.
    if (m_Type == 2) {
        outer = AlphaByte(255.0f * (1.0f - t));
        inner = AlphaByte(100.0f * (1.0f - t));
    } else if (m_Type == 3) {
        outer = AlphaByte(255.0f * t);
        inner = AlphaByte(100.0f * t);
    } else {
        outer = AlphaByte(140.0f * t);
        inner = AlphaByte(75.0f * t);
    }
    m_Rotation[2] += 3.0f * dt;
    const int32_t quarter = m_Count / 4;
    int32_t k = 0;
    for (auto* node = m_Particles.head; node != nullptr; node = node->next) {
        CParticle& p = *node->element;
        ++k;
        if (k < quarter) {
            p.size = size * m_Scale;
            p.direction.z += m_Gravity * dt;
            p.colour = WithAlpha(p.colour, inner);
            // Subtracting the direction moves the particle back towards the origin, and it
            // reverses gravity's effect too: a growing z pushes towards -z here. The factor halves
            // the configured speed, so 100 means 50 units per second.
            p.position -= p.direction * (m_Speed2 * dt * 0.5f);
        } else {
            p.size = size;
            p.colour = WithAlpha(p.colour, outer);
            p.position -= p.direction * (m_Speed1 * dt * 0.5f);
        }
    }
}

void CExplosion::UpdateEmitter(float dt) {
    const float now = Now();
    // An exact comparison works because the marker is assigned, not computed.
    const bool stopped = m_StartTime == STOPPED_TIME;
    // Renewal keeps the effect's age near zero, so the manager does not expire it. Once stopped,
    // the age becomes now + 1; types 4 and 5 are then dropped with their particles, while the
    // trailing types stop emitting and wait for theirs to run out.
    if (!stopped) m_StartTime = now;

    // At most one particle per update, so long frames thin the stream: at 0.05 seconds a frame an
    // interval of 0.03 gives 20 particles a second, not 33.
    if (!(stopped && IsTrailingEmitterType(m_Type)) && now - m_LastEmission > m_TimeGenerate &&
        m_Count < m_MaxParticles) {
        ++m_Count;
        CParticle& p = *AppendParticle();
        p.size = m_StartSize;
        p.colour = m_Colour | 0xFF000000;
        p.position = m_Origin;
        p.birthTime = now;
        os::Srand(os::TimeGetTime() * static_cast<uint32_t>(m_Count) * 1000u);
        const math::Vec3 d = m_EmitDirection;
        math::Vec3 direction;
        switch (m_Type) {
            case 4: {
                const float a = Random01() * kTwoPi;
                const float e = Random01() * kElevationRange;
                const float r = Random01();
                direction = {std::cos(a), std::sin(a), -r * std::cos(e) * m_K1};
                break;
            }
            // The same spread as type 4 with y and z exchanged: the circle lies in the xz plane
            // and the stream leans towards -y.
            case 5: {
                const float a = Random01() * kTwoPi;
                const float e = Random01() * kElevationRange;
                const float r = Random01();
                direction = {std::cos(a), -r * std::cos(e) * m_K1, std::sin(a)};
                break;
            }
            // Flies against the emit direction in x and y; its z is replaced by a random value
            // from -1 to 1.
            case 6: {
                const float a = Random01() * kTwoPi;
                direction = {-d.x, -d.y, std::sin(a)};
                break;
            }
            case 10:
                os::Rand();
                os::Rand();
                direction = {-d.x, -d.y, -d.z};
                break;
            default:  // 11: the particles stay where they are born
                os::Rand();
                os::Rand();
                break;
        }
        p.direction = math::Normalize(direction);
        m_LastEmission = now;
    }

    const bool halfAlpha = IsTrailingEmitterType(m_Type);
    for (auto* node = m_Particles.head; node != nullptr;) {
        // Fetched first because node may be removed below and must not be read afterwards.
        auto* next = node->next;
        CParticle& p = *node->element;
        const float age = now - p.birthTime;
        if (age > m_TimeLive) {
            m_Particles.Remove(node);
            --m_Count;
        } else {
            // With a zero life a particle born in this update has age 0 and is not removed above;
            // the test avoids dividing by zero and gives it alpha 0.
            const float t = m_TimeLive > 0.0f ? age / m_TimeLive : 1.0f;
            p.position += p.direction * (m_Speed1 * dt);
            p.size = m_StartSize + (m_EndSize - m_StartSize) * t;
            uint32_t alpha = AlphaByte((1.0f - t) * 255.0f);
            if (halfAlpha) alpha /= 2;
            p.colour = WithAlpha(p.colour, alpha);
        }
        node = next;
    }
}

bool CExplosion::Render(gfx::Device& device) {
    if (!m_pVertexBuffer) return false;
    math::Matrix rotation, translation;
    math::MatrixRotationYawPitchRoll(&rotation, m_Rotation[0], m_Rotation[1], m_Rotation[2]);
    math::MatrixTranslation(&translation, m_Origin[0], m_Origin[1], m_Origin[2]);
    // The order matters: the roll turns the particles about the effect's own anchor before they
    // are moved into place, and the scene rotation then turns the result as a whole.
    return DrawPoints(device, rotation * translation * EffectsSceneRotation());
}
