// The bonus managers' settings and their list: adding, removing and clearing bonuses.

#include "machine/bonus_manager.h"

#include <string>

#include "machine/bonus_catalogue.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "platform/os/ini_file.h"

ZL_DEFINE_STATIC_OBJECT(CBonusManager, g_Bonuses);
ZL_DEFINE_STATIC_OBJECT(CBonusManager, g_ShowcaseBonuses);

namespace {

constexpr const char* kSection = "options";

// Falling bonuses start a quarter of their size, showcase bonuses a little under full size.
constexpr float kFallingStartScale = 0.25f;
constexpr float kFixedScale = 0.85f;
constexpr int32_t kFallingHops = 9;
constexpr int kTopSpeed = 15;
constexpr int kSpeedSpread = 5;

// A size in tenths. The profile reader gives negative numbers as their 32-bit pattern; such a
// size would make a catch box inside out and falls back to the default.
uint32_t ReadSize(const char* key, uint32_t fallback, const std::string& path) {
    const auto value =
        static_cast<int32_t>(os::GetPrivateProfileInt(kSection, key, fallback, path));
    return value < 0 ? fallback : static_cast<uint32_t>(value);
}

}  // namespace

CBonusManager::CBonusManager() {
    ApplySettings(ReadSettings());
}

CBonusManager::Settings CBonusManager::ReadSettings() {
    const std::string path = os::DataFilePath("bonuses.ini");
    const Settings defaults;
    Settings s;
    s.h1 = ReadSize("h_1", defaults.h1, path);
    s.h2 = ReadSize("h_2", defaults.h2, path);
    s.w1 = ReadSize("w_1", defaults.w1, path);
    s.w2 = ReadSize("w_2", defaults.w2, path);
    return s;
}

void CBonusManager::ApplySettings(const Settings& s) {
    m_HalfHeightB = static_cast<float>(s.h1) * 0.1f;
    m_HalfHeightA = static_cast<float>(s.h2) * 0.1f;
    m_HalfWidthB = static_cast<float>(s.w1) * 0.1f;
    m_HalfWidthA = static_cast<float>(s.w2) * 0.1f;
}

void CBonusManager::CatchBoxOf(uint8_t kind, float& halfHeight, float& halfWidth) const {
    if (kind >= kBonusKindCount) return;  // the record's own 2.5 and 6 stay
    const bool groupA = kBonusCatalogue[kind].sizeGroupA;
    halfHeight = groupA ? m_HalfHeightA : m_HalfHeightB;
    halfWidth = groupA ? m_HalfWidthA : m_HalfWidthB;
}

bool CBonusManager::AddBonus(float x, float y, float /*z*/, uint8_t kind, bool fixed) {
    auto* bonus = new CBonus;
    bonus->m_Position = {x, y, 0.0f};
    if (fixed) {
        bonus->m_Velocity = {0.0f, 0.0f, 0.0f};
        bonus->m_HopTotal = bonus->m_HopsLeft = 0;
        bonus->m_Scale = kFixedScale;
        bonus->m_State = BONUS_FIXED;
    } else {
        bonus->m_Velocity = {0.0f, -1.0f, 0.0f};
        bonus->m_HopTotal = bonus->m_HopsLeft = kFallingHops;
        bonus->m_Scale = kFallingStartScale;
        bonus->m_State = BONUS_FALLING;
    }
    bonus->m_Kind = kind;
    bonus->m_ShownKind = kind;
    bonus->m_HopDirection = {0.0f, 0.0f, -1.0f};
    bonus->m_Swing = 0.0f;
    bonus->m_SwingSpeed = 1.0f;
    bonus->m_Tilt = 0.0f;
    bonus->m_TiltSpeed = 1.0f;
    bonus->m_Hop = 0.0f;
    bonus->m_PulseSpeed = 1.0f;

    // Two readings of the clock multiplied: bonuses dropped in the same millisecond still get
    // different speeds now and then.
    const uint32_t first = os::TimeGetTime();
    os::Srand(first * os::TimeGetTime());
    bonus->m_Speed = fixed ? 0.0f : static_cast<float>(kTopSpeed - os::Rand() % kSpeedSpread);

    CatchBoxOf(kind, bonus->m_HalfHeight, bonus->m_HalfWidth);
    m_List.AppendElement(bonus);
    ++m_Count;
    return true;
}

void CBonusManager::AddBonusIfAny(float x, float y, float z, int32_t kind, bool fixed) {
    if (kind >= 0) AddBonus(x, y, z, static_cast<uint8_t>(kind), fixed);
}

bool CBonusManager::RemoveOneDead() {
    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        if (node->element->m_State != BONUS_DEAD) continue;
        m_List.Remove(node);
        if (m_Count > 0) --m_Count;
        break;
    }
    return true;
}

bool CBonusManager::Clear() {
    m_List.Clear();
    m_Count = 0;
    return true;
}
