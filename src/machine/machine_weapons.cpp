// The armed machine: the fire input of each weapon and the flying object it launches, the muzzle
// effects, the ammunition, the weapon models' recoil and the gun barrel, the glow of a full super
// charge, and the super shot: the camera shake, the sweep of the first block layers, the new
// bonus delay near the end of the shake and, while drawing, the rays of fire bursts.

#include <cmath>

#include "effects/debris.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/vector_ops.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "framework/input.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

namespace {

constexpr int kSoundMachineGun = 20;
constexpr int kSoundSuperShot = 35;
constexpr uint32_t kMuzzleFlashColour = 0xFFFF8800;
constexpr int kFullCharge = 3;
// The shake half-swings of a super shot, and the counts at which its sweep and its bonus delay
// come.
constexpr int kSuperShotShakes = 12;
constexpr int kSweepAtShake = 9;
constexpr int kBonusDelayAtShake = 1;
// The sweep goes on past layer 1 while fewer blocks than this have been swept, up to layer 7.
constexpr int kSweepBlockLimit = 80;
constexpr int kSweepLastLayer = 7;
constexpr int kSuperShotBurstRings = 7;

// The gun's smoke: seeded with the millisecond clock, three draws that can each change it.
uint32_t GunSmokeColour() {
    os::Srand(os::TimeGetTime());
    uint32_t colour = 0xFFFF00DD;
    if (os::Rand() % 4 == 0) colour = 0xFF0044FF;
    if (os::Rand() % 4 == 1) colour = 0xFF00FF00;
    if (os::Rand() % 4 == 2) colour = 0xFFFFFF00;
    return colour;
}

math::Vec3 Add(const math::Vec3& a, const math::Vec3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

}  // namespace

bool CMachine::FireRepeat() {
    return g_Input.MouseButtonRepeat(0) || g_Input.KeyRepeatSlow(KEY_SPACE);
}

void CMachine::UpdateWeapons(float dt) {
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2];

    // 1. The armed weapon asks only its own query, so a press it took does not also release
    // the stuck balls; no weapon fires while the charge is full.
    if (m_Weapon != WEAPON_NONE && m_Ammo != 0 && m_SuperCharge < kFullCharge) {
        switch (m_Weapon) {
            case WEAPON_LAUNCHER:
                if (FirePressed()) {
                    Spawn(0.0f, 1.0f, 0.0f, x, y + 3.8f, z - 1.0f, FLYING_MISSILE);
                    // The exhaust: an emitter, so at half the point.
                    m_Effects.Create(EffectsDevice(), x / 2.0f, (y - 13.3f) / 2.0f,
                                     (z - 1.0f) / 2.0f, 0xFFFF7700, 5, 0);
                    --m_Ammo;
                }
                break;
            case WEAPON_GUN:
                if (FirePressed()) FireGun();
                break;
            case WEAPON_MACHINE_GUN:
                if (FireRepeat()) {
                    for (const float side : {-10.5f, 10.5f})
                        Spawn(0.0f, 1.0f, 0.0f, x + side, y + 5.5f, z - 2.7f, FLYING_BULLET);
                    for (const float side : {-10.5f, 10.5f})
                        g_Explosions.Create(EffectsDevice(), x + side, y + 6.5f, z - 2.7f,
                                            kMuzzleFlashColour, 13, 2);
                    g_Audio.Play(kSoundMachineGun, false, true);
                    for (const float side : {-10.5f, 10.5f})
                        g_Debris.Spawn(EffectsDevice(), x + side, y - 8.6f, z - 4.5f, 0xFFFFFFAA, 0,
                                       0, 0, 5);
                    m_RecoilDirection = -1;
                    m_RecoilSpeed = 15.0f;
                    --m_Ammo;
                }
                break;
            case WEAPON_ION_CANNON:
                // Only with a block above the machine (found by the drawing pass); otherwise
                // the press stays for the stuck balls and the ammunition is kept.
                if (m_IonTargetY != kNoIonTarget && FirePressed()) {
                    Spawn(0.0f, 0.0f, 1.0f, x, m_IonTargetY + 3.0f, -200.0f, FLYING_ION_BEAM);
                    --m_Ammo;
                }
                break;
            default:
                break;
        }
        if (m_Ammo == 0) m_Weapon = WEAPON_NONE;
    }

    // 2. The glow of a full charge, until the pulse is back at exactly 1.
    if (m_SuperCharge == kFullCharge || m_ChargePulse != 1.0f)
        CFont::PingPong(m_ChargePulseDirection, 0.0f, 1.0f, 5.0f, m_ChargePulse, dt);

    // 3. The super shot.
    if (m_SuperCharge == kFullCharge && FirePressed()) StartSuperShot();
    if (m_ShakeCount != 0) {
        m_SuperShotBurstDistance += 20.0f * dt;
        CFont::PingPongCounted(m_ShakeCount, m_ShakeDirection, -0.05f, 0.05f, 50.0f, m_Shake, dt);
    }
    if (m_ShakeCount == kSweepAtShake && m_LayerSweepPending != 0) {
        m_LayerSweepPending = 0;
        SweepFirstLayers();
    }
    if (m_ShakeCount == kBonusDelayAtShake && m_BonusDelayPending != 0) {
        m_BonusDelayPending = 0;
        g_GameProgress.m_BonusCountdown = g_GameProgress.ComputeBonusDelay(true);
    }
}

void CMachine::FireGun() {
    const uint32_t smoke = GunSmokeColour();

    // The barrel's direction, the side vector to its mount, and the point t along the barrel.
    const float a = m_GunAngle + m_GunKick;
    const math::Vec3 d = field::Normalised({-std::sin(a), 1.0f, 0.0f});
    const math::Vec3 p{d[1], -2.5f * d[0], 0.0f};
    const auto barrel = [&](float t) {
        return math::Vec3{m_Position[0] + 7.0f * p[0] + t * 2.5f * d[0],
                          m_Position[1] + 7.0f * p[1] + t * d[1], m_Position[2] - 3.0f + t * d[2]};
    };
    const math::Vec3 muzzle = barrel(6.5f);

    for (const math::Vec3& offset : {math::Vec3{0.0f, 0.0f, 0.0f}, math::Vec3{-0.25f, 0.25f, 0.0f},
                                     math::Vec3{0.25f, 0.25f, 0.0f}}) {
        const math::Vec3 at = Add(muzzle, offset);
        g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], kMuzzleFlashColour, 13, 2);
    }
    Spawn(d[0], d[1], d[2], muzzle[0], muzzle[1], muzzle[2], FLYING_SHELL);
    const math::Vec3 smokeAt = barrel(5.5f);
    m_Effects.CreateDirected(EffectsDevice(), smokeAt[0] / 2.0f, smokeAt[1] / 2.0f,
                             smokeAt[2] / 2.0f, d[0], d[1], d[2], smoke, 6, 0);
    g_Debris.Spawn(EffectsDevice(), muzzle[0], muzzle[1], muzzle[2] + 0.5f, kMuzzleFlashColour, 0,
                   0, 0, 6);

    // The kick: the last kick folds into the base angle, and the barrel swings clockwise again.
    m_RecoilDirection = -1;
    m_DipDirection = -1;
    m_GunKickDirection = -1;
    m_GunAngle += m_GunKick;
    m_GunKick = 0.0f;
    m_RecoilSpeed = 25.0f;
    m_GunKickSpeed = 3.0f;
    --m_Ammo;
}

void CMachine::StartSuperShot() {
    m_SuperShotOrigin = m_Position;
    m_SuperShotBurstDistance = 0.0f;
    m_SuperShotBurstsPlaced = 0;
    m_SuperShotBurstDue = 0;
    m_SuperShotRingAlpha = 1.0f;
    m_SuperCharge = 0;
    m_ShakeCount = kSuperShotShakes;
    m_LayerSweepPending = 1;
    m_BonusDelayPending = 1;
    // The machine is built with a shake direction of 0, which only a new game sets to 1; a
    // shake that starts at 0 would never swing, so its count would never run down.
    if (m_ShakeDirection == 0.0f) m_ShakeDirection = 1.0f;
    g_Audio.Play(kSoundSuperShot, false, true);
    g_Explosions.Create(EffectsDevice(), m_Position[0], m_Position[1], m_Position[2], 0xFFFFFFFF,
                        12, 0);
}

void CMachine::SweepFirstLayers() {
    int swept = 0;
    for (int layer = 0;; ++layer) {
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
            CBlock& b = *node->element;
            if (b.m_Cell[2] != static_cast<float>(layer)) continue;
            // Whatever its kind: indestructible blocks go too.
            b.m_Solidity = 0.0f;
            b.m_Hits = 0;
            ++swept;
        }
        if (!(layer < 1 || (swept < kSweepBlockLimit && layer < kSweepLastLayer))) break;
    }
    for (int i = 0; i < swept; ++i)
        g_GameBlockField.RemoveOneDestroyed();
}

void CMachine::UpdateRecoilAndBarrel(float dt) {
    m_Recoil += 2.0f * dt * static_cast<float>(m_RecoilDirection) * m_RecoilSpeed;
    if (m_Weapon == WEAPON_GUN && m_Recoil < -2.75f) {
        m_RecoilSpeed = 8.0f;
        m_RecoilDirection = 1;
    }
    if (m_Weapon == WEAPON_MACHINE_GUN && m_Recoil < -1.75f) m_RecoilDirection = 1;
    if (m_Recoil > 0.0f) {
        m_Recoil = 0.0f;
        m_RecoilDirection = 0;
    }

    // Each shot kicks the barrel clockwise up to pi/10 and it swings back; rapid shots walk it
    // further until the total reaches pi/4; the base angle returns once the kick is back at 0.
    if (m_GunKick + m_GunAngle <= -kPi / 4.0f) {
        m_GunKickSpeed = 2.0f;
        m_GunKickDirection = 1;
    }
    m_GunKick += dt * static_cast<float>(m_GunKickDirection) * m_GunKickSpeed;
    if (m_GunKick >= 0.0f && m_GunKickDirection == 1) {
        m_GunKick = 0.0f;
        m_GunKickDirection = 0;
    }
    if (m_GunKick <= -kPi / 10.0f && m_GunKickDirection == -1) {
        m_GunKickSpeed = 2.0f;
        m_GunKickDirection = 1;
    }
    if (m_GunKick == 0.0f && m_GunAngle != 0.0f) {
        m_GunAngle += dt * m_GunKickSpeed;
        if (m_GunAngle >= 0.0f) m_GunAngle = 0.0f;
    }
}

void CMachine::PlaceSuperShotBursts() {
    const int reached = static_cast<int>(m_SuperShotBurstDistance);
    if (reached > m_SuperShotBurstsPlaced && m_SuperShotBurstsPlaced < kSuperShotBurstRings) {
        m_SuperShotBurstsPlaced = reached;
        m_SuperShotBurstDue = 1;
    }
    if (m_SuperShotBurstDue == 0) return;

    const math::Vec3& o = m_SuperShotOrigin;
    const float w = g_Field.m_HalfWidth;
    const float r = m_SuperShotBurstDistance;
    g_Explosions.Create(EffectsDevice(), o[0], o[1], o[2], kMuzzleFlashColour, 14, 0);
    for (const math::Vec3& ray : {math::Vec3{-1.0f, 1.0f, 0.0f}, math::Vec3{-1.0f, 0.1f, 0.0f},
                                  math::Vec3{1.0f, 1.0f, 0.0f}, math::Vec3{1.0f, 0.1f, 0.0f}}) {
        const math::Vec3 u = field::Normalised(ray);
        const math::Vec3 at{o[0] + 8.0f * r * u[0], o[1] + 8.0f * r * u[1], o[2] + 8.0f * r * u[2]};
        if (at[0] > -w && at[0] < w)
            g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], kMuzzleFlashColour, 14, 0);
    }
    m_SuperShotBurstDue = 0;
}
