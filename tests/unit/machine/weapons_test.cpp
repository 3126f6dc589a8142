// The machine's weapons: the shot of each weapon with its place, direction, count, sound and
// ammunition, the fire input's press and repeat, the recoil and the gun barrel, the glow of a
// full charge and the super shot with its shake, layer sweep and bonus delay.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "unit/machine/flying_fixture.h"

namespace {

// Expected record of one flying object. Lists of these are compared index by index with what
// Objects() returns, so the order of launch counts as part of the expectation.
struct Launched {
    int type;
    math::Vec3 position;
    math::Vec3 direction;
};

// Each component is checked on its own with a non-fatal expectation, so one run reports every
// component that is off. The tolerance of 1e-4 absorbs float rounding.
void ExpectNear(const math::Vec3& actual, const math::Vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " component " << i;
}

class Weapons : public FlyingFixture {
protected:
    // Sets just the two fields and leaves the barrel angle, the kick and the state of the fire key
    // alone. A test that needs a fresh press must first run a step with nothing held.
    void Arm(int weapon, int ammo) {
        g_Machine.m_Weapon = weapon;
        g_Machine.m_Ammo = ammo;
    }
    // A ball stuck to the machine.
    static CBall* StuckBall() {
        // The ball waits at the machine's x of 0, heading straight up. Tests read m_Stuck through
        // the returned pointer to tell whether a press was spent on a shot or released the ball.
        return Serve({0.0f, -38.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f, true);
    }
};

// One row of the shot table. The fields up to ionTarget are written into the machine before the
// press; launched and the fields after it are what the press must produce.
struct ShotCase {
    const char* what;
    int weapon;
    int ammo;
    float gunAngle;
    float ionTarget;
    std::vector<Launched> launched;
    std::vector<int> sounds;
    int ammoAfter;
    int weaponAfter;
    bool ballReleased;
};

// The table drives UpdateWeapons directly with zero elapsed time, then asks the press query as the
// ball release does. That shows both what a weapon launches and whether it used up the press.
TEST_F(Weapons, EachWeaponsShotLaunchesItsObjectsWithTheirSoundAndTakesOneShot) {
    const float y = g_Machine.m_Position[1];  // -42.1; x and z are 0
    // The gun with its barrel turned by a = -0.3: d = normalised (sin 0.3, 1, 0), and the muzzle
    // 7 along the side vector (d.y, -2.5 d.x, 0) and 6.5 along (2.5 d.x, d.y, 0).
    const float gx = std::sin(0.3f) / std::hypot(std::sin(0.3f), 1.0f);
    // In numbers, sin 0.3 = 0.2955 and the length is 1.0428, so d = (0.2834, 0.9590). The muzzle
    // then lies 7 x 0.959 + 16.25 x 0.2834 = 11.32 to the right and -17.5 x 0.2834 + 6.5 x 0.959 =
    // 1.27 above the machine's centre.
    const float gy = 1.0f / std::hypot(std::sin(0.3f), 1.0f);
    // A row that uses up the press expects ballReleased to be false. Rows that launch nothing
    // leave the press for the balls, and so expect true.
    const std::vector<ShotCase> cases = {
        {"launcher: one missile",
         WEAPON_LAUNCHER,
         3,
         0.0f,
         0.0f,
         {{FLYING_MISSILE, {0.0f, y + 3.8f, -1.0f}, {0.0f, 1.0f, 0.0f}}},
         {18},
         2,
         WEAPON_LAUNCHER,
         false},
        {"gun: one shell from the muzzle",
         WEAPON_GUN,
         8,
         0.0f,
         0.0f,
         {{FLYING_SHELL, {7.0f, y + 6.5f, -3.0f}, {0.0f, 1.0f, 0.0f}}},
         {19},
         7,
         WEAPON_GUN,
         false},
        {"gun with the barrel turned clockwise",
         WEAPON_GUN,
         8,
         -0.3f,
         0.0f,
         {{FLYING_SHELL,
           {7.0f * gy + 6.5f * 2.5f * gx, y - 17.5f * gx + 6.5f * gy, -3.0f},
           {gx, gy, 0.0f}}},
         {19},
         7,
         WEAPON_GUN,
         false},
        {"machine gun: two bullets, left then right",
         WEAPON_MACHINE_GUN,
         15,
         0.0f,
         0.0f,
         {{FLYING_BULLET, {-10.5f, y + 5.5f, -2.7f}, {0.0f, 1.0f, 0.0f}},
          {FLYING_BULLET, {10.5f, y + 5.5f, -2.7f}, {0.0f, 1.0f, 0.0f}}},
         {20},
         14,
         WEAPON_MACHINE_GUN,
         true},  // it asks the repeat query, so the press still releases the balls
        {"ion cannon under a block: the beam starts in front of the target",
         WEAPON_ION_CANNON,
         5,
         0.0f,
         20.0f,
         {{FLYING_ION_BEAM, {0.0f, 23.0f, -200.0f}, {0.0f, 0.0f, 1.0f}}},
         {34},
         4,
         WEAPON_ION_CANNON,
         false},
        {"ion cannon with no block above: nothing, the ammunition stays, the balls fly",
         WEAPON_ION_CANNON,
         5,
         0.0f,
         CMachine::kNoIonTarget,
         {},
         {},
         5,
         WEAPON_ION_CANNON,
         true},
        {"the magnet has no shot: the press releases the balls",
         WEAPON_MAGNET,
         0,
         0.0f,
         0.0f,
         {},
         {},
         0,
         WEAPON_MAGNET,
         true},
        {"the last missile disarms the launcher in the same step",
         WEAPON_LAUNCHER,
         1,
         0.0f,
         0.0f,
         {{FLYING_MISSILE, {0.0f, y + 3.8f, -1.0f}, {0.0f, 1.0f, 0.0f}}},
         {18},
         0,
         WEAPON_NONE,
         false},
    };
    // The rows share one machine, so each starts by removing the objects and balls of the row
    // before; otherwise the object count and the ball under test would be mixed with old ones.
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_Machine.m_FlyingObjects.Clear();
        g_BallSet.RemoveAll();
        Step(0.3f);  // nothing held: the next step is a fresh press
        CBall* ball = StuckBall();
        Arm(c.weapon, c.ammo);
        g_Machine.m_GunAngle = c.gunAngle;
        // An earlier gun row leaves a kick behind, and the shot adds the kick to the base angle.
        // It is zeroed after the step above, because that step still moves the barrel.
        g_Machine.m_GunKick = 0.0f;
        // Set directly, so no block has to be placed. With a target at 20 the beam is expected 3
        // further up, at 23; kNoIonTarget stands for an empty column.
        g_Machine.m_IonTargetY = c.ionTarget;
        // The result is dropped on purpose: reading the sounds here takes away those of the setup,
        // so the comparison below sees this shot's sounds alone.
        Sounds();

        // Launch and read the records before the flight moves them.
        Poll({KEY_SPACE});
        g_Machine.UpdateWeapons(0.0f);
        const auto objects = Objects();
        // A fatal check, because the loop below indexes c.launched by the object's position. A
        // failure here ends the whole test, so later rows do not run.
        ASSERT_EQ(objects.size(), c.launched.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i]->m_Type, c.launched[i].type);
            ExpectNear(objects[i]->m_Position, c.launched[i].position, "position");
            ExpectNear(objects[i]->m_Direction, c.launched[i].direction, "direction");
        }
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(g_Machine.m_Ammo, c.ammoAfter);
        EXPECT_EQ(g_Machine.m_Weapon, c.weaponAfter);
        // The rest of the step: the release asks the press query.
        if (CMachine::FirePressed()) g_BallSet.SetAllBallsState(CBallSet::STATE_RELEASE);
        // Both sides are bool: a released ball has m_Stuck 0. For the launcher the press is
        // already spent, so the query above answers no and the ball stays.
        EXPECT_EQ(ball->m_Stuck == 0, c.ballReleased);
    }
}

// The size check returns from this helper alone, so the calling test goes on to its next
// comparison. It also keeps the loop from reading past the shorter list.
void ExpectEffects(const std::vector<Effect>& actual, const std::vector<Effect>& expected,
                   const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].type, expected[i].type) << what;
        ExpectNear(actual[i].origin, expected[i].origin, what);
        // An expected colour of 0 means the colour is not compared. The gun's smoke needs this,
        // since its colour may be any of four.
        if (expected[i].colour != 0) {
            EXPECT_EQ(actual[i].colour, expected[i].colour) << what;
        }
        EXPECT_EQ(actual[i].texture, expected[i].texture) << what;
    }
}

// A shot writes to three places: g_Explosions, the machine's own m_Effects and the debris. Each is
// emptied before the press and compared as a whole after it, so an extra effect fails as well as a
// missing one.
TEST_F(Weapons, TheMuzzleEffectsExhaustSmokeAndSpentCasesOfEachShot) {
    const float y = g_Machine.m_Position[1];
    constexpr uint32_t kFlash = 0xFFFF8800;
    struct Case {
        const char* what;
        int weapon;
        std::vector<Effect> game;  // in g_Explosions
        std::vector<Effect> own;   // in the machine's m_Effects (emitters at half the point)
        std::vector<int> debrisKinds;
    };
    // For the gun, with y = -42.1, the muzzle is at (7, -35.6, -3). Two of the flashes sit 0.25 to
    // either side and 0.25 higher. The smoke starts one unit lower, at -36.6, and halving that
    // point gives (3.5, -18.3, -1.5).
    const std::vector<Case> cases = {
        {"launcher: the exhaust below the mount",
         WEAPON_LAUNCHER,
         {},
         {{5, {0.0f, (y - 13.3f) / 2.0f, -0.5f}, 0xFFFF7700, 0}},
         {}},
        {"gun: three flashes at the muzzle, smoke along the barrel, a shell case",
         WEAPON_GUN,
         {{13, {7.0f, y + 6.5f, -3.0f}, kFlash, 2},
          {13, {6.75f, y + 6.75f, -3.0f}, kFlash, 2},
          {13, {7.25f, y + 6.75f, -3.0f}, kFlash, 2}},
         {{6, {3.5f, (y + 5.5f) / 2.0f, -1.5f}, 0, 0}},
         {6}},
        {"machine gun: a flash at each barrel, two cartridges",
         WEAPON_MACHINE_GUN,
         {{13, {-10.5f, y + 6.5f, -2.7f}, kFlash, 2}, {13, {10.5f, y + 6.5f, -2.7f}, kFlash, 2}},
         {},
         {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step lets go of the space key, so the poll below counts as a new press. It has to
        // come before the clearing, because 0.3 s of update may itself add effects.
        Step(0.3f);
        g_Machine.m_FlyingObjects.Clear();
        g_Explosions.Clear();
        g_Machine.m_Effects.Clear();
        g_Debris.Clear();
        Arm(c.weapon, 5);
        Poll({KEY_SPACE});
        g_Machine.UpdateWeapons(0.0f);
        ExpectEffects(EffectsOf(g_Explosions), c.game, "game effects");
        ExpectEffects(EffectsOf(g_Machine.m_Effects), c.own, "own effects");
        std::vector<int> kinds;
        for (const Burst& b : DebrisBursts())
            kinds.push_back(b.kind);
        EXPECT_EQ(kinds, c.debrisKinds);
    }

    // The gun's smoke is one of four colours and goes the barrel's way; the case flies from
    // half a unit behind the muzzle.
    Step(0.3f);
    g_Machine.m_FlyingObjects.Clear();
    g_Machine.m_Effects.Clear();
    g_Debris.Clear();
    // The gun row of the table left the barrel kicked. Both parts of the angle go back to zero so
    // that the smoke's direction can be compared exactly with straight up.
    g_Machine.m_GunAngle = g_Machine.m_GunKick = 0.0f;
    g_Machine.m_GunKickDirection = 0;
    Arm(WEAPON_GUN, 5);
    Poll({KEY_SPACE});
    g_Machine.UpdateWeapons(0.0f);
    // The list was emptied above, so its head is the smoke of this one shot. The head is
    // dereferenced unchecked: the gun must have added an effect for this line to be valid.
    const CExplosion& smoke = *g_Machine.m_Effects.m_Effects.head->element;
    EXPECT_TRUE(smoke.m_Colour == 0xFFFF00DD || smoke.m_Colour == 0xFF0044FF ||
                smoke.m_Colour == 0xFF00FF00 || smoke.m_Colour == 0xFFFFFF00);
    EXPECT_EQ(smoke.m_EmitDirection, (math::Vec3{0.0f, 1.0f, 0.0f}));
    ExpectNear(DebrisBursts().at(0).position, {7.0f, y + 6.5f, -2.5f}, "case");
    EXPECT_EQ(DebrisBursts().at(0).colour, kFlash);
}

// Three missiles take three presses, each followed by a step without the key so that the next
// press is a new one. The ammunition goes 3, 2, 1, 0.
TEST_F(Weapons, AShotThroughTheWholeUpdateKeepsTheBallAndTheNextPressFiresAgain) {
    CBall* ball = StuckBall();
    Arm(WEAPON_LAUNCHER, 3);
    Step(0.02f, {KEY_SPACE});
    EXPECT_EQ(ball->m_Stuck, 1) << "the press fired the missile";
    Step(0.02f);
    Step(0.02f, {KEY_SPACE});
    EXPECT_EQ(g_Machine.m_Ammo, 1);
    Step(0.02f);
    Step(0.02f, {KEY_SPACE});
    // The shot that empties the launcher still uses up its press, so the ball stays stuck although
    // the weapon is already gone. Only the following press reaches the ball.
    EXPECT_EQ(g_Machine.m_Weapon, WEAPON_NONE);
    EXPECT_EQ(ball->m_Stuck, 1);
    Step(0.02f);
    Step(0.02f, {KEY_SPACE});
    EXPECT_EQ(ball->m_Stuck, 0) << "disarmed, the press releases the ball";
}

// The key stays down from the first frame to the last, so every shot after the first comes from
// the repeat and not from a new press.
TEST_F(Weapons, HoldingSpaceRepeatsTheGunAndTheMachineGunAtTheirIntervals) {
    struct Case {
        const char* what;
        int weapon;
        int ammo;
        std::vector<float> gaps;  // between the shots, from the press
    };
    // A weapon with n rounds has n - 1 gaps. The 8 shells need 0.5 + 6 x 0.05 = 0.8 s, the 4
    // machine gun rounds 0.6 s.
    const Case cases[] = {
        {"gun: at once, after 0.5 s, then every 0.05 s until the 8 shells are gone",
         WEAPON_GUN,
         8,
         {0.5f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f}},
        {"machine gun: every 0.2 s", WEAPON_MACHINE_GUN, 4, {0.2f, 0.2f, 0.2f}},
    };
    // A repeat comes in the first frame after its interval has passed.
    constexpr float kFrame = 0.01f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A step with no key held ends the previous case's long press, without which the first
        // shot would not come in frame 0.
        Step(0.5f);
        Arm(c.weapon, c.ammo);
        std::vector<float> times;
        int shotsBefore = 0;
        // 151 frames cover 1.5 s. The longer case needs 0.8 s plus at most one frame of delay for
        // each of its 7 gaps, 0.87 s in all, so both weapons run empty in time.
        for (int frame = 0; frame <= 150; ++frame) {
            Step(kFrame, {KEY_SPACE});
            // Shots are counted from the ammunition, which also works for the last round: the
            // weapon is then disarmed, but m_Ammo stays at 0.
            const int shots = c.ammo - g_Machine.m_Ammo;
            if (shots > shotsBefore) times.push_back(kFrame * static_cast<float>(frame));
            shotsBefore = shots;
        }
        ASSERT_EQ(times.size(), c.gaps.size() + 1);
        EXPECT_EQ(times[0], 0.0f) << "the press fires at once";
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            const float gap = times[i + 1] - times[i];
            // A gap may be too long by up to one frame but not too short; the 1e-4 only covers
            // rounding of the frame times.
            EXPECT_GE(gap, c.gaps[i] - 1e-4f) << "gap " << i;
            EXPECT_LE(gap, c.gaps[i] + kFrame + 1e-4f) << "gap " << i;
        }
        EXPECT_EQ(g_Machine.m_Weapon, WEAPON_NONE);
        g_Machine.m_FlyingObjects.Clear();
    }
}

// Follows one kick from the shot to rest: the first shot starts it, a second shot arrives while it
// is still growing, and then the barrel and the recoil are left alone until they settle.
TEST_F(Weapons, TheGunKicksTheBarrelClockwiseAndItSwingsBack) {
    Arm(WEAPON_GUN, 8);
    Step(0.02f, {KEY_SPACE});
    EXPECT_EQ(g_Machine.m_GunKickDirection, -1);
    EXPECT_EQ(g_Machine.m_DipDirection, -1);
    EXPECT_EQ(g_Machine.m_RecoilSpeed, 25.0f);

    // The kick grows at 3 rad/s; a second shot 0.06 s later folds it into the base angle.
    Step(0.02f);
    Step(0.02f);
    const float kick = g_Machine.m_GunKick;
    // Three steps count, because the step of the shot already moves the barrel: -3 x 0.06 = -0.18.
    EXPECT_NEAR(kick, -3.0f * 0.06f, 1e-5f);
    // The key was up for two steps, so this is a new press and does not wait for the 0.5 s of the
    // held key.
    Step(0.02f, {KEY_SPACE});
    EXPECT_NEAR(g_Machine.m_GunAngle, kick, 1e-6f) << "folded into the base angle";
    EXPECT_NEAR(g_Machine.m_GunKick, -3.0f * 0.02f, 1e-6f) << "and a new kick begins";

    // The recoil dips past -2.75 and returns; the kick turns at pi/10; everything ends at rest.
    float deepestRecoil = 0.0f, deepestKick = 0.0f;
    // 300 steps of 0.01 s give 3 s without a shot. The minimum is kept at each step because the
    // turning points lie somewhere between the frames.
    for (int i = 0; i < 300; ++i) {
        Step(0.01f);
        deepestRecoil = std::min(deepestRecoil, g_Machine.m_Recoil);
        deepestKick = std::min(deepestKick, g_Machine.m_GunKick);
    }
    EXPECT_LT(deepestRecoil, -2.75f);
    // At 3 rad/s a frame moves the barrel by 0.03, so the kick may pass pi/10 by about that much
    // before it turns; 0.04 leaves room for it.
    EXPECT_NEAR(deepestKick, -CMachine::kPi / 10.0f, 0.04f);
    // These are exact comparisons: recoil and barrel must be set to rest, not merely come close.
    // The folded part of the angle has to unwind too, not only the latest kick.
    EXPECT_EQ(g_Machine.m_Recoil, 0.0f);
    EXPECT_EQ(g_Machine.m_RecoilDirection, 0);
    EXPECT_EQ(g_Machine.m_GunKick, 0.0f);
    EXPECT_EQ(g_Machine.m_GunAngle, 0.0f);
}

// The kick of -0.1 is far from its own limit of pi/10, so it is the sum with the base angle, -0.8,
// that makes the barrel turn back.
TEST_F(Weapons, TheBarrelTurnsBackOnceTheTotalReachesAQuarterTurn) {
    g_Machine.m_GunAngle = -0.7f;
    g_Machine.m_GunKick = -0.1f;
    g_Machine.m_GunKickDirection = -1;
    g_Machine.m_GunKickSpeed = 3.0f;
    g_Machine.UpdateRecoilAndBarrel(0.01f);
    EXPECT_EQ(g_Machine.m_GunKickDirection, 1);
    EXPECT_EQ(g_Machine.m_GunKickSpeed, 2.0f);
    // The turn takes effect within the same step: the kick already moves back at the new speed,
    // -0.1 + 2 x 0.01 = -0.08. Moving first and turning afterwards would give a different value.
    EXPECT_NEAR(g_Machine.m_GunKick, -0.08f, 1e-6f);
}

// The pulse moves 5 units per second, so 0.02 s takes it from 1 to 0.9. Without the charge it is
// not cut off but runs on until it is back at 1.
TEST_F(Weapons, AFullChargeGlowsAndThePulseSettlesAtOneAfterwards) {
    g_Machine.m_SuperCharge = 3;
    g_Machine.m_ChargePulse = 1.0f;
    g_Machine.m_ChargePulseDirection = -1.0f;
    Step(0.02f);
    EXPECT_NEAR(g_Machine.m_ChargePulse, 0.9f, 1e-6f);
    g_Machine.m_SuperCharge = 0;
    for (int i = 0; i < 30; ++i)
        Step(0.02f);
    EXPECT_EQ(g_Machine.m_ChargePulse, 1.0f) << "stops exactly at 1";
    // A downward direction alone must not start the pulse again once the charge is gone.
    g_Machine.m_ChargePulseDirection = -1.0f;
    Step(0.02f);
    EXPECT_EQ(g_Machine.m_ChargePulse, 1.0f) << "and stays there without a full charge";
}

class SuperShot : public Weapons {
protected:
    // Runs the shake out in 20 ms steps; returns the shake counts seen when the block count
    // fell and when the bonus delay was set.
    void RunShake(int& countAtSweep, int& countAtDelay) {
        // -1 means not seen yet. Only the first change is recorded, and an event that does not
        // happen leaves -1 behind, which fails the caller's expectation.
        countAtSweep = countAtDelay = -1;
        const int blocks = BlockCount();
        // The limit of 1000 steps, 20 s of play, ends the loop even if the shake does not run
        // down.
        for (int i = 0; i < 1000 && g_Machine.m_ShakeCount != 0; ++i) {
            Step(0.02f);
            if (countAtSweep < 0 && BlockCount() != blocks) countAtSweep = g_Machine.m_ShakeCount;
            if (countAtDelay < 0 && g_Machine.m_BonusDelayPending == 0)
                countAtDelay = g_Machine.m_ShakeCount;
        }
    }
    // Cells are stored as floats holding whole numbers, so the exact comparison works. Blocks of
    // any style are counted, including indestructible ones.
    static int BlocksInLayer(int layer) {
        int n = 0;
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next)
            n += node->element->m_Cell[2] == static_cast<float>(layer) ? 1 : 0;
        return n;
    }
};

TEST_F(SuperShot, AFullChargeTakesThePressInsteadOfTheWeaponAndShakesTheCamera) {
    Arm(WEAPON_LAUNCHER, 3);
    g_Machine.m_SuperCharge = 3;
    g_Machine.m_ShakeDirection = 1.0f;
    // Away from 0, so that the origin and the burst below show that the shot starts at the machine
    // and not at the middle of the field.
    g_Machine.m_Position[0] = 5.0f;
    CBall* ball = StuckBall();
    Sounds();
    g_Explosions.Clear();
    // No time passes in this step, so the count of 12 and the ring's alpha of 1 can be read as
    // they were set, before any shaking or fading.
    Step(0.0f, {KEY_SPACE});
    EXPECT_TRUE(Objects().empty()) << "no weapon fires while the charge is full";
    EXPECT_EQ(g_Machine.m_Ammo, 3);
    EXPECT_EQ(g_Machine.m_SuperCharge, 0);
    EXPECT_EQ(g_Machine.m_ShakeCount, 12);
    EXPECT_EQ(g_Machine.m_LayerSweepPending, 1);
    EXPECT_EQ(g_Machine.m_BonusDelayPending, 1);
    EXPECT_EQ(g_Machine.m_SuperShotRingAlpha, 1.0f);
    EXPECT_EQ(g_Machine.m_SuperShotOrigin[0], 5.0f);
    // The super shot uses up the press for the ball as well as for the weapon.
    EXPECT_EQ(ball->m_Stuck, 1);
    EXPECT_EQ(Sounds(), std::vector<int>{35});
    ExpectEffects(EffectsOf(g_Explosions),
                  {{12, {5.0f, g_Machine.m_Position[1], 0.0f}, 0xFFFFFFFF, 0}}, "the white burst");

    // The shake: each return from the lower bound takes one from the count, the top bound
    // shrinking with the count squared.
    float highest = 0.0f;
    int count = g_Machine.m_ShakeCount;
    while (g_Machine.m_ShakeCount != 0) {
        // Short steps, so that the highest sampled value lies close to the real turning point.
        Step(0.005f);
        if (g_Machine.m_ShakeCount == count) {
            highest = std::max(highest, g_Machine.m_Shake);
            continue;
        }
        EXPECT_EQ(g_Machine.m_ShakeCount, count - 1);
        // At a count of 12 the bound is 0.05 x 144 = 7.2, at 6 it is 1.8 and at 1 only 0.05. The
        // 0.3 allows for the movement within one step.
        EXPECT_NEAR(highest, 0.05f * static_cast<float>(count * count), 0.3f);
        count = g_Machine.m_ShakeCount;
        highest = 0.0f;
        EXPECT_GT(g_Machine.m_ShakeClock, 0.0f);
    }
    // The clock still runs in the step that takes the count to 0; the next step resets it.
    Step(0.005f);
    EXPECT_EQ(g_Machine.m_ShakeClock, 0.0f);
    EXPECT_GT(g_Machine.m_SuperShotBurstDistance, 20.0f) << "20 units per second of shake";
}

TEST_F(SuperShot, TheSweepClearsTheFirstLayersAtShakeNineAndTheBonusDelayComesAtOne) {
    struct Case {
        const char* what;
        int columns;  // blocks in each of layers 0 and 1 (a row of columns x rows)
        int rows;
        int lastSweptLayer;
    };
    const Case cases[] = {
        {"few blocks: layers 0 to 7", 1, 1, 7},
        {"a full play layer: only layers 0 and 1", 10, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GameBlockField.Clear();
        // Layer 0 gets the case's grid, layers 1 to 9 one block each. With the indestructible
        // block below, that makes 11 blocks in the first case and 110 in the second.
        for (int layer = 0; layer < 10; ++layer) {
            const int columns = layer < 1 ? c.columns : 1;
            const int rows = layer < 1 ? c.rows : 1;
            for (int col = 0; col < columns; ++col)
                for (int row = 0; row < rows; ++row)
                    Place(0, static_cast<float>(col), static_cast<float>(row),
                          static_cast<float>(layer));
        }
        // An indestructible block goes with its layer too.
        Place(STYLE_INDESTRUCTIBLE, 5, 5, 1, 50);
        // Far above the quick delay, so a countdown of 3 or 4 afterwards can only come from the
        // shot setting it.
        g_GameProgress.m_BonusCountdown = 1000;
        g_Machine.m_SuperCharge = 3;
        g_Machine.m_ShakeDirection = 1.0f;
        Step(0.0f);
        Step(0.0f, {KEY_SPACE});
        ASSERT_EQ(g_Machine.m_ShakeCount, 12);

        int countAtSweep = 0, countAtDelay = 0;
        RunShake(countAtSweep, countAtDelay);
        EXPECT_EQ(countAtSweep, 9);
        EXPECT_EQ(countAtDelay, 1);
        EXPECT_GE(g_GameProgress.m_BonusCountdown, 3) << "the quick delay";
        EXPECT_LE(g_GameProgress.m_BonusCountdown, 4);
        // Checks both directions at once: the layers up to lastSweptLayer must be empty and each
        // one above must still hold its block.
        for (int layer = 0; layer < 10; ++layer)
            EXPECT_EQ(BlocksInLayer(layer) == 0, layer <= c.lastSweptLayer) << "layer " << layer;
    }
}

// With a direction of 0 the shake has nothing to carry it to a bound, so the count falls only if
// the update picks a direction itself. The other shake tests set 1 by hand.
TEST_F(SuperShot, AShakeStartedWithTheConstructorsDirectionStillRunsDown) {
    g_Machine.m_ShakeDirection = 0.0f;  // as built, before any new game
    g_Machine.m_SuperCharge = 3;
    Step(0.0f, {KEY_SPACE});
    for (int i = 0; i < 1000 && g_Machine.m_ShakeCount != 0; ++i)
        Step(0.02f);
    EXPECT_EQ(g_Machine.m_ShakeCount, 0);
}

TEST_F(SuperShot, TheDrawingPassFadesTheRingsAndPlacesUpToSevenRingsOfBursts) {
    g_Machine.RenderSuperShot(0.1f);
    EXPECT_EQ(g_Machine.m_SuperShotBurstsPlaced, 0) << "nothing without a shake";

    g_Machine.m_SuperCharge = 3;
    g_Machine.m_ShakeDirection = 1.0f;
    Step(0.0f, {KEY_SPACE});
    g_Machine.RenderSuperShot(0.5f);
    // The rings lose 0.85 of alpha per second. Half a second leaves 0.575, and the full second
    // after it would take 0.85 more, hence the stop at 0.
    EXPECT_NEAR(g_Machine.m_SuperShotRingAlpha, 1.0f - 0.425f, 1e-6f);
    g_Machine.RenderSuperShot(1.0f);
    EXPECT_EQ(g_Machine.m_SuperShotRingAlpha, 0.0f) << "not below 0";

    // Each new ring: a burst at the origin and one along each of the four rays, 8 x the
    // distance out, while it stays inside the walls.
    const struct {
        float distance;
        int placed;
        float originX;
        std::size_t bursts;
    } steps[] = {{0.9f, 0, 0.0f, 0},  {1.0f, 1, 0.0f, 5}, {3.5f, 3, 0.0f, 5},
                 {6.2f, 6, 40.0f, 3}, {9.0f, 9, 0.0f, 3}, {12.0f, 9, 0.0f, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.distance);
        g_Explosions.Clear();
        g_Machine.m_SuperShotOrigin[0] = s.originX;
        g_Machine.m_SuperShotBurstDistance = s.distance;
        g_Machine.RenderSuperShot(0.01f);
        EXPECT_EQ(g_Machine.m_SuperShotBurstsPlaced, s.placed);
        // The drawing pass uses up the due ring itself, so nothing is left over for the next
        // frame.
        EXPECT_EQ(g_Machine.m_SuperShotBurstDue, 0);
        const auto bursts = EffectsOf(g_Explosions);
        EXPECT_EQ(bursts.size(), s.bursts);
        for (const Effect& e : bursts)
            EXPECT_EQ(e.type, 14);
    }
}

}  // namespace
