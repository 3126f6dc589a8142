// What a caught bonus does (CMachine::ApplyBonus): weapons, ball modes and splits, the width,
// the ball speed, lives and points, the towers' fire, the shield, the super charge, the next
// level, and the bombers, mills and waves that cross the field.

#include <cmath>

#include "editor/editor.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/ball_set.h"
#include "field/field.h"
#include "framework/audio.h"
#include "game/game_progress.h"
#include "machine/bonus_catalogue.h"
#include "machine/laser_beams.h"
#include "machine/machine.h"
#include "machine/towers.h"
#include "platform/math/matrix.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

namespace {

constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr float kTimedBonusSeconds = 15.0f;
constexpr int32_t kFullCharge = 3;
constexpr int kSoundChargePart = 36;
constexpr int kSoundFullCharge = 37;

// Flying-object types launched by bonuses.
constexpr int32_t kFlyingMill = 3;
constexpr int32_t kFlyingBomber = 4;
constexpr int32_t kFlyingWave = 6;

// Effect types: the trails of mills and bombers, the towers' sparks, the wave's burst.
constexpr int kMillTrail = 10;
constexpr int kBomberTrail = 11;
constexpr int kTowerSpark = 9;
constexpr int kWaveBurst = 12;

void PlaySound(int index) {
    if (index != kNoSound) g_Audio.Play(index, false, true);
}

void AddPoints(int32_t points) {
    g_GameProgress.m_Score += static_cast<uint32_t>(points);
}

math::Vec3 Normalised(float x, float y, float z) {
    return math::Normalize(math::Vec3{x, y, z});
}

// Two trails beside a launched object, `halfSpread` to either side of its path: the right one
// with flag 1, the left one with flag 0. Emitters take half the world point.
void AddTrails(CExplosionManager& effects, const math::Vec3& start, const math::Vec3& d,
               float halfSpread, uint32_t colour, int type) {
    const math::Vec3 n{d.y, -d.x, 0.0f};
    const math::Vec3 right = (start + n * halfSpread) * 0.5f;
    const math::Vec3 left = (start - n * halfSpread) * 0.5f;
    const math::Vec3 second = start * 0.5f;
    effects.CreateFromParams(EffectsDevice(), right.x, right.y, right.z, second.x, second.y,
                             second.z, d.x, d.y, d.z, 1, colour, type, 0);
    effects.CreateFromParams(EffectsDevice(), left.x, left.y, left.z, second.x, second.y, second.z,
                             d.x, d.y, d.z, 0, colour, type, 0);
}

}  // namespace

uint32_t CMachine::ApplyBonus(uint8_t kind) {
    if (kind >= kBonusKindCount || kind == BONUS_RANDOM) return kGreen;
    const BonusKindInfo& info = kBonusCatalogue[kind];
    const auto resetRecoil = [this] {
        m_Recoil = 0.0f;
        m_RecoilDirection = 0;
    };
    // The gun, the machine gun and the ion cannon add to what is left of the same weapon; a
    // new weapon starts from nothing.
    const auto armWeapon = [this, &resetRecoil](int32_t weapon, int32_t ammo) {
        if (m_Weapon != weapon) m_Ammo = 0;
        m_Ammo += ammo;
        m_Weapon = weapon;
        m_Magnet = 0;
        resetRecoil();
    };

    switch (kind) {
        case BONUS_MISSILE:
            m_Weapon = WEAPON_LAUNCHER;
            m_Ammo = 3;
            m_Magnet = 0;
            g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);
            break;
        case BONUS_TRIPLE:
            g_BallSet.SplitFirstBall();
            break;
        case BONUS_MAGNET:
            if (m_Weapon != WEAPON_MAGNET) m_MagnetTime = 0.0f;
            m_MagnetTime += kTimedBonusSeconds;
            m_Magnet = 1;
            m_Weapon = WEAPON_MAGNET;
            m_Ammo = 0;
            break;
        case BONUS_FIRE_BALL:
            g_BallSet.SetMode(CBallSet::SET_FIRE);
            break;
        case BONUS_MACHINE_GUN:
            armWeapon(WEAPON_MACHINE_GUN, 15);
            g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);
            break;
        case BONUS_GUN:
            armWeapon(WEAPON_GUN, 8);
            g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);
            break;
        case BONUS_SMALL_BALL:
            g_BallSet.SetMode(CBallSet::SET_NORMAL_SIZE);
            break;
        case BONUS_LARGE_BALL:
            g_BallSet.SetMode(CBallSet::SET_LARGE);
            break;
        case BONUS_WIDER:
            ChangeWidth(true);
            break;
        case BONUS_NARROWER:
            ChangeWidth(false);
            break;
        case BONUS_SPEED_UP:
            g_BallSet.ChangeSpeed(true);
            break;
        case BONUS_SPEED_DOWN:
            g_BallSet.ChangeSpeed(false);
            break;
        case BONUS_BOMBER:
            LaunchBomber();
            break;
        case BONUS_LIFE:
            g_GameProgress.AddLife();
            break;
        case BONUS_WAVE:
            LaunchWave();
            break;
        case BONUS_TOWERS:
            FireTowersAtBlocks();
            break;
        case BONUS_MILLS:
            PlaySound(info.sound);  // before the mills' own launch
            LaunchMills();
            AddPoints(info.points);
            return kGreen;
        case BONUS_NEXT:
            FinishLevel();
            break;
        case BONUS_NORMAL_BALL:
            g_BallSet.SetMode(CBallSet::SET_FIRE_OFF);
            break;
        case BONUS_CURVE_BALL:
            g_BallSet.m_CurveTimer += kTimedBonusSeconds;
            g_BallSet.m_ZigZagTimer = 0.0f;
            break;
        case BONUS_SHIELD:
            m_ShieldTime += kTimedBonusSeconds;
            break;
        case BONUS_DOUBLE_BALL:
            g_BallSet.SplitAllBalls();
            break;
        case BONUS_HEXAGON:
            g_BallSet.m_ZigZagTimer += kTimedBonusSeconds;
            g_BallSet.m_CurveTimer = 0.0f;
            g_BallSet.SetAllBallsState(CBallSet::STATE_ZIGZAG_RESET);
            break;
        case BONUS_ION_CANNON:
            armWeapon(WEAPON_ION_CANNON, 5);  // stuck balls stay on the machine
            break;
        case BONUS_BATTERY:
            AddPoints(info.points);
            ChargeBattery();
            return kGreen;
        default:  // the points-only kinds
            break;
    }
    AddPoints(info.points);
    PlaySound(info.sound);
    // The catch makes the texts of N.Ball, Cr.Ball and Hexagon red as well.
    const bool red = kind == BONUS_SMALL_BALL || kind == BONUS_NARROWER || kind == BONUS_SPEED_DOWN;
    return red ? kRed : kGreen;
}

void CMachine::ChargeBattery() {
    if (m_SuperCharge >= kFullCharge) return;  // a full charge only scores
    ++m_SuperCharge;
    if (m_SuperCharge < kFullCharge) {
        PlaySound(kSoundChargePart);
        return;
    }
    // The charge is full: the super shot replaces every weapon.
    m_Ammo = 0;
    m_Weapon = WEAPON_NONE;
    m_Magnet = 0;
    g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);
    PlaySound(kSoundFullCharge);
    m_Recoil = 0.0f;
    m_RecoilDirection = 0;
    m_ChargePulseDirection = -1.0f;
    m_ChargePulse = 1.0f;
}

void CMachine::LaunchBomber() {
    os::Srand(os::TimeGetTime());
    const int a = 100 - os::Rand() % 200;
    os::Srand(os::TimeGetTime() * 135u);
    const int b = 100 - os::Rand() % 200;
    const int s = 1 - 2 * (os::Rand() % 2);
    math::Vec3 v = Normalised(static_cast<float>(s * a), static_cast<float>(s * b), 0.0f);
    if (std::fabs(v.y) <= 0.001f) {
        v.y = 0.001f;
        v = math::Normalize(v);
    }
    // It enters 250 units from the centre on the side it flies away from.
    const math::Vec3 start{-250.0f * v.x, -250.0f * v.y, -65.0f};
    Spawn(v, start, kFlyingBomber);
    AddTrails(m_Effects, {start.x, start.y, start.z + 1.0f}, v, 15.0f, 0xFF666666, kBomberTrail);
}

void CMachine::LaunchWave() {
    m_RecoilSpeed = 30.0f;
    m_DipDirection = -1;
    g_Explosions.Create(EffectsDevice(), m_Position[0], m_Position[1], m_Position[2], 0xFFFFFFFF,
                        kWaveBurst, 0);
    Spawn({0.0f, 1.0f, 0.0f}, {0.0f, m_Position[1] + 3.0f, 0.0f}, kFlyingWave);
}

void CMachine::FireTowersAtBlocks() {
    if (g_Towers.m_ActiveTime == 0.0f) g_Towers.m_Active = 1;
    g_Towers.m_ActiveTime += kTimedBonusSeconds;
    os::Srand(os::TimeGetTime());
    const int set = os::Rand() % 3;
    g_LaserBeams.m_ColourSet = set;
    constexpr uint32_t kSparkColours[3] = {0xFF88FF00, 0xFFFF8800, 0xFF0088FF};
    // The tower heads stand beside the field, further out for wider and taller levels.
    const float w = g_Field.m_HalfWidth;
    const float columns = static_cast<float>(g_Editor.m_Columns - 10);
    const float y = static_cast<float>(g_Editor.m_Rows - 10) * 1.56f + 25.0f;
    const float x = w + columns * 0.44f + 13.5f;
    g_Explosions.Create(EffectsDevice(), x, y, -26.0f, kSparkColours[set], kTowerSpark, 0);
    g_Explosions.Create(EffectsDevice(), -x, y, -26.0f, kSparkColours[set], kTowerSpark, 0);
}

void CMachine::LaunchMills() {
    os::Srand(os::TimeGetTime());
    const int r1 = os::Rand() % 20;
    const int s = os::Rand() % 2;
    const math::Vec3 d1 = Normalised(1.0f, 1.0f, 0.0f);
    const math::Vec3 p1{static_cast<float>(10 - r1 - 95), -110.0f, -6.0f};
    Spawn({d1.x, d1.y, d1.z}, {p1.x, p1.y, p1.z}, kFlyingMill);
    AddTrails(m_Effects, p1, d1, 5.3f, 0xFFFF8800, kMillTrail);

    os::Srand(os::TimeGetTime() * 2u);
    const int r2 = os::Rand() % 20;
    const math::Vec3 d2 = Normalised(-1.0f, 1.0f, 0.0f);
    const math::Vec3 p2{static_cast<float>(10 - r2 + 120), -140.0f,
                        -12.0f - 6.0f * static_cast<float>(s)};
    Spawn({d2.x, d2.y, d2.z}, {p2.x, p2.y, p2.z}, kFlyingMill);
    AddTrails(m_Effects, p2, d2, 5.3f, 0xFF0088FF, kMillTrail);
}
