// The towers' update: the radar spin, the active time of the towers' bonus, the shot at a lost
// ball and the block shooting.
#include "machine/towers.h"

#include "editor/editor.h"
#include "field/ball_set.h"
#include "field/block.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/vector_ops.h"
#include "game/scene_camera.h"
#include "machine/laser_beams.h"
#include "platform/gfx/device.h"

ZL_DEFINE_STATIC_OBJECT(CTowers, g_Towers);

namespace {

// The radar dishes spin at this many radians per second.
constexpr float kRadarSpin = 6.0f;
// The head pivots stand in front of the field, the muzzles 16 units out along the aim.
constexpr float kPivotZ = -23.5f;
constexpr float kMuzzleLength = 16.0f;
constexpr float kMuzzleZ = -22.5f;

float SquaredDistance(const math::Vec3& a, const math::Vec3& b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// One turn step of a head toward the wanted unit direction; true once it points there.
bool TurnToward(math::Vec3& aim, const math::Vec3& wanted, int32_t rate, float dt) {
    if (SquaredDistance(aim, wanted) <= CTowers::kAimTolerance) return true;
    const float step = static_cast<float>(rate) * dt;
    for (int i = 0; i < 3; ++i)
        aim[i] += wanted[i] * step;
    return false;
}

math::Vec3 DirectionTo(const math::Vec3& from, const math::Vec3& to) {
    return field::Normalised({to[0] - from[0], to[1] - from[1], to[2] - from[2]});
}

bool IsListedBlock(const CBlock* block) {
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
        if (node->element == block) return true;
    return false;
}

// The block with hits left nearest to the point; the first in list order among equally near
// ones; null when there is none.
CBlock* NearestBlockWithHits(const math::Vec3& point) {
    CBlock* nearest = nullptr;
    float best = 0.0f;
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock* block = node->element;
        if (block->m_Hits == 0) continue;
        const float d = SquaredDistance(block->m_Position, point);
        if (nearest == nullptr || d < best) {
            nearest = block;
            best = d;
        }
    }
    return nearest;
}

void Fire(const math::Vec3& from, const math::Vec3& to, CBlock* target) {
    g_LaserBeams.Fire(SceneDevice(), from[0], from[1], from[2], to[0], to[1], to[2], target);
}

}  // namespace

CTowers::Geometry CTowers::CurrentGeometry() {
    const float a = static_cast<float>(g_Editor.m_Columns - 10) * 0.44f;
    const float x = g_Field.m_HalfWidth + 13.5f + a;
    return {x, -x, static_cast<float>(g_Editor.m_Rows - 10) * 1.56f + 25.0f};
}

math::Vec3 CTowers::Pivot(float x, float y) {
    return {x, y, kPivotZ};
}

math::Vec3 CTowers::Muzzle(float x, float y, const math::Vec3& aim) {
    return {x + kMuzzleLength * aim[0], y + kMuzzleLength * aim[1],
            kMuzzleLength * aim[2] + kMuzzleZ};
}

void CTowers::Init() {
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    device->SetRenderState(gfx::RenderState::SpecularMaterialSource, gfx::MaterialSource::Material);
}

void CTowers::Release() {
    m_TargetRight = nullptr;
    m_TargetLeft = nullptr;
}

void CTowers::Update(float dt) {
    m_RadarAngle += kRadarSpin * dt;
    m_ActiveTime -= dt;
    if (m_ActiveTime <= 0.0f) {
        m_ActiveTime = 0.0f;
        m_Active = 0;
    }

    // The ball looked at: the first one out of play, else the last one of the list.
    const CBall* ball = nullptr;
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next) {
        ball = node->element;
        if (ball->m_InPlay == 0) break;
    }
    if (ball == nullptr) m_Armed = 0;

    if (ball != nullptr && ball->m_InPlay == 0 && m_Armed != 0) {
        ShootLostBall(dt, ball->m_Position);
    } else {
        m_Armed = 0;
        if (m_ActiveTime == 0.0f) {
            TurnToward(m_AimRight, kRestDirection, m_TurnRateBall, dt);
            TurnToward(m_AimLeft, kRestDirection, m_TurnRateBall, dt);
            field::Normalise(m_AimRight);
            field::Normalise(m_AimLeft);
        }
    }

    if (m_Active == 0 || m_Armed != 0) return;
    if (g_GameBlockField.m_Blocks.head == nullptr) {
        m_ActiveTime = 0.0f;
        m_Active = 0;
        return;
    }
    const Geometry g = CurrentGeometry();
    if (!ServeBlockTarget(m_TargetRight, m_AimRight, Pivot(g.rightX, g.y), dt)) return;
    ServeBlockTarget(m_TargetLeft, m_AimLeft, Pivot(g.leftX, g.y), dt);
}

void CTowers::ShootLostBall(float dt, const math::Vec3& ballPosition) {
    const Geometry g = CurrentGeometry();
    struct Head {
        math::Vec3& aim;
        float x;
    };
    Head heads[2] = {{m_AimRight, g.rightX}, {m_AimLeft, g.leftX}};
    for (int i = 0; i < 2; ++i) {
        Head& head = heads[i];
        const math::Vec3 wanted = DirectionTo(Pivot(head.x, g.y), ballPosition);
        if (TurnToward(head.aim, wanted, m_TurnRateBall, dt) && m_Armed != 0) {
            // Both fire as soon as one points at the ball, this one first.
            const Head& other = heads[1 - i];
            Fire(Muzzle(head.x, g.y, head.aim), ballPosition, nullptr);
            Fire(Muzzle(other.x, g.y, other.aim), ballPosition, nullptr);
            m_Armed = 0;
        }
        field::Normalise(head.aim);
    }
}

bool CTowers::ServeBlockTarget(CBlock*& target, math::Vec3& aim, const math::Vec3& pivot,
                               float dt) {
    // A target that left the block list by a way that did not forget it is forgotten here.
    if (target != nullptr && !IsListedBlock(target)) target = nullptr;
    if (target == nullptr) target = NearestBlockWithHits(pivot);
    if (target == nullptr) return false;

    const math::Vec3 wanted = DirectionTo(pivot, target->m_Position);
    if (TurnToward(aim, wanted, m_TurnRateBlock, dt) && m_Active != 0) {
        // A target worn down to 0 hits meanwhile is not shot; the towers wait all the same.
        if (target->m_Hits != 0) {
            const math::Vec3 muzzle = Muzzle(pivot[0], pivot[1], aim);
            Fire(muzzle, target->m_Position, target);
        }
        target = nullptr;
        m_Active = 0;
    }
    field::Normalise(aim);
    return true;
}
