// The machine's catch of falling bonuses and what each caught kind does: the touch test at the
// box edges, the swallowed catches, Random and Next, the floating names, and a table of every
// kind's effect on the balls, the machine and the game progress with its points and sound.

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "machine/laser_beams.h"
#include "machine/towers.h"
#include "unit/machine/bonus_fixture.h"

namespace {

// Opaque ARGB colours of the floating names, also returned by ApplyBonus.
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;

class BonusCatch : public BonusFixture {
protected:
    // A bonus on the machine, caught in one catch pass.
    CBonus& Catch(uint8_t kind) {
        // Placed at the machine's centre, so the touch test cannot fail. The reference points into
        // g_Bonuses and is of no use after a Clear() or once the bonus has vanished.
        CBonus& b = AddFalling(0.0f, kMachineY, kind);
        g_Machine.CatchFallingBonuses();
        return b;
    }
    static CFloatingMessage* LastMessage() {
        // Walks to the tail, where the newest message sits; null when the list is empty.
        auto* node = g_Messages.m_Messages.head;
        while (node != nullptr && node->next != nullptr)
            node = node->next;
        return node != nullptr ? node->element : nullptr;
    }
    static CBall* StuckBall() {
        // Added as a stuck ball and then looked up as the list's last element, which relies on
        // AddBall appending. The flying ball added earlier stays in front of it.
        g_BallSet.AddBall(0, 1, 0, 0, kMachineY + 5, 0, true);
        CBall* last = nullptr;
        for (auto* node = g_BallSet.m_Balls.head; node != nullptr; node = node->next)
            last = node->element;
        return last;
    }
};

struct TouchCase {
    const char* what;
    float x, y;
    bool caught;
};

TEST_F(BonusCatch, ABonusIsCaughtWhenItsBoxTouchesTheMachinesBand) {
    // A bonus takes effect only while a ball is in play, so these tests add one before catching.
    AddFlyingBall();
    // Machine band: x -15..15, y -41.5..-38.5. Group A box (kind 0): 6 either side, 2.5 up and
    // down; group B (kind 5): 4.5 and 4.
    const TouchCase cases[] = {
        {"centre", 0.0f, kMachineY, true},
        {"right edge, touching", 21.0f, kMachineY, true},
        {"right, beyond", 21.25f, kMachineY, false},
        {"left edge, touching", -21.0f, kMachineY, true},
        {"left, beyond", -21.25f, kMachineY, false},
        {"above, touching", 0.0f, kMachineY + 4.0f, true},
        {"above, beyond", 0.0f, kMachineY + 4.25f, false},
        {"below, touching", 0.0f, kMachineY - 4.0f, true},
        {"below, beyond", 0.0f, kMachineY - 4.25f, false},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the bonus of the case before, so that a pass sees a single one.
        g_Bonuses.Clear();
        CBonus& b = AddFalling(c.x, c.y, BONUS_MISSILE);
        // Kept from before the pass, because a catch overwrites the speed with -5, which makes the
        // bonus rise.
        const float speed = b.m_Speed;
        // False even when the bonus is caught; true is kept for a catch that ends the machine's
        // step.
        EXPECT_FALSE(g_Machine.CatchFallingBonuses());
        EXPECT_EQ(b.m_State, c.caught ? BONUS_VANISHING : BONUS_FALLING);
        EXPECT_EQ(b.m_Speed, c.caught ? -5.0f : speed);
    }
    // The tall box of group B reaches further up and down, less far sideways.
    g_Bonuses.Clear();
    // Group B's sums: 1.5 + 4 = 5.5 upwards and 15 + 4.5 = 19.5 sideways both just touch, while
    // 19.75 lies outside. All three are judged in one pass.
    CBonus& tall = AddFalling(0.0f, kMachineY + 5.5f, BONUS_GUN);
    CBonus& narrow = AddFalling(19.5f, kMachineY, BONUS_GUN);
    CBonus& out = AddFalling(19.75f, kMachineY, BONUS_GUN);
    g_Machine.CatchFallingBonuses();
    EXPECT_EQ(tall.m_State, BONUS_VANISHING);
    EXPECT_EQ(narrow.m_State, BONUS_VANISHING);
    EXPECT_EQ(out.m_State, BONUS_FALLING);
}

TEST_F(BonusCatch, ACaughtBonusRisesWhileItVanishesAndTakesEffectOnce) {
    AddFlyingBall();
    CBonus& b = Catch(BONUS_SCORE_1000);
    EXPECT_EQ(g_GameProgress.m_Score, 1000u);
    const float y = b.m_Position[1];
    // 5 units a second for 0.02 s is 0.1. The state has already left falling, so the next catch
    // pass skips the bonus and the score stays at 1000.
    g_Bonuses.Update(0.02f, true);
    EXPECT_FLOAT_EQ(b.m_Position[1], y + 0.1f) << "5 units per second upwards";
    g_Machine.CatchFallingBonuses();
    EXPECT_EQ(g_GameProgress.m_Score, 1000u) << "a vanishing bonus is not caught again";
    // 0.6 s in all, long enough for the bonus to vanish and leave the list; b must not be used
    // after this.
    for (int i = 0; i < 30; ++i)
        g_Bonuses.Update(0.02f, true);
    EXPECT_EQ(g_Bonuses.m_Count, 0);
}

TEST_F(BonusCatch, WithNoBallInPlayOrAWeaponOnAFullChargeTheBonusIsSwallowed) {
    // Every ball lost through the bottom.
    AddFlyingBall();
    // The ball stays in the list and is merely marked as out of play, so the catch has to look at
    // the flag and not at whether the list is empty.
    g_BallSet.m_Balls.head->element->m_InPlay = 0;
    CBonus& lost = Catch(BONUS_LIFE);
    EXPECT_EQ(lost.m_State, BONUS_VANISHING);
    EXPECT_EQ(g_GameProgress.m_Score, 0u);
    EXPECT_EQ(g_Messages.m_Messages.head, nullptr);
    EXPECT_TRUE(Sounds().empty());

    AddFlyingBall();
    // 3 is a full charge. The weapons below still vanish on touch but give no weapon, points or
    // name.
    g_Machine.m_SuperCharge = 3;
    for (uint8_t weapon : {BONUS_MISSILE, BONUS_MACHINE_GUN, BONUS_GUN, BONUS_ION_CANNON}) {
        SCOPED_TRACE(int{weapon});
        CBonus& b = Catch(weapon);
        EXPECT_EQ(b.m_State, BONUS_VANISHING);
        EXPECT_EQ(g_Machine.m_Weapon, WEAPON_NONE);
        EXPECT_EQ(g_GameProgress.m_Score, 0u);
    }
    EXPECT_EQ(g_Messages.m_Messages.head, nullptr);
    Catch(BONUS_MAGNET);  // the magnet is no weapon of the super shot
    EXPECT_EQ(g_Machine.m_Weapon, WEAPON_MAGNET);
    EXPECT_EQ(g_GameProgress.m_Score, 300u);
}

TEST_F(BonusCatch, ARandomBonusBecomesAnotherKindButNeverRandomNextOrBattery) {
    AddFlyingBall();
    std::set<int> drawn;
    // 400 catches, each one millisecond later than the last, so that the draws do not share one
    // time.
    for (int ms = 0; ms < 400; ++ms) {
        clock.Advance(0.001);
        // On a full charge a drawn weapon would be swallowed, so the charge is put back to 0 each
        // round.
        g_Machine.m_SuperCharge = 0;
        CBonus& b = Catch(BONUS_RANDOM);
        // The catch rewrites m_Kind in place with the drawn kind, so it has to be read before the
        // list is cleared.
        drawn.insert(b.m_Kind);
        EXPECT_EQ(b.m_ShownKind, BONUS_RANDOM) << "it is still drawn as Random";
        g_Bonuses.Clear();
        // Drawn kinds really take effect, and double and triple balls multiply the count. Starting
        // over with one ball above 50 keeps the list short, and a count of 0 would swallow the
        // next catch.
        if (g_BallSet.m_BallCount == 0 || g_BallSet.m_BallCount > 50) {
            g_BallSet.RemoveAll();
            AddFlyingBall();
        }
    }
    EXPECT_EQ(drawn.count(BONUS_RANDOM), 0u);
    EXPECT_EQ(drawn.count(BONUS_NEXT), 0u);
    EXPECT_EQ(drawn.count(BONUS_BATTERY), 0u);
    EXPECT_EQ(drawn.count(BONUS_WIDER), 1u);
    // The lower bound shows that the draw spreads over many kinds; the exact number is left open.
    EXPECT_GT(drawn.size(), 20u);
}

TEST_F(BonusCatch, CatchingNextEndsTheMachinesStepAtOnce) {
    AddFlyingBall();
    CBonus& next = AddFalling(0.0f, kMachineY, BONUS_NEXT);
    CBonus& after = AddFalling(2.0f, kMachineY, BONUS_SCORE_1000);
    // True tells the caller to stop. The pass ends at Next, so the bonus behind it in the list is
    // not looked at.
    EXPECT_TRUE(g_Machine.CatchFallingBonuses());
    EXPECT_EQ(next.m_State, BONUS_VANISHING);
    EXPECT_EQ(after.m_State, BONUS_FALLING) << "caught in a later step";
    // Anything but 0 means the end of the level has been started.
    EXPECT_NE(g_GameProgress.m_LevelEndCountdown, 0.0f);

    // Through the machine's update: the step ends before the machine's own clock moves.
    AddFlyingBall();
    AddFalling(0.0f, kMachineY, BONUS_NEXT);
    const float clockBefore = g_Machine.m_Clock;
    g_Machine.Update(0.02f);
    EXPECT_EQ(g_Machine.m_Clock, clockBefore);
    // The earlier bonus stands before the new Next in the list, so this pass reaches it first and
    // catches it, then stops at Next.
    EXPECT_EQ(after.m_State, BONUS_VANISHING);
}

TEST_F(BonusCatch, TheNameFloatsAwayGreenToTheRightAndRedToTheLeft) {
    AddFlyingBall();
    // Keys are the kind plus one: bonus_7 is kind 6, the small ball. The other kinds have no entry
    // here, and their names come out empty.
    folder.Write("data/messages.ini", "[bonus_messages]\nbonus_7=Small ball\nbonus_19=Score\n");
    struct Case {
        uint8_t kind;
        uint32_t colour;
    };
    const Case cases[] = {{BONUS_SCORE_1000, kGreen}, {BONUS_SMALL_BALL, kRed},
                          {BONUS_NARROWER, kRed},     {BONUS_SPEED_DOWN, kRed},
                          {BONUS_NORMAL_BALL, kRed},  {BONUS_CURVE_BALL, kRed},
                          {BONUS_HEXAGON, kRed},      {BONUS_SHIELD, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        // Messages pile up over the loop, so the check looks at the newest one instead of counting
        // them.
        Catch(c.kind);
        const CFloatingMessage* m = LastMessage();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->type, 0);
        EXPECT_EQ(m->index, c.kind + 1);
        EXPECT_EQ(m->text, c.kind == BONUS_SCORE_1000   ? "Score"
                           : c.kind == BONUS_SMALL_BALL ? "Small ball"
                                                        : "")
            << "the text of the messages file";
        EXPECT_EQ(m->colour, c.colour);
        // The middle point equals the start, so the name first stays put and then moves sideways
        // to its end point.
        EXPECT_EQ(m->midPoint, m->position);
        const float scale = g_GameApp.m_UiScale[0];
        // 100 layout pixels, to the right for green and to the left for red; the height does not
        // change.
        EXPECT_FLOAT_EQ(m->endPoint.x - m->position.x,
                        (c.colour == kGreen ? 100.0f : -100.0f) * scale);
        EXPECT_EQ(m->endPoint.y, m->position.y);
        EXPECT_FLOAT_EQ(m->size, 0.45f * g_GameApp.m_UiScale[0]);
        EXPECT_EQ(m->blink, 0.0f);
        // Applies the kind a second time, after the message was checked. Normal, curve and hexagon
        // come back green here although their names were red, so the catch itself recolours those
        // three.
        EXPECT_EQ(g_Machine.ApplyBonus(c.kind), c.kind == BONUS_NORMAL_BALL ||
                                                        c.kind == BONUS_CURVE_BALL ||
                                                        c.kind == BONUS_HEXAGON
                                                    ? kGreen
                                                    : c.colour)
            << "ApplyBonus itself makes only 6, 9 and 11 red";
    }
}

TEST_F(BonusCatch, TwoBonusesCaughtInOneStepLeaveOnlyTheSecondNameShowing) {
    AddFlyingBall();
    // Added first and so caught first; its name is the one that the second catch dismisses.
    AddFalling(-3.0f, kMachineY, BONUS_SCORE_1000);
    AddFalling(3.0f, kMachineY, BONUS_SCORE_2000);
    g_Machine.CatchFallingBonuses();
    std::vector<const CFloatingMessage*> shown;
    for (auto* node = g_Messages.m_Messages.head; node != nullptr; node = node->next)
        shown.push_back(node->element);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->index, BONUS_SCORE_1000 + 1);
    EXPECT_EQ(shown[0]->state, CFloatingMessage::STATE_VANISH) << "dismissed by the second";
    EXPECT_EQ(shown[1]->index, BONUS_SCORE_2000 + 1);
    EXPECT_EQ(shown[1]->state, CFloatingMessage::STATE_APPEAR);
    // Only the name is cut short; the points of both catches count, 1000 + 2000.
    EXPECT_EQ(g_GameProgress.m_Score, 3000u);
}

// --- Every kind's effect -------------------------------------------------------------------

struct EffectCase {
    const char* what;
    uint8_t kind;
    // Runs after the objects are rebuilt and a flying ball is added, and before the catch; may be
    // null, as may check.
    std::function<void()> setup;
    // The whole score after the catch, which starts from 0 in each case.
    uint32_t points;
    int sound;  // kNoSound: none of its own
    std::function<void()> check;
};

TEST_F(BonusCatch, EachKindChangesTheBallsTheMachineOrTheProgress) {
    // Bound once, although the loop constructs the objects again for each case; this relies on
    // Construct reusing the same storage.
    CMachine& m = g_Machine;
    CBallSet& balls = g_BallSet;
    // Captured by reference: a case's setup stores the ball or speed here and its check reads it
    // after the catch, so both have to outlive the table.
    CBall* stuck = nullptr;
    float speed = 0.0f;
    const std::vector<EffectCase> cases = {
        {"missile launcher: exactly 3, magnet off, stuck balls fly", BONUS_MISSILE,
         [&] {
             m.m_Weapon = WEAPON_GUN;
             // The shells of the gun do not carry over: 3 missiles are expected, not 7 + 3.
             m.m_Ammo = 7;
             m.m_Magnet = 1;
             stuck = StuckBall();
         },
         500, 11,
         [&] {
             EXPECT_EQ(m.m_Weapon, WEAPON_LAUNCHER);
             EXPECT_EQ(m.m_Ammo, 3);
             EXPECT_EQ(m.m_Magnet, 0);
             EXPECT_EQ(stuck->m_Stuck, 0);
         }},
        {"triple", BONUS_TRIPLE, nullptr, 500, 13, [&] { EXPECT_EQ(balls.m_BallCount, 3); }},
        {"magnet after the gun: the gun and its shells go, 15 s from 0", BONUS_MAGNET,
         [&] {
             m.m_Weapon = WEAPON_GUN;
             m.m_Ammo = 4;
             // Leftover time from an earlier magnet is dropped because the weapon is the gun: 15
             // s, not 6 + 15.
             m.m_MagnetTime = 6.0f;
             stuck = StuckBall();
         },
         300, 11,
         [&] {
             EXPECT_EQ(m.m_Weapon, WEAPON_MAGNET);
             EXPECT_EQ(m.m_Ammo, 0);
             EXPECT_EQ(m.m_Magnet, 1);
             EXPECT_FLOAT_EQ(m.m_MagnetTime, 15.0f);
             EXPECT_EQ(stuck->m_Stuck, 1) << "the magnet keeps stuck balls";
         }},
        {"magnet on the magnet: 15 s more", BONUS_MAGNET,
         [&] {
             m.m_Weapon = WEAPON_MAGNET;
             m.m_Magnet = 1;
             // Here the magnet is already the weapon, so the time adds up: 6 + 15 = 21.
             m.m_MagnetTime = 6.0f;
         },
         300, 11, [&] { EXPECT_FLOAT_EQ(m.m_MagnetTime, 21.0f); }},
        {"fire ball", BONUS_FIRE_BALL, nullptr, 250, 31,
         [&] { EXPECT_TRUE(balls.HasMode(CBallSet::MODE_FIRE)); }},
        {"machine gun on the machine gun: 15 more, recoil reset", BONUS_MACHINE_GUN,
         [&] {
             m.m_Weapon = WEAPON_MACHINE_GUN;
             // The same weapon again adds to its ammunition: 3 + 15 = 18.
             m.m_Ammo = 3;
             m.m_Recoil = 2.0f;
             m.m_RecoilDirection = 1;
             m.m_Magnet = 1;
             stuck = StuckBall();
         },
         300, 11,
         [&] {
             EXPECT_EQ(m.m_Ammo, 18);
             EXPECT_EQ(m.m_Recoil, 0.0f);
             EXPECT_EQ(m.m_RecoilDirection, 0);
             EXPECT_EQ(m.m_Magnet, 0);
             EXPECT_EQ(stuck->m_Stuck, 0);
         }},
        {"gun on the gun: 8 more shells", BONUS_GUN,
         [&] {
             m.m_Weapon = WEAPON_GUN;
             // 2 + 8 = 10 for the gun on itself; after another weapon, as in the next case, the 12
             // rounds are lost and it starts at 8.
             m.m_Ammo = 2;
         },
         400, 11,
         [&] {
             EXPECT_EQ(m.m_Weapon, WEAPON_GUN);
             EXPECT_EQ(m.m_Ammo, 10);
         }},
        {"gun on the machine gun: 8 shells", BONUS_GUN,
         [&] {
             m.m_Weapon = WEAPON_MACHINE_GUN;
             m.m_Ammo = 12;
         },
         400, 11,
         [&] {
             EXPECT_EQ(m.m_Weapon, WEAPON_GUN);
             EXPECT_EQ(m.m_Ammo, 8);
         }},
        {"small ball", BONUS_SMALL_BALL, [&] { balls.SetMode(CBallSet::SET_LARGE); }, 350, 9,
         [&] { EXPECT_FALSE(balls.HasMode(CBallSet::MODE_LARGE)); }},
        {"large ball", BONUS_LARGE_BALL, nullptr, 200, 8,
         [&] { EXPECT_TRUE(balls.HasMode(CBallSet::MODE_LARGE)); }},
        {"wider", BONUS_WIDER, nullptr, 150, 4, [&] { EXPECT_EQ(m.m_WidthLevel, 1); }},
        {"narrower", BONUS_NARROWER, nullptr, 250, 5, [&] { EXPECT_EQ(m.m_WidthLevel, -1); }},
        {"narrower refused at the narrowest still scores", BONUS_NARROWER,
         [&] { m.m_WidthLevel = -100; }, 250, 5, [&] { EXPECT_EQ(m.m_WidthLevel, -100); }},
        {"speed up", BONUS_SPEED_UP, [&] { speed = balls.m_CurrentSpeed = 50.0f; }, 250, 6,
         [&] { EXPECT_FLOAT_EQ(balls.m_CurrentSpeed, speed + balls.m_SpeedStepUp); }},
        {"speed down", BONUS_SPEED_DOWN, [&] { speed = balls.m_CurrentSpeed = 90.0f; }, 150, 7,
         [&] { EXPECT_FLOAT_EQ(balls.m_CurrentSpeed, speed - balls.m_SpeedStepDown); }},
        {"bomber", BONUS_BOMBER, nullptr, 750, kNoSound,
         [&] { EXPECT_EQ(FlyingObjectsOfType(4), 1); }},
        {"life", BONUS_LIFE, [&] { g_GameProgress.m_Lives = 2; }, 2000, 12,
         [&] {
             // The ready-made text has to follow the number, so both are checked.
             EXPECT_EQ(g_GameProgress.m_Lives, 3);
             EXPECT_EQ(g_GameProgress.m_LivesText, "Lives: 3");
         }},
        {"wave", BONUS_WAVE, nullptr, 1000, kNoSound,
         [&] {
             EXPECT_EQ(FlyingObjectsOfType(6), 1);
             EXPECT_EQ(m.m_RecoilSpeed, 30.0f);
             EXPECT_EQ(m.m_DipDirection, -1);
         }},
        {"towers fire at blocks", BONUS_TOWERS, nullptr, 450, 17,
         [&] {
             EXPECT_EQ(g_Towers.m_Active, 1);
             EXPECT_EQ(g_Towers.m_ActiveTime, 15.0f);
             // Which of the three colour sets is used is left open, so a range is checked.
             EXPECT_GE(g_LaserBeams.m_ColourSet, 0);
             EXPECT_LE(g_LaserBeams.m_ColourSet, 2);
         }},
        {"towers already firing: 15 s more, the flag left alone", BONUS_TOWERS,
         [&] { g_Towers.m_ActiveTime = 4.0f; }, 450, 17,
         [&] {
             // Time left on the clock counts as already firing: 4 + 15 = 19 s, and m_Active, which
             // this setup left at 0, is not touched.
             EXPECT_EQ(g_Towers.m_Active, 0);
             EXPECT_EQ(g_Towers.m_ActiveTime, 19.0f);
         }},
        {"mills", BONUS_MILLS, nullptr, 750, 10, [&] { EXPECT_EQ(FlyingObjectsOfType(3), 2); }},
        {"+1000", BONUS_SCORE_1000, nullptr, 1000, 14, nullptr},
        {"next level", BONUS_NEXT, nullptr, 1000, 16,
         [&] { EXPECT_NE(g_GameProgress.m_LevelEndCountdown, 0.0f); }},
        {"normal ball: fire off", BONUS_NORMAL_BALL, [&] { balls.SetMode(CBallSet::SET_FIRE); },
         400, 9, [&] { EXPECT_FALSE(balls.HasMode(CBallSet::MODE_FIRE)); }},
        {"curve ball", BONUS_CURVE_BALL,
         [&] {
             // Curve and zigzag exclude each other: the curve timer grows from 2 to 17 s, and the
             // zigzag timer is cleared. The hexagon case does the reverse, 1 to 16 s.
             balls.m_CurveTimer = 2.0f;
             balls.m_ZigZagTimer = 5.0f;
         },
         800, 32,
         [&] {
             EXPECT_EQ(balls.m_CurveTimer, 17.0f);
             EXPECT_EQ(balls.m_ZigZagTimer, 0.0f);
         }},
        {"shield", BONUS_SHIELD, [&] { m.m_ShieldTime = 3.0f; }, 1250, 33,
         [&] { EXPECT_EQ(m.m_ShieldTime, 18.0f); }},
        {"+2000", BONUS_SCORE_2000, nullptr, 2000, 14, nullptr},
        {"+3000", BONUS_SCORE_3000, nullptr, 3000, 14, nullptr},
        {"double balls", BONUS_DOUBLE_BALL, nullptr, 600, 39,
         [&] { EXPECT_EQ(balls.m_BallCount, 2); }},
        {"hexagon", BONUS_HEXAGON,
         [&] {
             balls.m_CurveTimer = 5.0f;
             balls.m_ZigZagTimer = 1.0f;
         },
         750, 38,
         [&] {
             EXPECT_EQ(balls.m_ZigZagTimer, 16.0f);
             EXPECT_EQ(balls.m_CurveTimer, 0.0f);
         }},
        {"ion cannon after the launcher: 5 beams, stuck balls stay", BONUS_ION_CANNON,
         [&] {
             m.m_Weapon = WEAPON_LAUNCHER;
             m.m_Ammo = 2;
             m.m_Magnet = 1;
             m.m_Recoil = 1.0f;
             stuck = StuckBall();
         },
         700, 11,
         [&] {
             EXPECT_EQ(m.m_Weapon, WEAPON_ION_CANNON);
             EXPECT_EQ(m.m_Ammo, 5);
             EXPECT_EQ(m.m_Magnet, 0);
             EXPECT_EQ(m.m_Recoil, 0.0f);
             // Unlike the launcher and the machine gun, this weapon turns the magnet off without
             // letting stuck balls go.
             EXPECT_EQ(stuck->m_Stuck, 1);
         }},
        {"battery: one part", BONUS_BATTERY, nullptr, 500, 36,
         [&] {
             EXPECT_EQ(m.m_SuperCharge, 1);
             EXPECT_EQ(m.m_Weapon, WEAPON_NONE);
         }},
        {"battery: the third part ends every weapon", BONUS_BATTERY,
         [&] {
             // Two of three parts, with a magnet and ammunition at hand, so that the check can
             // show that the third part clears them.
             m.m_SuperCharge = 2;
             m.m_Weapon = WEAPON_MAGNET;
             m.m_Magnet = 1;
             m.m_Ammo = 3;
             // A pulse under way, to show that the third part starts it again from 1.0 downwards.
             m.m_ChargePulse = 0.3f;
             stuck = StuckBall();
         },
         500, 37,
         [&] {
             EXPECT_EQ(m.m_SuperCharge, 3);
             EXPECT_EQ(m.m_Weapon, WEAPON_NONE);
             EXPECT_EQ(m.m_Ammo, 0);
             EXPECT_EQ(m.m_Magnet, 0);
             EXPECT_EQ(stuck->m_Stuck, 0);
             EXPECT_EQ(m.m_ChargePulse, 1.0f);
             EXPECT_EQ(m.m_ChargePulseDirection, -1.0f);
         }},
        {"battery on a full charge only scores", BONUS_BATTERY, [&] { m.m_SuperCharge = 3; }, 500,
         kNoSound, [&] { EXPECT_EQ(m.m_SuperCharge, 3); }},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case, so that weapons, timers and ball modes of the case before do not
        // leak in. The machine is new afterwards, which is why its position is set again below.
        g_MachineObject.Construct();
        g_BallSetObject.Construct();
        g_TowersObject.Construct();
        g_LaserBeamsObject.Construct();
        g_Bonuses.Clear();
        g_Machine.SetPosition(0.0f, kMachineY, 0.0f);
        g_GameProgress.m_Score = 0;
        // The next-level case leaves this running, and a later case must not start with it.
        g_GameProgress.m_LevelEndCountdown = 0.0f;
        // Before setup, for two reasons: without a ball in play the catch would be swallowed, and
        // StuckBall expects its own ball to be the last in the list.
        AddFlyingBall();
        if (c.setup) c.setup();
        // Reads and drops the sounds made while setting up, so that only those of the catch
        // remain.
        Sounds();

        Catch(c.kind);
        EXPECT_EQ(g_GameProgress.m_Score, c.points);
        const std::vector<int> sounds = Sounds();
        // An effect can bring sounds of its own, so what was heard is narrowed down to the catch
        // sounds of the catalogue.
        std::set<int> catchSounds;
        for (const BonusKindInfo& info : kBonusCatalogue)
            catchSounds.insert(info.sound);
        // Added by hand for the third battery part, which plays 37 where the first part plays 36.
        catchSounds.insert(37);
        std::vector<int> played;
        // Order and repeats are kept, so a catch sound played twice fails the comparison.
        std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(played),
                     [&](int s) { return catchSounds.count(s) != 0; });
        if (c.sound == kNoSound)
            EXPECT_TRUE(played.empty());
        else
            EXPECT_EQ(played, std::vector<int>{c.sound});
        if (c.check) c.check();
    }
}

TEST_F(BonusCatch, RandomAndValuesBeyondTheKindsDoNothing) {
    AddFlyingBall();
    // 16 is Random, and 29 is the first value past the last kind. ApplyBonus does not draw a
    // replacement for Random; the catch has changed the kind before the effect is applied. Green
    // still comes back, but there are no points and no sound.
    for (int kind : {16, 29, 200, 255}) {
        EXPECT_EQ(g_Machine.ApplyBonus(static_cast<uint8_t>(kind)), kGreen);
        EXPECT_EQ(g_GameProgress.m_Score, 0u);
    }
    EXPECT_TRUE(Sounds().empty());
}

}  // namespace
