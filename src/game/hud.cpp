// The heads-up display of a level in play: the three panels with level, lives and score, the
// super-charge bar with its captions, and the column of the weapon and the running timers with
// their bonus pictures.

#include <array>
#include <cstdio>
#include <string>

#include "field/ball_set.h"
#include "game/game_progress.h"
#include "game/overlay_layout.h"
#include "game/overlays.h"
#include "machine/machine.h"
#include "machine/towers.h"

namespace {

using overlay::kWhite;
using overlay::kYellow;
using overlay::ScaleX;
using overlay::ScaleY;

// --- Panels ----------------------------------------------------------------------------------

void DrawPanelsAndTexts() {
    // Positions and sizes are written in layout units, and both are multiplied by the scale to fit
    // the screen.
    const float sx = ScaleX(), sy = ScaleY();
    g_Font.DrawPanel(false, 5.0f * sx, 725.0f * sy, sx, sy, kWhite);
    g_Font.DrawPanel(false, 210.0f * sx, 725.0f * sy, sx, sy, kWhite);
    // The score panel is the other panel picture, stretched by a further 1.3 in width.
    g_Font.DrawPanel(true, 755.0f * sx, 725.0f * sy, 1.3f * sx, sy, kWhite);

    const bool english = overlay::English();
    const float textScaleX = 0.97f * sx;
    // The two languages differ in letter height and in where the first two texts start: the level
    // text begins at 48 in English and 36 otherwise. The score starts at 800 in both.
    const float textScaleY = (english ? 0.873f : 0.8439f) * sy;
    const float y = 731.5f * sy;
    g_Font.DrawText(g_GameProgress.m_LevelText.c_str(), (english ? 48.0f : 36.0f) * sx, y, false,
                    textScaleX, textScaleY, kWhite);
    g_Font.DrawText(g_GameProgress.m_LivesText.c_str(), (english ? 260.0f : 255.0f) * sx, y, false,
                    textScaleX, textScaleY, kWhite);
    g_Font.DrawText(g_GameProgress.m_ScoreText.c_str(), 800.0f * sx, y, false, textScaleX,
                    textScaleY, kWhite);
}

// --- Super-charge bar ------------------------------------------------------------------------

constexpr float kGaugeRise = 90.0f;   // per second
constexpr float kGaugeFall = 160.0f;  // per second
// An empty bar still shows this much width. MovePulse compares with it exactly.
constexpr float kGaugeEmpty = 20.0f;
constexpr float kGaugeFull = 200.0f;
// Top of the pulse and also its resting value; MovePulse tests it by equality.
constexpr float kPulseHigh = 250.0f;
constexpr float kEnergyCellHeight = 30.0f;
// The top byte is the alpha: 0x44 is 68 of 255, for the unfilled bar behind.
constexpr uint32_t kFaintWhite = 0x44FFFFFF;

// The shown width follows the target without passing it.
void MoveGauge(float& shown, float target, float frameTime) {
    if (shown < target) {
        shown += kGaugeRise * frameTime;
        // The clamp makes the width equal the target exactly, which MovePulse relies on. Filling
        // from 20 to 79 takes about 0.66 seconds.
        if (shown > target) shown = target;
    } else if (shown > target) {
        // Emptying is faster: from 200 to 20 takes 1.125 seconds.
        shown -= kGaugeFall * frameTime;
        if (shown < target) shown = target;
    }
}

// The bar pulses quickly while charged, settles at full alpha while it fills, and after a super
// shot pulses slowly again once the bar has run back to empty.
void MovePulse(int32_t parts, float shownWidth, float frameTime) {
    // Must run after MoveGauge in the same frame, since it tests the width just moved.
    COverlayState& s = g_OverlayState;
    float low = 0.0f, rate = 0.0f;
    if (parts >= 3) {
        low = 80.0f;
        rate = 600.0f;
    } else if (parts >= 1) {
        // While one or two parts are collected, the pulse runs on only until it reaches 250 and
        // then rests there.
        if (s.m_EnergyPulse == kPulseHigh) return;
        low = 20.0f;
        rate = 400.0f;
    } else if (s.m_EnergyPulse != kPulseHigh) {
        low = 80.0f;
        rate = 600.0f;
    } else {
        // With no parts left and the pulse at rest, nothing moves until the bar has shrunk to
        // exactly 20.
        if (shownWidth != kGaugeEmpty) return;
        low = 20.0f;
        rate = 400.0f;
    }
    CFont::PingPong(s.m_EnergyPulseDirection, low, kPulseHigh, rate, s.m_EnergyPulse, frameTime);
}

void DrawSuperCharge(float frameTime) {
    const int32_t parts = g_Machine.m_SuperCharge;
    // Despite its name this member holds the shown width of the bar, and the reference lets
    // MoveGauge update it in place.
    float& shown = g_Machine.m_ChargeGaugeAngle;
    MoveGauge(shown, SuperChargeTargetWidth(parts), frameTime);
    MovePulse(parts, shown, frameTime);

    const float sx = ScaleX(), sy = ScaleY();
    const auto pulse = static_cast<uint32_t>(g_OverlayState.m_EnergyPulse);
    // The pulse becomes the alpha of a white colour: 250 gives 0xFAFFFFFF. It must stay within 0
    // to 255 to fit the byte.
    const uint32_t pulseColor = (pulse << 24) | 0xFFFFFFu;
    gfx::Texture* energy = g_Font.m_pEnergy.get();
    g_Font.DrawSprite(g_Font.m_pBatteryIcon.get(), 10.0f * sx, 11.0f * sy, 0.65f * sx, 0.65f * sy,
                      kWhite);
    // Three layers share one position: the faint full bar, the pulsing part cut to the shown
    // width, and a steady second cell on top.
    g_Font.DrawSpriteCell(energy, 51.0f * sx, 10.0f * sy, sx, sy, kFaintWhite, kGaugeFull,
                          kEnergyCellHeight, 0, 0);
    g_Font.DrawSpriteCell(energy, 51.0f * sx, 10.0f * sy, sx, sy, pulseColor, shown,
                          kEnergyCellHeight, 0, 0);
    g_Font.DrawSpriteCell(energy, 51.0f * sx, 10.0f * sy, sx, sy, kWhite, kGaugeFull,
                          kEnergyCellHeight, 0, 1);

    // The captions need a full charge and go away once the game is over.
    if (parts >= 3 && g_GameProgress.m_GameOver == 0) {
        const auto& t = g_GameProgress.m_PlayerTexts;
        overlay::Text(t[6], overlay::kCentreX, 10.0f, 0.8f, kYellow, true);
        // Twice, so the pulsing caption shows brighter.
        for (int i = 0; i < 2; ++i)
            overlay::Text(t[7], overlay::kCentreX, 37.0f, 0.65f, pulseColor, true);
    }
}

// --- Weapon and timers -----------------------------------------------------------------------

constexpr float kColumnX = 62.0f;
constexpr float kPictureStep = 15.0f;
constexpr float kTextTop = 125.0f;
// Text moves down by 90 layout units a row, so row 4 sits at 485. Pictures move by kPictureStep in
// scene units, where down is negative; the two steps must be changed together to stay aligned.
constexpr float kTextStep = 90.0f;

// The bonus kind pictured for a weapon, -1 for none.
int WeaponBonusKind(int32_t weapon) {
    switch (weapon) {
        case WEAPON_LAUNCHER:
            return 0;
        case WEAPON_GUN:
            return 5;
        case WEAPON_MACHINE_GUN:
            return 4;
        case WEAPON_MAGNET:
            return 2;
        case WEAPON_ION_CANNON:
            return 27;
        default:
            // A row of kind -1 keeps its text but gets no picture.
            return -1;
    }
}

// Rounds to one decimal, so 7.26 becomes "7.3".
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(seconds));
    return text;
}

void DrawWeaponColumn(float frameTime) {
    const float curve = g_BallSet.m_CurveTimer;
    const float zigZag = g_BallSet.m_ZigZagTimer;
    const float towers = g_Towers.m_ActiveTime;
    const float shield = g_Machine.m_ShieldTime;
    const int32_t weapon = g_Machine.m_Weapon;
    // A timer of exactly 0 is off. With nothing to show, the showcase bonuses are not advanced
    // either.
    if (weapon == WEAPON_NONE && towers == 0.0f && curve == 0.0f && zigZag == 0.0f &&
        shield == 0.0f)
        return;

    COverlayScene& scene = OverlayScene();
    // The callback is empty until ConnectBonusPictures has run. It is called once a frame, however
    // many rows follow.
    if (scene.updateShowcaseBonuses) scene.updateShowcaseBonuses(frameTime);

    // The entries of the column from the top: a bonus picture and its text.
    struct Entry {
        int kind;
        float size;
        std::string text;
        float textX;
    };
    // Five slots are enough for one weapon and four timers. Active entries close up: a shield
    // alone takes row 0.
    std::array<Entry, 5> entries;
    int count = 0;
    if (weapon != WEAPON_NONE) {
        std::string text;
        float textX = 950.0f;
        if (weapon != WEAPON_MAGNET) {
            // Other weapons show ammunition. The magnet shows its remaining time only while it is
            // on; otherwise its text stays empty and the picture stands alone.
            text = "x" + std::to_string(g_Machine.m_Ammo);
        } else if (g_Machine.m_Magnet != 0 && g_Machine.m_MagnetTime != 0.0f) {
            text = Seconds(g_Machine.m_MagnetTime);
            textX = 945.0f;
        }
        entries[count++] = {WeaponBonusKind(weapon), 0.8f, text, textX};
    }
    if (towers != 0.0f) entries[count++] = {15, 0.8f, Seconds(towers), 945.0f};
    if (curve != 0.0f) entries[count++] = {21, 0.75f, Seconds(curve), 945.0f};
    if (zigZag != 0.0f) entries[count++] = {26, 0.8f, Seconds(zigZag), 945.0f};
    if (shield != 0.0f) entries[count++] = {22, 0.8f, Seconds(shield), 945.0f};

    if (scene.renderShowcaseBonus) {
        const float distance = scene.cameraDistance ? scene.cameraDistance() : 0.0f;
        const float z = distance + 150.0f;
        // Keeps the column in place on screen as the camera distance changes: at -241.25 the top
        // is 45, at -341.25 it is 60. The depth stays 150 from the camera distance.
        const float top = 45.0f - (distance + 241.25f) * 0.15f;
        for (int i = 0; i < count; ++i) {
            if (entries[i].kind < 0) continue;
            scene.renderShowcaseBonus(kColumnX, top - kPictureStep * static_cast<float>(i), z,
                                      entries[i].kind, entries[i].size);
        }
    }
    for (int i = 0; i < count; ++i) {
        // A row without text still uses up its index, so later texts stay beside their pictures.
        if (entries[i].text.empty()) continue;
        overlay::Text(entries[i].text, entries[i].textX,
                      kTextTop + kTextStep * static_cast<float>(i), 0.9f, kWhite);
    }
}

}  // namespace

// Counts outside 0 to 3 are clamped: -1 gives 20 and 5 gives 200.
float SuperChargeTargetWidth(int32_t parts) {
    static constexpr std::array<float, 4> kWidths = {kGaugeEmpty, 79.0f, 137.0f, kGaugeFull};
    if (parts <= 0) return kWidths[0];
    if (parts >= 3) return kWidths[3];
    return kWidths[static_cast<std::size_t>(parts)];
}

void DrawHeadsUpDisplay(float frameTime) {
    DrawPanelsAndTexts();
    DrawSuperCharge(frameTime);
    DrawWeaponColumn(frameTime);
}
