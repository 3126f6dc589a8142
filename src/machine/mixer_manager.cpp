// The mixers' life: spawn, the update step with its bounces and bursts, and the removal of the
// destroyed ones with their points, messages, score bonus and debris.
#include "machine/mixer_manager.h"

#include <cmath>
#include <string>
#include <vector>

#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/device_material.h"
#include "field/field.h"
#include "field/vector_ops.h"
#include "framework/audio.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

ZL_DEFINE_STATIC_OBJECT(CMixerManager, g_Mixers);
ZL_DEFINE_STATIC_OBJECT(CMixerManager, g_DemoMixers);

const char* const kMixerModelFiles[CMixerManager::kKindCount] = {
    "graphics\\models\\mixers\\m_1.x", "graphics\\models\\mixers\\m_2.x",
    "graphics\\models\\mixers\\m_3.x", "graphics\\models\\mixers\\m_4.x",
    "graphics\\models\\mixers\\m_5.x", "graphics\\models\\mixers\\m_6.x",
};

namespace {

constexpr int kSoundRemoved = 0;
constexpr int kSoundBurst = 1;
constexpr int kBackOffTestedSteps = 200;
constexpr float kBackOffStepFactor = 0.005f;
// Pushed out of a wall or block to 1.05 radii; a block overlap deeper than this bursts it.
constexpr float kPushOut = 1.05f;
constexpr float kCrushDepth = 1.0f;
// Blocks behind layer 1 do not stop mixers.
constexpr float kDeepestBlockZ = -10.0f;
constexpr int kBonusEveryKills = 4;
constexpr int kDebrisKind = 2;

// How far toward the camera each kind floats, and how many parts it draws.
struct KindLook {
    float lowering;
    int parts;
};
constexpr KindLook kKinds[CMixerManager::kKindCount] = {
    {0.0f, 4}, {3.0f, 4}, {3.0f, 10}, {1.0f, 2}, {1.5f, 3}, {2.0f, 3},
};

constexpr uint32_t kPartColours[CMixerManager::kMaterialCount] = {
    0xFF0000FF,  // blue
    0xFFFF0000,  // red
    0xFFFFFF00,  // yellow
    0xFF00FF00,  // green
};

void PlaySound(int index) {
    g_Audio.Play(index, false, true);
}

// A ping-pong value: moves by rate x direction x dt and turns at the bounds.
void Swing(float& value, float& direction, float rate, float low, float high, float dt) {
    value += rate * dt * direction;
    if (value > high) {
        value = high;
        direction = -direction;
    }
    if (value < low) {
        value = low;
        direction = -direction;
    }
}

float SquaredDistance(const math::Vec3& a, const math::Vec3& b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// A block stops mixers when it stands (a single cell, or a larger one not yet destroyed), is
// solid, is not a generator and lies in layer 0 or 1.
bool StopsMixers(const CBlock& b) {
    return (b.IsSingleCell() || b.m_Hits != 0) && b.m_Style != STYLE_GENERATOR &&
           b.m_Solidity > 0.0f && b.m_Position[2] > kDeepestBlockZ;
}

}  // namespace

int CMixer::BackOffUntilClear(const CMixer& other) {
    const float step = kBackOffStepFactor * m_Speed;
    for (int i = 1; i <= kBackOffTestedSteps; ++i) {
        for (int k = 0; k < 3; ++k)
            m_Position[k] -= step * m_Direction[k];
        if (!field::CirclesOverlapXY(Body(), other.Body())) return i;
    }
    for (int k = 0; k < 3; ++k)
        m_Position[k] -= step * m_Direction[k];
    return kBackOffTestedSteps + 1;
}

bool CMixerManager::LoadResources() {
    for (int i = 0; i < kMaterialCount; ++i)
        m_Materials[static_cast<std::size_t>(i)] = field::MaterialFromArgb(kPartColours[i], 0.25f);
    const std::vector<std::string> files(std::begin(kMixerModelFiles), std::end(kMixerModelFiles));
    return m_Models.LoadFiles(files, "Could't load the mixer meshes");
}

void CMixerManager::Spawn(int kind, float dx, float dy, float dz, float x, float y, float z,
                          bool noScore) {
    auto* mixer = new CMixer;
    if (kind < 0 || kind >= kKindCount) kind = 0;
    const KindLook& look = kKinds[kind];
    // Game mixers float in front of the play layer whatever depth the generator gives.
    mixer->m_Position = {x, y, (noScore ? z : 0.0f) - look.lowering};
    mixer->m_Parts = look.parts;
    mixer->m_Kind = kind;
    mixer->m_Direction = field::Normalised({dx, dy, dz});
    mixer->m_NoScore = noScore ? 1 : 0;
    m_List.AppendElement(mixer);
    ++m_Count;
}

void CMixerManager::Destroy(gfx::Device* device, CMixer& mixer, const math::Vec3& at, int& kills) {
    if (mixer.m_Alive == 0) return;
    if (mixer.m_NoScore == 0) ++kills;
    mixer.m_Alive = 0;
    g_Explosions.Create(device, at[0], at[1], at[2], kBlastColour, 0, 0);
    PlaySound(kSoundBurst);
}

void CMixerManager::Update(gfx::Device* device, float dt, bool move) {
    const float W = g_Field.m_HalfWidth, H = g_Field.m_HalfHeight;
    const float bottom = g_Field.m_BottomMargin - H;
    int kills = 0;
    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        CMixer& m = *node->element;
        math::Vec3& p = m.m_Position;
        math::Vec3& d = m.m_Direction;
        const float r = m.m_Radius;
        if (move) {
            for (int k = 0; k < 3; ++k)
                p[k] += kFlightSpeed * dt * d[k];
        }
        m.m_Spin1 += 5.0f * dt;
        m.m_Spin2 += 3.5f * dt;
        m.m_Spin3 += 2.0f * dt;
        Swing(m.m_Spread, m.m_SpreadSpeed, 7.0f, 0.0f, 2.5f, dt);
        Swing(m.m_Bob, m.m_BobSpeed, 4.0f, 0.0f, 2.0f, dt);
        // The pulse shrinks first.
        const bool deepPulse = m.m_Kind == 3 || m.m_Kind == 5;
        Swing(m.m_Pulse, m.m_PulseSpeed, deepPulse ? -0.35f : -0.55f, deepPulse ? 0.75f : 0.85f,
              1.0f, dt);

        if (p[0] >= W - r) {
            p[0] = W - kPushOut * r;
            if (d[0] > 0.0f) d[0] = -d[0];
        }
        if (p[0] <= r - W) {
            p[0] = kPushOut * r - W;
            if (d[0] < 0.0f) d[0] = -d[0];
        }
        if (p[1] >= H - r) {
            p[1] = H - kPushOut * r;
            if (d[1] > 0.0f) d[1] = -d[1];
        }
        // The bottom is a wall only without the shield; the shield bursts mixers near it.
        if (g_Machine.m_ShieldTime == 0.0f) {
            if (p[1] <= bottom + r) {
                p[1] = bottom + kPushOut * r;
                if (d[1] < 0.0f) d[1] = -d[1];
            }
        } else if (p[1] <= bottom + r + 2.0f) {
            Destroy(device, m, p, kills);
            continue;
        }

        CollideWithMixers(device, node, kills);

        // The help page's mixers are not on the field: the machine and the blocks leave them be.
        if (m.m_Alive == 0 || m.m_NoScore != 0) continue;
        const math::Vec3& mp = g_Machine.m_Position;
        const field::Rect machine{mp[0], mp[1], mp[2], g_Machine.m_HalfWidth, g_Machine.m_Height};
        if (field::FindTouchedRectSide(m.Body(), machine) != field::kSideNone) {
            Destroy(device, m, p, kills);
            continue;
        }
        CollideWithBlocks(device, m, kills);
    }
    for (int i = 0; i < kills; ++i)
        RemoveOneDestroyed();
}

// Each pair once per update: the mixer against every mixer after it in the list.
void CMixerManager::CollideWithMixers(gfx::Device* device, CListNode<CMixer>* node, int& kills) {
    CMixer& m = *node->element;
    for (auto* other = node->next; other != nullptr; other = other->next) {
        CMixer& o = *other->element;
        if (o.m_Position == m.m_Position) continue;
        if (!field::CirclesOverlapXY(m.Body(), o.Body())) continue;
        const math::Vec3 n = field::Normalised(
            {m.m_Position[0] - o.m_Position[0], m.m_Position[1] - o.m_Position[1], 0.0f});
        const math::Vec3 before = m.m_Position;
        m.BackOffUntilClear(o);
        // Backing off a whole radius or more: squeezed, it bursts where it stood.
        if (SquaredDistance(before, m.m_Position) >= m.m_Radius * m.m_Radius) {
            Destroy(device, m, before, kills);
            continue;
        }
        math::Vec3& md = m.m_Direction;
        math::Vec3& od = o.m_Direction;
        if (od[0] * md[0] <= 0.0f && md[1] * od[1] <= 0.0f) {
            // Head-on: apart along the line between the centres.
            od = {-n[0], -n[1], 0.0f};
            md = {n[0], n[1], 0.0f};
        } else {
            const math::Vec3 swap = md;
            md = {od[0], od[1], 0.0f};
            od = {swap[0], swap[1], 0.0f};
        }
    }
}

void CMixerManager::CollideWithBlocks(gfx::Device* device, CMixer& m, int& kills) {
    math::Vec3& p = m.m_Position;
    math::Vec3& d = m.m_Direction;
    const float r = m.m_Radius;
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        const CBlock& b = *node->element;
        if (!StopsMixers(b)) continue;
        // A block reaches from its first cell to the right and downwards.
        const float L = b.m_Position[0] - 6.0f;
        const float R = b.m_Position[0] + 2.0f * b.m_HalfSize[0] - 6.0f;
        const float T = b.m_Position[1] + 3.0f;
        const float D = b.m_Position[1] + 3.0f - 2.0f * b.m_HalfSize[1];
        const float x = p[0], y = p[1];
        const bool inRows = y + r >= D && y - r <= T;
        const bool inColumns = x + r >= L && x - r <= R;
        const float depth[4] = {
            L <= x + r && x + r <= R && inRows ? std::fabs(x + r - L) : 0.0f,     // left
            L <= x - r && x - r <= R && inRows ? std::fabs(x - r - R) : 0.0f,     // right
            D <= y + r && y + r <= T && inColumns ? std::fabs(y + r - D) : 0.0f,  // bottom
            D <= y - r && y - r <= T && inColumns ? std::fabs(y - r - T) : 0.0f,  // top
        };
        int side = -1;
        float best = 1000.0f;
        for (int i = 0; i < 4; ++i) {
            if (depth[i] > 0.0f && depth[i] < best) {
                best = depth[i];
                side = i;
            }
        }
        if (side < 0) continue;
        if (best > kCrushDepth) {
            Destroy(device, m, p, kills);
            return;
        }
        switch (side) {
            case 0:
                p[0] = L - kPushOut * r;
                if (d[0] > 0.0f) d[0] = -d[0];
                break;
            case 1:
                p[0] = R + kPushOut * r;
                if (d[0] < 0.0f) d[0] = -d[0];
                break;
            case 2:
                p[1] = D - kPushOut * r;
                if (d[1] > 0.0f) d[1] = -d[1];
                break;
            default:
                p[1] = T + kPushOut * r;
                if (d[1] < 0.0f) d[1] = -d[1];
                break;
        }
    }
}

void CMixerManager::RemoveOneDestroyed() {
    CListNode<CMixer>* node = m_List.head;
    while (node != nullptr && (node->element->m_Alive != 0 || node->element->m_NoScore != 0))
        node = node->next;
    // Nothing to remove: the counters stay as they are.
    if (node == nullptr) return;

    gfx::Device* device = SceneDevice();
    const CMixer& m = *node->element;
    const math::Vec3 at = m.m_Position;
    ++m_KillCount;
    g_GameProgress.m_Score += kPointsPerMixer;

    // A white "+200" rising slightly at the mixer's place on the screen.
    const math::Matrix G = SceneRotation();
    math::Viewport viewport{0, 0, 1024, 768, 0.0f, 1.0f};
    if (device != nullptr) viewport = device->GetViewport();
    math::Vec3 P;
    math::Vec3Project(&P, &at, &viewport, &g_ProjectionMatrix, &g_ViewMatrix, &G);
    const float sx = g_GameApp.m_UiScale[0], sy = g_GameApp.m_UiScale[1];
    const float px = P.x / sx, py = P.y / sy;
    const float left = px - 35.0f * sx;
    g_Messages.Add(CMessageList::TYPE_POINTS, 0, "+" + std::to_string(kPointsPerMixer), 0xFFFFFFFF,
                   0.55f * sx, {left, py + sx, P.z}, {left, py, P.z}, {left, py - sx, P.z}, 0.0f);

    if (m_KillCount == kBonusEveryKills) {
        m_KillCount = 0;
        os::Srand(os::TimeGetTime());
        const int r = os::Rand() % 6;
        const uint8_t kind = r <= 2 ? 18 : (r <= 4 ? 23 : 24);  // S +1000, S +2000, S +3000
        g_Bonuses.AddBonus(at[0], at[1], at[2], kind, false);
    }
    g_Debris.Spawn(device, at[0], at[1], at[2], kBlastColour, 0, 0, 0, kDebrisKind);
    PlaySound(kSoundRemoved);
    m_List.Remove(node);

    if (m_Count > 0) --m_Count;
    if (g_GameBlockField.m_GeneratorMixers > 0) --g_GameBlockField.m_GeneratorMixers;
}

void CMixerManager::Clear() {
    m_List.Clear();
    m_Count = 0;
    m_KillCount = 0;
}

bool CMixerManager::Release() {
    m_Models.DestroyAll();
    m_List.Clear();
    m_Count = 0;
    return true;
}
