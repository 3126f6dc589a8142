// The heads-up display: its panels and texts at the layout positions scaled by the 2D scale
// factors, the super-charge bar following the machine's charge, and the column of the weapon
// and the running timers with their bonus pictures.

#include <gtest/gtest.h>

#include "overlay_fixture.h"

namespace overlaytest {
namespace {

class Hud : public OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        g_GameProgress.m_LevelText = "level 12";
        g_GameProgress.m_LivesText = "lives 3";
        g_GameProgress.m_ScoreText = "score 4500";
        g_GameProgress.m_PlayerTexts[6] = "super";
        g_GameProgress.m_PlayerTexts[7] = "fire";
    }

    // The bright part of the super-charge bar: the second energy quad.
    Quad BrightBar() const {
        std::vector<Quad> energy;
        for (const Quad& q : Pictures())
            if (q.file == Texture("energy.png")) energy.push_back(q);
        EXPECT_EQ(energy.size(), 3u);
        return energy.size() == 3 ? energy[1] : Quad{};
    }
};

TEST_F(Hud, PanelsAndTextsStandAtTheLayoutPositionsScaled) {
    struct Case {
        bool english;
        float levelX, livesX, textScaleY;
    };
    for (const Case& c : {Case{true, 48.0f, 260.0f, 0.873f}, Case{false, 36.0f, 255.0f, 0.8439f}}) {
        SCOPED_TRACE(c.english ? "English" : "Russian");
        Restart();
        UseScale(1.25f, 0.9375f);
        g_GameApp.m_bEnglish = c.english ? 1 : 0;
        DrawHeadsUpDisplay(0.0f);

        const std::vector<Quad> pictures = Pictures();
        ASSERT_GE(pictures.size(), 3u);
        const std::string panel = Texture("panel.png");
        const std::string highlighted = Texture("panel_1.png");  // the day set's pair
        EXPECT_EQ(pictures[0].file, panel);
        EXPECT_FLOAT_EQ(pictures[0].x, 5.0f * 1.25f);
        EXPECT_FLOAT_EQ(pictures[0].y, 725.0f * 0.9375f);
        EXPECT_FLOAT_EQ(pictures[0].w, 64.0f * 1.25f);
        EXPECT_EQ(pictures[1].file, panel);
        EXPECT_FLOAT_EQ(pictures[1].x, 210.0f * 1.25f);
        EXPECT_EQ(pictures[2].file, highlighted);
        EXPECT_FLOAT_EQ(pictures[2].x, 755.0f * 1.25f);
        EXPECT_FLOAT_EQ(pictures[2].w, 64.0f * 1.3f * 1.25f) << "the score panel is wider";

        const float y = 731.5f * 0.9375f;
        const DrawnText level = FindText("level 12");
        EXPECT_FLOAT_EQ(level.x, c.levelX * 1.25f);
        EXPECT_FLOAT_EQ(level.y, y);
        EXPECT_NEAR(level.glyphHeight, 36.0f * c.textScaleY * 0.9375f, 1e-3f);
        EXPECT_EQ(level.color, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(FindText("lives 3").x, c.livesX * 1.25f);
        const DrawnText score = FindText("score 4500");
        EXPECT_FLOAT_EQ(score.x, 800.0f * 1.25f);
        EXPECT_FLOAT_EQ(score.y, y);
    }
}

TEST_F(Hud, ChargeBarFollowsTheChargePartsAtItsRates) {
    // Shown width after the frames, from the width at the start.
    struct Case {
        int parts;
        float startWidth;
        float seconds;
        float expected;
    };
    const Case cases[] = {
        {0, 20.0f, 1.0f, 20.0f},    // empty stays empty
        {1, 20.0f, 0.5f, 65.0f},    // rises at 90 per second
        {1, 20.0f, 2.0f, 79.0f},    // and stops at the target
        {2, 20.0f, 10.0f, 137.0f},  //
        {3, 137.0f, 0.2f, 155.0f},  //
        {3, 190.0f, 1.0f, 200.0f},  // full
        {0, 200.0f, 0.5f, 120.0f},  // after the super shot it falls at 160 per second
        {0, 200.0f, 3.0f, 20.0f},   // back to empty, not below
        {1, 137.0f, 0.25f, 97.0f},  // a lower target is approached from above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts from " << c.startWidth);
        g_Machine.m_SuperCharge = c.parts;
        g_Machine.m_ChargeGaugeAngle = c.startWidth;
        for (int frame = 0; frame < 10; ++frame)
            DrawHeadsUpDisplay(c.seconds / 10.0f);
        EXPECT_NEAR(g_Machine.m_ChargeGaugeAngle, c.expected, 1e-3f);
        Restart();
        DrawHeadsUpDisplay(0.0f);
        const Quad bar = BrightBar();
        EXPECT_NEAR(bar.w, static_cast<float>(static_cast<int>(c.expected)), 1e-3f)
            << "the bright bar is cut to the shown width";
    }
    EXPECT_FLOAT_EQ(SuperChargeTargetWidth(-1), 20.0f);
    EXPECT_FLOAT_EQ(SuperChargeTargetWidth(2), 137.0f);
    EXPECT_FLOAT_EQ(SuperChargeTargetWidth(7), 200.0f);
}

TEST_F(Hud, ChargeBarPiecesIconAndFullChargeCaptions) {
    UseScale(2.0f, 1.5f);
    g_Machine.m_SuperCharge = 3;
    g_Machine.m_ChargeGaugeAngle = 200.0f;
    DrawHeadsUpDisplay(0.0f);
    std::vector<Quad> bar;
    for (const Quad& q : Pictures())
        if (q.file == Texture("energy.png") || q.file == Texture("battery_icon.png"))
            bar.push_back(q);
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(bar[0].file, Texture("battery_icon.png"));
    EXPECT_FLOAT_EQ(bar[0].x, 20.0f);
    EXPECT_FLOAT_EQ(bar[0].y, 16.5f);
    EXPECT_FLOAT_EQ(bar[0].w, 64.0f * 0.65f * 2.0f);
    // Faint full bar, bright bar, frame: rows 0, 0 and 1 of the 200 x 30 cells.
    // The pulse is lifted to the full charge's lower bound, 80, at once.
    const uint32_t colors[] = {0x44FFFFFF, (80u << 24) | 0xFFFFFF, 0xFFFFFFFF};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(bar[i].x, 102.0f);
        EXPECT_FLOAT_EQ(bar[i].y, 15.0f);
        EXPECT_FLOAT_EQ(bar[i].w, 400.0f);
        EXPECT_FLOAT_EQ(bar[i].v0, i == 3 ? 0.5f : 0.0f);
        EXPECT_EQ(bar[i].color, colors[i - 1]);
    }
    const DrawnText super = FindText("super");
    EXPECT_EQ(super.color, 0xFFFFFF00u);
    EXPECT_FLOAT_EQ(super.y, 15.0f);
    int fires = 0;
    for (const DrawnText& t : Texts())
        fires += t.text == "fire" ? 1 : 0;
    EXPECT_EQ(fires, 2);

    Restart();
    g_GameProgress.m_GameOver = 1;
    DrawHeadsUpDisplay(0.0f);
    EXPECT_FALSE(HasText("super")) << "no captions once the game is over";
    g_GameProgress.m_GameOver = 0;
    Restart();
    g_Machine.m_SuperCharge = 2;
    DrawHeadsUpDisplay(0.0f);
    EXPECT_FALSE(HasText("fire"));
}

TEST_F(Hud, ChargeBarPulse) {
    // Full charge: quick pulse between 80 and 250.
    g_Machine.m_SuperCharge = 3;
    g_Machine.m_ChargeGaugeAngle = 200.0f;
    float low = 255.0f, high = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        DrawHeadsUpDisplay(0.01f);
        low = std::min(low, g_OverlayState.m_EnergyPulse);
        high = std::max(high, g_OverlayState.m_EnergyPulse);
    }
    EXPECT_FLOAT_EQ(low, 80.0f);
    EXPECT_FLOAT_EQ(high, 250.0f);

    // While filling, the pulse rises to 250 and stays there.
    g_Machine.m_SuperCharge = 1;
    g_OverlayState.m_EnergyPulse = 240.0f;
    g_OverlayState.m_EnergyPulseDirection = 1.0f;
    for (int frame = 0; frame < 50; ++frame)
        DrawHeadsUpDisplay(0.01f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_EnergyPulse, 250.0f);

    // Emptied by a super shot: it stays at 250 while the bar runs back, then pulses slowly.
    g_Machine.m_SuperCharge = 0;
    g_Machine.m_ChargeGaugeAngle = 200.0f;
    DrawHeadsUpDisplay(0.1f);
    EXPECT_FLOAT_EQ(g_Machine.m_ChargeGaugeAngle, 184.0f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_EnergyPulse, 250.0f);
    g_Machine.m_ChargeGaugeAngle = 20.0f;
    DrawHeadsUpDisplay(0.1f);
    EXPECT_NEAR(g_OverlayState.m_EnergyPulse, 210.0f, 1e-3f) << "falls at 400 per second";
}

TEST_F(Hud, NoWeaponAndNoTimerLeavesTheColumnEmpty) {
    DrawHeadsUpDisplay(0.02f);
    EXPECT_TRUE(m_Calls.empty()) << "the showcase bonuses are not even updated";
    for (const DrawnText& t : Texts())
        EXPECT_TRUE(t.text.rfind("x", 0) != 0) << t.text;
}

TEST_F(Hud, ColumnStacksTheWeaponAndTheRunningTimers) {
    UseScale(1.25f, 1.25f);
    cameraDistance = -241.25f;  // the pictures' top row then sits at y 45
    g_Machine.m_Weapon = WEAPON_GUN;
    g_Machine.m_Ammo = 8;
    g_BallSet.m_CurveTimer = 12.5f;
    g_Machine.m_ShieldTime = 7.5f;
    DrawHeadsUpDisplay(0.02f);

    ASSERT_EQ(PictureCalls("update showcase").size(), 1u);
    EXPECT_FLOAT_EQ(PictureCalls("update showcase")[0].x, 0.02f);
    const std::vector<PictureCall> bonuses = PictureCalls("bonus");
    ASSERT_EQ(bonuses.size(), 3u);
    const int kinds[] = {5, 21, 22};
    const float sizes[] = {0.8f, 0.75f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bonuses[i].kind, kinds[i]);
        EXPECT_FLOAT_EQ(bonuses[i].scale, sizes[i]);
        EXPECT_FLOAT_EQ(bonuses[i].x, 62.0f);
        EXPECT_FLOAT_EQ(bonuses[i].y, 45.0f - 15.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(bonuses[i].z, -91.25f);
    }
    const DrawnText ammo = FindText("x8");
    EXPECT_FLOAT_EQ(ammo.x, 950.0f * 1.25f);
    EXPECT_FLOAT_EQ(ammo.y, 125.0f * 1.25f);
    EXPECT_NEAR(ammo.glyphHeight, 36.0f * 0.9f * 1.25f, 1e-3f);
    const DrawnText curve = FindText("12.5");
    EXPECT_FLOAT_EQ(curve.x, 945.0f * 1.25f);
    EXPECT_FLOAT_EQ(curve.y, 215.0f * 1.25f);
    EXPECT_FLOAT_EQ(FindText("7.5").y, 305.0f * 1.25f);
}

TEST_F(Hud, WeaponPicturesAndTheMagnetsTime) {
    struct Case {
        int32_t weapon;
        int kind;
    };
    for (const Case& c :
         {Case{WEAPON_LAUNCHER, 0}, Case{WEAPON_GUN, 5}, Case{WEAPON_MACHINE_GUN, 4},
          Case{WEAPON_MAGNET, 2}, Case{WEAPON_ION_CANNON, 27}}) {
        Restart();
        g_Machine.m_Weapon = c.weapon;
        DrawHeadsUpDisplay(0.0f);
        ASSERT_EQ(PictureCalls("bonus").size(), 1u) << c.weapon;
        EXPECT_EQ(PictureCalls("bonus")[0].kind, c.kind);
    }

    // The magnet shows its seconds instead of ammunition; without them its row stays blank but
    // still moves the rows below it down.
    Restart();
    g_Machine.m_Weapon = WEAPON_MAGNET;
    g_Machine.m_Ammo = 4;
    g_Machine.m_Magnet = 1;
    g_Machine.m_MagnetTime = 9.5f;
    g_Towers.m_ActiveTime = 3.5f;
    DrawHeadsUpDisplay(0.0f);
    EXPECT_FALSE(HasText("x4"));
    EXPECT_FLOAT_EQ(FindText("9.5").x, 945.0f);
    EXPECT_FLOAT_EQ(FindText("9.5").y, 125.0f);
    EXPECT_FLOAT_EQ(FindText("3.5").y, 215.0f);

    Restart();
    g_Machine.m_MagnetTime = 0.0f;
    DrawHeadsUpDisplay(0.0f);
    EXPECT_FALSE(HasText("0.0"));
    EXPECT_FLOAT_EQ(FindText("3.5").y, 215.0f);
    ASSERT_EQ(PictureCalls("bonus").size(), 2u);
    EXPECT_EQ(PictureCalls("bonus")[1].kind, 15) << "the towers' picture";

    // Timers alone (the zig-zag here) open the column too.
    Restart();
    g_Machine.m_Weapon = WEAPON_NONE;
    g_Towers.m_ActiveTime = 0.0f;
    g_BallSet.m_ZigZagTimer = 1.3f;
    DrawHeadsUpDisplay(0.0f);
    ASSERT_EQ(PictureCalls("bonus").size(), 1u);
    EXPECT_EQ(PictureCalls("bonus")[0].kind, 26);
    EXPECT_FLOAT_EQ(FindText("1.3").y, 125.0f) << "the first entry takes the top row";
}

}  // namespace
}  // namespace overlaytest
