// One ball's update step in its fixed order; the block contact is in ball_block_hit.cpp.
#include "field/ball.h"

#include <cmath>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/collision_views.h"
#include "field/field.h"
#include "field/vector_ops.h"
#include "framework/audio.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"

namespace {

// Carries one ball through a step: Update clamps it into the field, slows it if it is lost and
// tests the walls, then either lets it ride on the machine or bends its course, moves it and tests
// blocks, machine and mixers at the new place. Wall, machine and mixer contacts first step the
// ball back against its current direction and give it the outgoing one afterwards, so that order
// matters. Mixers hit are marked and counted during the list walks and removed near the end of
// Update. The towers' armed flag, the machine's swing and the ball set's sound clock are shared
// state changed on the way.
constexpr int kSoundMachineOrMixer = 1;
constexpr int kSoundWall = 2;
constexpr uint32_t kMixerBlastColour = 0xFFFFBB00;
// Back-off: each step goes back 0.005 x speed; the contact is tested after 200 of them.
constexpr int kBackOffTestedSteps = 200;
// 200 steps of 0.005 x speed add up to one second of flight: at speed 100 a step is 0.5 units and
// the tested steps reach back 100.
constexpr float kBackOffStepFactor = 0.005f;

void PlaySound(int index) {
    g_Audio.Play(index, false, true);
}

// The side vector (-dy, dx, 0), normalised.
math::Vec3 SideOf(const math::Vec3& d) {
    return field::Normalised({-d[1], d[0], 0.0f});
}

// Marks the mixer dead but leaves it in the list, which the callers are still walking; they count
// it in mixersHit and Update removes that many later.
void KnockOutMixer(CMixer& mixer) {
    mixer.m_Alive = 0;
    g_Explosions.Create(EffectsDevice(), mixer.m_Position[0], mixer.m_Position[1],
                        mixer.m_Position[2], kMixerBlastColour, 0, 0);
    PlaySound(kSoundMachineOrMixer);
}

field::Rect MachineRect() {
    const math::Vec3& p = g_Machine.m_Position;
    return {p[0], p[1], p[2], g_Machine.m_HalfWidth, g_Machine.m_Height};
}

}  // namespace

// Built from the current position at each call, so a test made after a correction needs a new
// call, not a kept sphere.
field::Sphere CBall::Body() const {
    return field::SphereAt(m_Position, m_Radius);
}

void CBall::Update(float dt) {
    math::Vec3& d = m_Direction;
    math::Vec3& p = m_Position;
    // The mixer contact at the end of the previous step can leave a direction that is not of unit
    // length.
    field::Normalise(d);
    g_BallSet.m_MachineSoundClock += dt;

    const float W = g_Field.m_HalfWidth, H = g_Field.m_HalfHeight, r = m_Radius;
    // The ball goes back slightly more than its radius inside the border (2.575 units for radius
    // 2.5). The sign changes only if it was heading outward, so a ball already returning is not
    // sent out again.
    if (p[0] >= W) {
        p[0] = W - 1.03f * r;
        if (d[0] > 0.0f) d[0] = -d[0];
    }
    if (p[0] <= -W) {
        p[0] = 1.03f * r - W;
        if (d[0] < 0.0f) d[0] = -d[0];
    }
    if (p[1] >= H) {
        p[1] = H - 1.03f * r;
        if (d[1] > 0.0f) d[1] = -d[1];
    }
    // With the shield up the floor lies 6 units above the lower border; without it there is no
    // clamp here, and the bottom wall decides about the loss.
    if (g_Machine.m_ShieldTime > 0.0f && p[1] <= 1.03f * r - H + 6.0f) {
        p[1] = 1.03f * r - H + 6.0f;
        if (d[1] < 0.0f) d[1] = -d[1];
    }

    // A lost ball hops off the play layer toward the camera, is pulled back, rebounds beyond
    // z = 0 and slows to a stop.
    if (m_InPlay == 0) {
        d[2] += 0.02f;
        if (p[2] > 0.0f) d[2] = -d[2];
        field::Normalise(d);
        if (m_Speed > 0.0f)
            m_Speed -= 30.0f * dt;
        else
            m_Speed = 0.0f;
    }

    // Must come before m_Stuck is read: a wall contact can release a held ball, which then flies
    // in this same step.
    UpdateWalls();

    int mixersHit = 0;
    if (m_Stuck != 0) {
        UpdateStuck(mixersHit);
    } else {
        if (m_InPlay != 0 && g_BallSet.m_CurveTimer != 0.0f) {
            const math::Vec3 s = SideOf(d);
            m_CurveSide = s;
            const float bend = 0.2f * g_BallSet.m_CurveOffset;
            d = field::Normalised({d[0] + bend * s[0], d[1] + bend * s[1], d[2] + bend * s[2]});
        }
        // The walls were tested before this move, so a wall the ball enters now is handled in the
        // next step, while blocks, machine and mixers are tested at the new place.
        for (int i = 0; i < 3; ++i)
            p[i] += d[i] * m_Speed * dt;
        UpdateBlocks();
        UpdateMachine();
        UpdateMixers(mixersHit);
    }
    for (int i = 0; i < mixersHit; ++i)
        g_Mixers.RemoveOneDestroyed();

    m_Trail.Update(dt * (m_InPlay != 0 ? m_Speed : 30.0f), p[0], p[1], p[2], d[0], d[1], d[2],
                   m_Stuck != 0);
}

void CBall::UpdateWalls() {
    math::Vec3& d = m_Direction;
    for (int i = 0; i < 4; ++i) {
        const CFieldWall& wall = g_Field.m_Walls[i];
        if (!field::BallTouchesEdge(Body(), field::EdgeOf(wall))) continue;
        // No endless horizontal bouncing.
        if (std::fabs(d[0]) >= 0.995f) {
            // A flat course (1, 0) becomes about (0.995, 0.0995), so repeated side bounces gain
            // height.
            d[1] += 0.1f;
            field::Normalise(d);
        }
        // The ball is lost without backing off or bouncing, so it passes through the bottom.
        // m_InPlay is read before it is cleared, which keeps the sound to the first contact.
        if (i == CField::WALL_BOTTOM && g_Machine.m_ShieldTime <= 0.0f) {
            if (m_InPlay != 0) PlaySound(kSoundWall);
            m_Speed = 50.0f;
            m_InPlay = 0;
            g_Towers.m_Armed = 1;
            d[2] -= 0.3f;
            field::Normalise(d);
        } else {
            PlaySound(kSoundWall);
            // Backs off along the incoming direction; after Reflect the same steps would push the
            // ball into the wall.
            BackOffUntilClear(field::EdgeOf(wall));
            Reflect(wall.m_Normal);
            m_Stuck = 0;
            if (m_InPlay != 0 && g_BallSet.m_ZigZagTimer != 0.0f) ZigZagTurn();
        }
    }
}

// A ball held on the machine rides along, destroys the drop blocks it touches and knocks out
// the mixers it meets; it neither flies nor bounces.
void CBall::UpdateStuck(int& mixersHit) {
    m_Position[0] += g_Machine.m_LastMoveX;
    int destroyed = 0;
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        if (b.m_Kind != BLOCK_KIND_DROPPER) continue;
        if (field::FindTouchedBlockSide(Body(), b.m_Position) == field::kSideNone) continue;
        b.m_Hits = 0;
        b.m_Solidity = 0.0f;
        const math::Vec3& bp = b.m_Position;
        g_Explosions.Create(EffectsDevice(), bp[0], bp[1], bp[2], b.m_Colour, 0, 0);
        g_Bonuses.AddBonusIfAny(bp[0], bp[1], bp[2], b.m_Bonus, false);
        ++destroyed;
    }
    // Removal waits until the walk is over, with one call for each block marked above.
    for (int i = 0; i < destroyed; ++i)
        g_GameBlockField.RemoveOneDestroyed();
    for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next) {
        CMixer& mixer = *node->element;
        if (!field::CirclesOverlapXY(Body(), field::SphereAt(mixer.m_Position, mixer.m_Radius)))
            continue;
        KnockOutMixer(mixer);
        ++mixersHit;
    }
}

// The machine steers the ball by where it lands: it leaves along the line from a point 16
// units below the machine's centre through the ball, the flatter the farther out it lands.
void CBall::UpdateMachine() {
    const field::Rect machine = MachineRect();
    if (field::FindTouchedRectSide(Body(), machine) < 0) return;
    math::Vec3& d = m_Direction;
    math::Vec3& p = m_Position;
    const math::Vec3& m = g_Machine.m_Position;
    const bool zigZag = g_BallSet.m_ZigZagTimer != 0.0f;

    // The count moves on before it is used below, and it is the same count that wall and block
    // bounces advance.
    if (m_InPlay != 0 && zigZag) m_ZigZagCount = m_ZigZagCount < 5 ? m_ZigZagCount + 1 : 0;
    if (g_BallSet.m_MachineSoundClock > 0.25f) {
        PlaySound(kSoundMachineOrMixer);
        g_BallSet.m_MachineSoundClock = 0.0f;
    }
    if (m_Fresh == 0) {
        // Points from the ball down to the aim point, the reverse of the way it will leave. A ball
        // 10 right of and 4 above the centre gets (-10, -20), which after normalising and the
        // later negation leaves as about (0.447, 0.894). A fresh ball skips this and keeps the
        // direction it was created with.
        d = {m[0] - p[0], m[1] - p[1] - 16.0f, m[2] - p[2]};
        if (zigZag) {
            field::Normalise(d);
            const math::Vec3 s = SideOf(d);
            m_ZigZagSide = s;
            const float turn = m_ZigZagCount < 3 ? 0.5f : -0.5f;
            d = {d[0] + turn * s[0], d[1] + turn * s[1], d[2] + turn * s[2]};
        }
    }
    field::Normalise(d);

    // Squeezed between the machine and a side wall: put the ball on the machine's edge.
    const float r = m_Radius;
    field::Edge right = field::EdgeOf(g_Field.m_Walls[CField::WALL_RIGHT]);
    // The wall edges are shifted one radius inward, so the squeeze is noticed before the ball
    // reaches the wall itself.
    right.x -= r;
    field::Edge left = field::EdgeOf(g_Field.m_Walls[CField::WALL_LEFT]);
    left.x += r;
    if (field::BallTouchesEdge(Body(), right)) {
        p[0] = m[0] + g_Machine.m_HalfWidth - 2.05f * r;
        p[1] = m[1] + g_Machine.m_Dip + 1.05f * r;
    }
    if (field::BallTouchesEdge(Body(), left)) {
        p[0] = m[0] - g_Machine.m_HalfWidth + 2.05f * r;
        p[1] = m[1] + 2.05f * r;
    }

    // The direction still points toward the machine here, so stepping back lifts the ball off it;
    // negating first would drive it in.
    BackOffUntilClear(machine);
    if (m_Fresh == 0) d = {-d[0], -d[1], -d[2]};
    m_Fresh = 0;
    m_Stuck = g_Machine.m_Magnet;

    const float rel = p[0] - m[0];
    const float half = 0.5f * g_Machine.m_HalfWidth;
    // Landing in the outer half of a side swings that side, elsewhere the machine dips: with a
    // half width of 12, an offset of 7 swings and 5 dips. A side already swinging down, or a
    // magnet, also gives the dip.
    if (rel > half && g_Machine.m_Magnet == 0) {
        if (g_Machine.m_SwingRightDirection == -1)
            g_Machine.m_DipDirection = -1;
        else
            g_Machine.m_SwingRightDirection = -1;
    } else if (rel < -half && g_Machine.m_Magnet == 0) {
        if (g_Machine.m_SwingLeftDirection == -1)
            g_Machine.m_DipDirection = -1;
        else
            g_Machine.m_SwingLeftDirection = -1;
    } else {
        g_Machine.m_DipDirection = -1;
    }
}

// Only one mixer per step: the ball takes the mixer's course when they travel the same way,
// else it bounces straight off.
void CBall::UpdateMixers(int& mixersHit) {
    for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next) {
        CMixer& mixer = *node->element;
        const field::Sphere body = field::SphereAt(mixer.m_Position, mixer.m_Radius);
        if (!field::CirclesOverlapXY(Body(), body)) continue;
        // Taken before the back-off, from the centres as they were at contact.
        const math::Vec3 n = field::Normalised(
            {m_Position[0] - mixer.m_Position[0], m_Position[1] - mixer.m_Position[1], 0.0f});
        BackOffUntilClear(body);
        math::Vec3& d = m_Direction;
        // The same sign on one axis is enough: ball (0.6, 0.8) and mixer (0.5, -0.5) agree in x,
        // so the ball takes (0.5, -0.5). Its z part stays, and the length is put right at the
        // start of the next Update.
        if (mixer.m_Direction[0] * d[0] > 0.0f || mixer.m_Direction[1] * d[1] > 0.0f) {
            d[0] = mixer.m_Direction[0];
            d[1] = mixer.m_Direction[1];
        } else {
            d = n;
        }
        KnockOutMixer(mixer);
        ++mixersHit;
        return;
    }
}

// Moves first and tests afterwards, so the ball goes back at least one step even if it was already
// clear. False means that contact lasted through all tested steps, as it does at speed 0, where
// nothing moves; the extra step after the loop is not tested.
template <typename Contact>
bool CBall::BackOff(Contact touching) {
    const float step = kBackOffStepFactor * m_Speed;
    for (int i = 0; i < kBackOffTestedSteps; ++i) {
        for (int k = 0; k < 3; ++k)
            m_Position[k] -= m_Direction[k] * step;
        if (!touching()) return true;
    }
    for (int k = 0; k < 3; ++k)
        m_Position[k] -= m_Direction[k] * step;
    return false;
}

void CBall::BackOffUntilClear(const field::Edge& edge) {
    // The lambda calls Body() after each step; a sphere captured once would never come clear.
    if (!BackOff([&] { return field::BallTouchesEdge(Body(), edge); }))
        ClampAfterExhaustedBackOff();
}

void CBall::BackOffUntilClear(const field::Rect& rect) {
    if (!BackOff([&] { return field::FindTouchedRectSide(Body(), rect) != field::kSideNone; }))
        ClampAfterExhaustedBackOff();
}

void CBall::BackOffUntilClear(const field::Sphere& other) {
    // The result is dropped: after an exhausted back-off from a mixer the ball stays where it
    // ended, without the clamp.
    BackOff([&] { return field::CirclesOverlapXY(Body(), other); });
}

void CBall::ClampAfterExhaustedBackOff() {
    const float W = g_Field.m_HalfWidth, H = g_Field.m_HalfHeight, r = m_Radius;
    math::Vec3& p = m_Position;
    if (p[0] >= W) p[0] = W - 1.2f * r;
    if (p[0] <= -W) p[0] = 1.2f * r - W;
    if (p[1] >= H) p[1] = H - 1.2f * r;
    // Below the field the ball is lost like any other: the towers take it out of the game.
    if (p[1] <= -H - g_Field.m_BottomMargin) TakeOutOfPlay();
}

void CBall::TakeOutOfPlay() {
    m_InPlay = 0;
    g_Towers.m_Armed = 1;
}

// Only x and y are mirrored; z is kept and the final normalising restores unit length. A nearly
// head-on ball is simply reversed.
void CBall::Reflect(const math::Vec3& n) {
    math::Vec3& d = m_Direction;
    bool reverse = true;
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(d[i]) - std::fabs(n[i]) < 0.003f)) reverse = false;
    }
    if (reverse) {
        d = {-d[0], -d[1], -d[2]};
        return;
    }
    // a is the part along the normal and s the part along the wall, whose sign the root loses. For
    // normal (0, 1), direction (0.6, -0.8) gives a = 0.8, s = 0.6 and leaves as (0.6, 0.8).
    // Direction (-0.6, -0.8) would give the same result, straight back, so s is negated and it
    // leaves as (-0.6, 0.8).
    const float a = -(n[0] * d[0] + n[1] * d[1]);
    float s = field::UnitSqrt(1.0f - a * a);
    // Never straight back along the incoming path.
    if (std::fabs(d[0] + a * n[0] + s * n[1]) < 0.005f &&
        std::fabs(d[1] + a * n[1] - s * n[0]) < 0.005f) {
        s = -s;
    }
    d[0] = a * n[0] + s * n[1];
    d[1] = a * n[1] - s * n[0];
    field::Normalise(d);
}

void CBall::ZigZagTurn() {
    // Starting from 0 the counts run 1, 2, 3, 4, 5, 0, so three turns one way follow three the
    // other. Each is about 26.6 degrees for a course in the plane: (0, 1) becomes about (-0.447,
    // 0.894).
    m_ZigZagCount = m_ZigZagCount < 5 ? m_ZigZagCount + 1 : 0;
    math::Vec3& d = m_Direction;
    const math::Vec3 s = SideOf(d);
    m_ZigZagSide = s;
    const float turn = m_ZigZagCount < 3 ? 0.5f : -0.5f;
    d = field::Normalised({d[0] + turn * s[0], d[1] + turn * s[1], d[2] + turn * s[2]});
}
