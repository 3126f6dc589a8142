// The machine's settings, resets, width levels and the order of one update step.

#include "machine/machine.h"

#include "field/ball_set.h"
#include "platform/os/ini_file.h"

ZL_DEFINE_STATIC_OBJECT(CMachine, g_Machine);

namespace {

constexpr const char* kSection = "config";

// A setting in tenths. The profile reader gives negative numbers as their 32-bit pattern; a
// negative value cannot mean anything here and falls back to the default.
uint32_t ReadSetting(const char* key, uint32_t fallback, const std::string& path) {
    const auto value =
        static_cast<int32_t>(os::GetPrivateProfileInt(kSection, key, fallback, path));
    return value < 0 ? fallback : static_cast<uint32_t>(value);
}

// A width or a width step of 0 would divide by zero in the width tests and the scale: such a
// value falls back to the default.
uint32_t PositiveOr(uint32_t value, uint32_t fallback) {
    return value > 0 ? value : fallback;
}

}  // namespace

CMachine::CMachine() {
    InitMaterials();
    ApplySettings(ReadSettings());
}

CMachine::Settings CMachine::ReadSettings() {
    const std::string path = os::DataFilePath("rockets.ini");
    const Settings defaults;
    Settings s;
    s.height = ReadSetting("height", defaults.height, path);
    s.baseWidth =
        PositiveOr(ReadSetting("base_width", defaults.baseWidth, path), defaults.baseWidth);
    s.deltaWidth =
        PositiveOr(ReadSetting("delta_width", defaults.deltaWidth, path), defaults.deltaWidth);
    s.maxWidth = ReadSetting("max_width", defaults.maxWidth, path);
    s.minWidth = ReadSetting("min_width", defaults.minWidth, path);
    s.changeSpeed = ReadSetting("change_speed", defaults.changeSpeed, path);
    return s;
}

void CMachine::ApplySettings(const Settings& s) {
    m_Height = static_cast<float>(s.height) * 0.1f;
    m_BaseHalfWidth = static_cast<float>(s.baseWidth) * 0.1f;
    m_HalfWidth = m_BaseHalfWidth;
    m_WidthStep = static_cast<float>(s.deltaWidth) * 0.1f;
    m_MaxHalfWidth = static_cast<float>(s.maxWidth) * 0.1f;
    m_MinHalfWidth = static_cast<float>(s.minWidth) * 0.1f;
    m_WidthSpeed = static_cast<float>(s.changeSpeed) * 0.1f;
}

void CMachine::Reset() {
    m_FlyingObjects.Clear();
    m_Effects.Clear();
}

bool CMachine::Release() {
    m_Models.DestroyAll();
    m_FlyingObjects.Clear();
    m_Effects.Clear();
    return true;
}

void CMachine::ResetForLostBall() {
    m_ShieldTime = 0.0f;
    m_WidthScale = 1.0f;
    m_HalfWidth = m_BaseHalfWidth;
    m_WidthLevel = 0;
    m_WidthPending = 0.0f;
    m_Magnet = 0;
    m_MagnetTime = 0.0f;
    m_Weapon = WEAPON_NONE;
    m_Ammo = 0;
    m_BreakingApart = 0;
    m_BreakApartValue = 255.0f;
    m_BreakApartSign = 1.0f;
    m_BreakApartFactor = 1.0f;
    // A break-apart cut short leaves no piece out of place for the next one.
    m_PieceDirections = kPieceStartDirections;
    m_PieceOffsets = {};
    m_PieceAngles = {};
    // The colour materials the pieces faded are opaque again.
    for (const std::size_t k : {std::size_t{0}, std::size_t{3}, std::size_t{6}, std::size_t{11}}) {
        m_Materials[k].Diffuse.a = 1.0f;
        m_Materials[k].Ambient.a = 1.0f;
    }
}

void CMachine::ResetForLevelStart() {
    ResetForLostBall();
    m_Dip = 0.0f;
    m_DipDirection = 0;
    m_Recoil = 0.0f;
    m_RecoilDirection = 0;
    m_ChargePulseDirection = -1.0f;
    m_ChargePulse = 1.0f;
}

void CMachine::ResetForNewGame() {
    m_ShakeCount = 0;
    m_LayerSweepPending = 0;
    m_BonusDelayPending = 0;
    m_ShakeDirection = 1.0f;
    m_Shake = 0.0f;
    m_SuperCharge = 0;
    m_SuperShotRingAlpha = 1.0f;
    m_ChargeGaugeAngle = 20.0f;
}

void CMachine::ChangeWidth(bool grow) {
    if (grow) {
        if ((m_MaxHalfWidth - m_HalfWidth) / m_WidthStep + 2.0f >
            static_cast<float>(m_WidthLevel)) {
            ++m_WidthLevel;
            m_WidthPending += m_WidthStep / m_BaseHalfWidth;
        }
    } else if ((m_MinHalfWidth - m_HalfWidth) / m_WidthStep < static_cast<float>(m_WidthLevel)) {
        --m_WidthLevel;
        m_WidthPending -= m_WidthStep / m_BaseHalfWidth;
    }
}

void CMachine::Update(float dt) {
    // 1. Shake clock of the super-shot rings.
    if (m_ShakeCount != 0)
        m_ShakeClock += dt;
    else if (m_ShakeClock != 0.0f)
        m_ShakeClock = 0.0f;

    // 2. Shield timer.
    if (m_ShieldTime > 0.0f) m_ShieldTime -= dt;
    if (m_ShieldTime <= 0.0f) m_ShieldTime = 0.0f;
    UpdateIdleAnimations(dt);

    // 3. Magnet timer: when it runs out the magnet goes and the stuck balls fly.
    if (m_Magnet != 0) {
        m_MagnetTime -= dt;
        if (m_MagnetTime < 0.0f) {
            m_Magnet = 0;
            m_MagnetTime = 0.0f;
            m_Weapon = WEAPON_NONE;
            g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);
        }
    }

    // 4. Weapons; they consume the fire input they report.
    UpdateWeapons(dt);

    // 5. A press that no weapon took releases the balls stuck to the machine.
    if (FirePressed()) g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);

    // 6.-7.
    UpdateMovement(dt);
    UpdateWidthAnimation(dt);

    // 8. Catching a Next bonus ends the step at once.
    if (CatchFallingBonuses()) return;

    // 9.-10.
    UpdateBodyAnimations(dt);
    m_Clock += dt;
    UpdateFlyingObjects(dt);
    m_Effects.Update(dt);
}

void CMachine::UpdateWidthAnimation(float dt) {
    const float s = dt * m_WidthSpeed;
    const auto snap = [this] {
        m_WidthPending = 0.0f;
        m_HalfWidth = m_BaseHalfWidth + static_cast<float>(m_WidthLevel) * m_WidthStep;
        m_WidthScale = m_HalfWidth / m_BaseHalfWidth;
    };
    if (m_WidthPending > 0.0f) {
        m_WidthScale += s;
        m_HalfWidth += s * m_BaseHalfWidth;
        m_WidthPending -= s;
        if (m_WidthPending <= 0.0f) snap();
    } else if (m_WidthPending < 0.0f) {
        m_WidthScale -= s;
        m_HalfWidth -= s * m_BaseHalfWidth;
        m_WidthPending += s;
        if (m_WidthPending >= 0.0f) snap();
    }
}
