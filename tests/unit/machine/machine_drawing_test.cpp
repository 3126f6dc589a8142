// The machine's drawing: which subsets each weapon and state draws with which materials and
// textures, where the parts stand against the machine's position, tilt, dip and width, the
// ion cannon's aiming line, the shield bars and the materials behind them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "field/block_field.h"
#include "field/device_material.h"
#include "field/field.h"
#include "unit/machine/machine_drawing_fixture.h"

namespace {

using namespace machinetest;
using scenetest::Drawn;

// The 15 draws that come before the mount and the blades: three body subsets, then the twelve pad
// subsets. The order matters, because ExpectParts compares by index and other tests pick draws by
// position: 0 is the bar, 3 to 14 are the pad, and with no mount 15 and 16 are the blades.
const std::vector<Part>& BodyAndPad(bool magnet) {
    // The two body lists differ in their last entry: subset 1 takes own material 1 with the magnet
    // and own material 0 without it.
    static const std::vector<Part> withMagnet = {
        Own(0, 2, 2),
        Own(0, 0, 0),
        Own(0, 1, 1),
    };
    static const std::vector<Part> withoutMagnet = {
        Own(0, 2, 2),
        Own(0, 0, 0),
        Own(0, 1, 0),
    };
    // One list per flag value, built on the first call for that flag. An empty slot means not
    // built yet, and a built one is not changed again, so the returned reference stays valid for
    // the rest of the run.
    static std::vector<Part> parts[2];
    auto& out = parts[magnet ? 1 : 0];
    if (out.empty()) {
        out = magnet ? withMagnet : withoutMagnet;
        const std::vector<Part> pad = {
            Colour(1, 3, kGrey, true), Colour(1, 11, kPaleCyan),  Colour(1, 4, kWhite),
            Colour(1, 0, kGrey, true), Colour(1, 6, kGrey, true), Colour(1, 1, kWhite),
            Colour(1, 5, kGrey),       Colour(1, 2, kBlue),       Colour(1, 9, kGrey, true),
            Colour(1, 7, kGrey),       Colour(1, 10, kGrey),      Colour(1, 8, kRedOrange),
        };
        out.insert(out.end(), pad.begin(), pad.end());
    }
    return out;
}

// Both entries are the same because the two blades share model, subset and colour; only their
// world matrices tell left from right.
const std::vector<Part> kBlades = {Colour(6, 0, kCyan), Colour(6, 0, kCyan)};

// The lists are appended in argument order, which has to be the drawing order: body and pad, then
// the mount, then the blades.
std::vector<Part> Join(const std::vector<Part>& a, const std::vector<Part>& b,
                       const std::vector<Part>& c) {
    std::vector<Part> out = a;
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

// The whole recording is compared for each weapon, so a missing, extra or reordered draw fails
// just like a wrong material. The weapon is set directly in the fields, without going through a
// weapon change.
TEST_F(MachineDrawing, EachWeaponDrawsItsMountWithItsColoursAndOwnMaterials) {
    const auto missile = [](int) {
        return std::vector<Part>{Colour(MODEL_SINGLE_MISSILE, 0, kRedOrange),
                                 Colour(MODEL_SINGLE_MISSILE, 1, kRedOrange),
                                 Colour(MODEL_SINGLE_MISSILE, 2, kWhite)};
    };
    // The launcher's own four subsets come first, followed by three draws for each of three
    // missiles: 4 + 9 = 13 draws, or 15 + 13 + 2 = 30 for the whole case.
    std::vector<Part> launcher = {Own(2, 0, 0), Own(2, 1, 1), Own(2, 2, 2), Own(2, 3, 3)};
    for (int i = 0; i < 3; ++i) {
        const auto m = missile(i);
        launcher.insert(launcher.end(), m.begin(), m.end());
    }
    struct Case {
        const char* what;
        int32_t weapon;
        uint8_t magnet;
        std::vector<Part> mount;
    };
    const Case cases[] = {
        {"none", WEAPON_NONE, 0, {}},
        {"magnet: no mount, the indicator lit", WEAPON_MAGNET, 1, {}},
        {"launcher with three shots", WEAPON_LAUNCHER, 0, launcher},
        {"gun",
         WEAPON_GUN,
         0,
         {Colour(3, 0, kGrey, true), Colour(3, 1, kGrey, true), Colour(3, 5, kGrey, true),
          Colour(3, 9, kGrey, true), Own(3, 2, 2), Own(3, 6, 6), Own(3, 7, 7), Own(3, 8, 8),
          Colour(3, 10, kGrey, true), Own(3, 4, 4), Own(3, 11, 11), Colour(3, 3, kBlue)}},
        {"machine gun",
         WEAPON_MACHINE_GUN,
         0,
         {Own(4, 0, 0), Colour(4, 1, kGrey, true), Own(4, 2, 2), Own(4, 3, 3), Own(4, 4, 4),
          Colour(4, 5, kGrey), Colour(4, 6, kGrey, true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_Machine.m_Weapon = c.weapon;
        g_Machine.m_Magnet = c.magnet;
        // Ammo decides how many missiles stand in the rack, so it must be 3 to match the launcher
        // list built above.
        g_Machine.m_Ammo = c.weapon == WEAPON_LAUNCHER ? 3 : 0;
        ExpectParts(RenderMachine(), Join(BodyAndPad(c.magnet != 0), c.mount, kBlades));
    }
}

// The aiming line is kept out of the part lists and checked by its ends, because its length
// follows the blocks and its material is m_AimMaterial, which a Part cannot describe.
TEST_F(MachineDrawing, TheIonCannonDrawsItsDishAndAnAimingLineUpToTheLowestBlockAbove) {
    g_Machine.m_Weapon = WEAPON_ION_CANNON;
    const std::vector<Part> cannon = {Colour(5, 0, kGrey, true), Colour(5, 1, kRedOrange),
                                      Colour(5, 2, kBlue), Colour(5, 3, kGrey),
                                      Colour(5, 4, kGreen)};
    const float x = g_Machine.m_Position[0];
    const float base = 5.0f - g_Field.m_HalfHeight;

    // No block above: the line has no length.
    std::vector<Drawn> draws = RenderMachine();
    // 15 + 5 + 1 + 2 = 23 draws. A wrong count has to stop the test here, since the code below
    // slices the list and finds the line by counting back from the end, at index 20.
    ASSERT_EQ(draws.size(), BodyAndPad(false).size() + cannon.size() + 1 + kBlades.size());
    // Skips the 15 body and pad draws in front and the last three, the line and two blades, which
    // leaves the cannon's five subsets.
    const std::vector<Drawn> mount(draws.begin() + static_cast<long>(BodyAndPad(false).size()),
                                   draws.end() - 3);
    ExpectParts(mount, cannon);
    // With nothing overhead the target is 1000, yet the line is still drawn and has no length, so
    // its length does not simply follow from the target height.
    EXPECT_EQ(g_Machine.m_IonTargetY, 1000.0f);
    const Drawn* line = &draws[draws.size() - 3];
    EXPECT_EQ(line->id, MODEL_TARGET_LINE);
    // Heights 0 and 41 are the two ends of the line in model space; they land on the same point
    // when the line is scaled to nothing.
    ExpectNear(Place(*line, {0, 41, 0}), Place(*line, {0, 0, 0}), "a line of no length");
    ExpectNear(Place(*line, {0, 0, 0}), {x, base, 2.9f}, "the line's foot");

    // A block of layer 0 over the machine: the line reaches its lower edge, drawn additively in
    // the aim material.
    CBlock* block = g_GameBlockField.AddBlock(x, 20.0f, 0.0f);
    // The block's centre is at y 20 and its half height is 3, so its lower edge, the expected
    // target, is at 20 - 3 = 17.
    block->m_HalfSize = {6.0f, 3.0f, 3.0f};
    // This block hangs lower than the first one, so the target would end up below 17 if the layer
    // in the third cell component were not taken into account.
    g_GameBlockField.AddBlock(x, 5.0f, -6.0f)->m_Cell = {0.0f, 0.0f, 1.0f};  // a higher layer
    draws = RenderMachine();
    // Taken again because the assignment above replaced the vector's contents, which leaves the
    // earlier pointer stale.
    line = &draws[draws.size() - 3];
    EXPECT_FLOAT_EQ(g_Machine.m_IonTargetY, 17.0f);
    ExpectNear(Place(*line, {0, 41, 0}), {x, 17.0f, 2.9f}, "the line's top");
    EXPECT_EQ(line->material, g_Machine.m_AimMaterial);
    EXPECT_EQ(line->state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(line->state.Get(gfx::RenderState::SrcBlend),
              static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    EXPECT_EQ(line->state.Get(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::One));
    // The blades after it are opaque again.
    EXPECT_EQ(draws.back().state.Get(gfx::RenderState::AlphaBlendEnable), 0u);

    // Without a device the target still follows the blocks (the ion beam flies to it).
    g_GameBlockField.Clear();
    // The target still holds 17 from the last drawing, so finding 1000 afterwards shows that
    // Render works it out again even when it has nothing to draw on.
    app.m_pDevice = nullptr;
    g_Machine.Render(0.02f);
    app.m_pDevice = &device;
    EXPECT_EQ(g_Machine.m_IonTargetY, 1000.0f);
}

TEST_F(MachineDrawing, TheLauncherShowsOneMissileForEachShotLeft) {
    g_Machine.m_Weapon = WEAPON_LAUNCHER;
    const math::Vec3 p = g_Machine.m_Position;
    for (int32_t ammo = 0; ammo <= 3; ++ammo) {
        SCOPED_TRACE(ammo);
        g_Machine.m_Ammo = ammo;
        std::vector<math::Vec3> missiles;
        // A missile draws three subsets with this id, so counting subset 0 alone gives one entry
        // per missile. Its model origin, placed by the world matrix, is the missile's position.
        for (const Drawn& d : RenderMachine())
            if (d.id == MODEL_SINGLE_MISSILE && d.subset == 0) missiles.push_back(Place(d, {}));
        ASSERT_EQ(missiles.size(), static_cast<std::size_t>(ammo));
        // The missiles line up along z, 3 apart and starting 9.75 before the machine: offsets
        // -9.75, -12.75 and -15.75. As the ammo falls the rearmost offsets in this order empty
        // first, and the first missile keeps its place.
        for (int32_t i = 0; i < ammo; ++i) {
            ExpectNear(missiles[static_cast<std::size_t>(i)],
                       {p[0], p[1] - 3.5f, p[2] - 9.75f - 3.0f * static_cast<float>(i)},
                       "missile in the rack");
        }
    }
}

// Each animation value is different, so a part that follows the wrong one, such as the tilt in
// place of the swing, lands visibly elsewhere.
TEST_F(MachineDrawing, PartsFollowThePositionTiltDipWingSwingsAndTheWidthScale) {
    CMachine& m = g_Machine;
    m.m_Tilt = 0.12f;
    m.m_Dip = -0.8f;
    m.m_SwingLeft = -0.05f;
    m.m_SwingRight = 0.02f;
    m.m_WidthScale = 1.4f;
    const float x = m.m_Position[0], y = m.m_Position[1], z = m.m_Position[2];
    // The two wing swings add up to a single roll angle, here -0.05 + 0.02 = -0.03, which the bar
    // and the wings share.
    const float swing = m.m_SwingLeft + m.m_SwingRight;
    const std::vector<Drawn> draws = RenderMachine();
    // No mount is expected, so there are 15 + 2 = 17 draws. The checks below use fixed indices and
    // would look at other parts if the count differed.
    ASSERT_EQ(draws.size(), BodyAndPad(false).size() + kBlades.size());

    // The bar: stretched, rolled with the wings, dipped, half a unit towards the camera.
    ExpectNear(Place(draws[0], {15, 0, 0}),
               {x + 21.0f * std::cos(swing), y + m.m_Dip + 21.0f * std::sin(swing), z - 0.5f},
               "the bar's right end");
    // The fixed pad group hangs 11 below, unturned.
    ExpectNear(Place(draws[3], {10, 0, 0}), {x + 10.0f, y - 11.0f, z - 1.5f}, "fixed pad");
    // The middle group tilts into the movement.
    ExpectNear(Place(draws[6], {10, 0, 0}),
               {x + 10.0f * std::cos(m.m_Tilt), y - 11.0f + 10.0f * std::sin(m.m_Tilt), z - 1.5f},
               "tilting pad");
    // The wings swing and dip with the bar, a little further back.
    ExpectNear(
        Place(draws[11], {10, 0, 0}),
        {x + 10.0f * std::cos(swing), y - 11.0f + m.m_Dip + 10.0f * std::sin(swing), z - 0.75f},
        "wings");
    // The blades hang left and right of the machine, below the pad.
    const math::Vec3 left = Place(draws[15], {}), right = Place(draws[16], {});
    // The blades get loose bounds only: to the proper side by more than 5 and more than 15 below
    // the machine. Just the depth of the left one is pinned exactly.
    EXPECT_LT(left.x, x - 5.0f);
    EXPECT_GT(right.x, x + 5.0f);
    EXPECT_LT(std::max(left.y, right.y), y - 15.0f);
    EXPECT_NEAR(left.z, z - 1.5f, 1e-3f);

    // With the scene turned every part turns with it as a whole.
    g_SceneYaw = 0.3f;
    g_ScenePitch = 0.2f;
    g_SceneRoll = 0.1f;
    // Drawn with the same machine state as the first recording, so the scene angles are the only
    // input that changed.
    const std::vector<Drawn> turned = RenderMachine();
    ASSERT_EQ(turned.size(), draws.size());
    // The first recording was made with all scene angles at zero, so its matrices hold the
    // machine's own placement. Vectors multiply from the left, so the scene rotation on the right
    // is applied last, after the part has been placed.
    for (std::size_t i = 0; i < draws.size(); ++i)
        scenetest::ExpectMatrixNear(turned[i].world, draws[i].world * SceneRotation(), "turned");
}

// Ties the picture to the width the machine reports: the bar model's points at x -15 and 15 must
// land m_HalfWidth to either side of the position.
TEST_F(MachineDrawing, TheDrawnBarSpansTheMachinesWidthAtEveryWidthLevel) {
    CMachine& m = g_Machine;
    for (const int level : {-3, -1, 0, 2, 3}) {
        SCOPED_TRACE(level);
        // Goes back to the starting width each round, since ChangeWidth moves the level relative
        // to where it stands.
        m.ResetForLevelStart();
        // One call per step, growing for a positive level and shrinking for a negative one; level
        // 0 makes no call and checks the plain width.
        for (int i = 0; i < std::abs(level); ++i)
            m.ChangeWidth(level > 0);
        // A width change is worked off over several updates, and m_WidthPending is zero once it is
        // done. The cap of 100 steps, 2 seconds of play, keeps the loop from running on if that
        // never happens.
        for (int i = 0; i < 100 && m.m_WidthPending != 0.0f; ++i)
            m.Update(0.02f);
        ASSERT_EQ(m.m_WidthLevel, level);
        const std::vector<Drawn> draws = RenderMachine();
        // Read after the updates, so the check uses the position the bar was drawn at.
        const float x = m.m_Position[0];
        EXPECT_NEAR(Place(draws[0], {15, 0, 0}).x, x + m.m_HalfWidth, 1e-3f);
        EXPECT_NEAR(Place(draws[0], {-15, 0, 0}).x, x - m.m_HalfWidth, 1e-3f);
        // The pad keeps its size.
        EXPECT_NEAR(Place(draws[3], {10, 0, 0}).x, x + 10.0f, 1e-3f);
    }
}

// The shield bars are drawn first, with blending on and depth writes off, so the body has to set
// its own states. Without that it would come out see-through and leave no depth behind.
TEST_F(MachineDrawing, TheBodyIsOpaqueAndLitWhateverTheShieldLeftBehind) {
    g_Machine.m_ShieldTime = 5.0f;
    const std::vector<Drawn> draws = RenderMachine();
    // Six shield bars now stand in front, which moves the body to index 6 and makes 6 + 15 + 2 =
    // 23 draws.
    ASSERT_EQ(draws.size(), 6 + BodyAndPad(false).size() + kBlades.size());
    EXPECT_EQ(draws[0].id, MODEL_LINE);
    for (std::size_t i = 6; i < 6 + BodyAndPad(false).size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].state.Get(gfx::RenderState::AlphaBlendEnable), 0u);
        EXPECT_EQ(draws[i].state.Get(gfx::RenderState::ZWriteEnable), 1u);
        EXPECT_EQ(draws[i].state.Get(gfx::RenderState::SpecularEnable), 1u);
    }
    EXPECT_EQ(draws.back().state.Get(gfx::RenderState::SpecularEnable), 0u) << "blades";
}

TEST_F(MachineDrawing, TheChargeRingsPulseWithTheChargeGlow) {
    g_Machine.m_ChargePulse = 0.25f;
    const std::vector<Drawn> draws = RenderMachine();
    // Index 5 is the third pad entry after the three body draws; the assertion below catches a
    // change in that order.
    const Drawn& ring = draws[5];  // pad subset 4
    ASSERT_EQ(ring.subset, 4);
    // Red stays at full while green and the ambient blue take the pulse, so at 0.25 the ring is
    // tinted strongly towards red.
    EXPECT_EQ(ring.material.Diffuse.r, 1.0f);
    EXPECT_EQ(ring.material.Diffuse.g, 0.25f);
    EXPECT_EQ(ring.material.Ambient.b, 0.25f);
}

TEST_F(MachineDrawing, ShieldBarsReachFromBesideTheMachineToEachWall) {
    CMachine& m = g_Machine;
    device.ClearRecording();
    // RenderShield is called by itself, so the recording holds nothing but bars, and none while
    // the shield time is still zero.
    m.RenderShield();
    EXPECT_TRUE(MachineDraws().empty()) << "no shield, no bars";

    m.m_ShieldTime = 3.0f;
    m.m_ShieldMaterial.Diffuse.a = 0.6f;
    device.ClearRecording();
    m.RenderShield();
    const std::vector<Drawn> bars = MachineDraws();
    ASSERT_EQ(bars.size(), 6u);
    const float W = g_Field.m_HalfWidth, x = m.m_Position[0], y = m.m_Position[1];
    const float depths[] = {0.0f, -2.0f, -4.0f};
    // Bars 0 to 2 lie right of the machine and 3 to 5 left of it. Each side repeats the same three
    // depths, hence i % 3.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const Drawn& d = bars[i];
        EXPECT_EQ(d.id, MODEL_LINE);
        EXPECT_EQ(d.material, m.m_ShieldMaterial);
        EXPECT_EQ(d.texture, "");
        EXPECT_EQ(d.state.Get(gfx::RenderState::ZWriteEnable), 0u);
        EXPECT_EQ(d.state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(d.state.Get(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::One));
        // The line model is measured at x -31.5 and 31.5, so a and b are the bar's left and right
        // ends after scaling and placing.
        const math::Vec3 a = Place(d, {-31.5f, 0, 0}), b = Place(d, {31.5f, 0, 0});
        EXPECT_NEAR(a.y, y - 7.5f, 1e-3f);
        EXPECT_NEAR(a.z, depths[i % 3], 1e-3f);
        const bool rightSide = i < 3;
        // The gap starts 12 from the machine's centre and ends at the wall: with the machine at x
        // 10, the right one begins at 22 and the left one ends at -2.
        const float from = rightSide ? x + 12.0f : -W, to = rightSide ? W : x - 12.0f;
        EXPECT_GE(a.x, from - 1e-3f);
        EXPECT_LE(b.x, to + 1e-3f);
        // The two limits above would also accept a very short bar, so its length must be more than
        // nine tenths of the gap.
        EXPECT_GT(b.x - a.x, 0.9f * (to - from)) << "covers most of the gap";
    }
}

// The shield's states as the update drives them: a shield caught at alpha 0 fades in over 0.75
// seconds, holds, and fades out over its last second, its bars pulsing from green to blue.
TEST_F(MachineDrawing, TheShieldFadesInHoldsAndFadesOutWhilePulsing) {
    CMachine& m = g_Machine;
    // Starting from alpha 0 makes the fade-in visible; both alphas are cleared because the loop
    // below expects them to stay equal.
    m.m_ShieldMaterial.Diffuse.a = m.m_ShieldMaterial.Ambient.a = 0.0f;
    m.m_ShieldTime = 3.0f;
    struct Check {
        float at;
        float alpha;
    };
    // Alpha climbs by 1 per second up to 0.75. Near the end it matches the time left of the 3
    // seconds: 0.5 at 2.5 and 0.1 at 2.9. The last row lies past the end.
    const Check checks[] = {{0.5f, 0.5f}, {0.76f, 0.75f}, {1.5f, 0.75f},
                            {2.5f, 0.5f}, {2.9f, 0.1f},   {3.2f, 0.0f}};
    float t = 0.0f;
    for (const Check& c : checks) {
        // The small margin absorbs the rounding of the summed steps; without it a sum just short
        // of the mark would run one update too many.
        while (t + 1e-4f < c.at) {
            m.Update(0.02f);
            t += 0.02f;
            const gfx::Material& s = m.m_ShieldMaterial;
            // Green swings by 0.375 around 0.5 and blue is its complement, so the two sum to 1
            // throughout the pulse.
            ASSERT_GE(s.Diffuse.g, 0.125f);
            ASSERT_LE(s.Diffuse.g, 0.875f);
            ASSERT_FLOAT_EQ(s.Diffuse.b, 1.0f - s.Diffuse.g);
            ASSERT_EQ(s.Ambient.g, s.Diffuse.g);
            ASSERT_EQ(s.Ambient.a, s.Diffuse.a);
        }
        SCOPED_TRACE(c.at);
        // The tolerance is one step of 0.02, at a fade of 1 per second, plus a little for
        // rounding.
        EXPECT_NEAR(m.m_ShieldMaterial.Diffuse.a, c.alpha, 0.021f);
    }
    // Must be exactly zero, not slightly negative after the last step, as the bars are expected to
    // be gone from then on.
    EXPECT_EQ(m.m_ShieldTime, 0.0f);
    device.ClearRecording();
    m.RenderShield();
    EXPECT_TRUE(MachineDraws().empty());
}

TEST_F(MachineDrawing, IdleAndBodyAnimationsSwingWithinTheirLimitsAndReturnToRest) {
    CMachine& m = g_Machine;
    // A direction of -1 starts each of these one-shot movements, and 0 means at rest. The right
    // wing starts with -1 too, although it swings to the positive side.
    m.m_SwingLeftDirection = -1;
    m.m_SwingRightDirection = -1;
    m.m_DipDirection = -1;
    float lowestDip = 0.0f, widestLeft = 0.0f, widestRight = 0.0f;
    // The aim extremes start beyond the opposite ends of the range 0 to 0.25, so the first update
    // replaces them with real values.
    float aimLow = 1.0f, aimHigh = 0.0f, mountHigh = 0.0f;
    // 500 steps of 0.02 are 10 seconds, long enough for the one-shot movements to finish and for
    // the repeating ones to reach their limits.
    for (int i = 0; i < 500; ++i) {
        m.Update(0.02f);
        lowestDip = std::min(lowestDip, m.m_Dip);
        widestLeft = std::min(widestLeft, m.m_SwingLeft);
        widestRight = std::max(widestRight, m.m_SwingRight);
        aimLow = std::min(aimLow, m.m_AimMaterial.Diffuse.g);
        aimHigh = std::max(aimHigh, m.m_AimMaterial.Diffuse.g);
        mountHigh = std::max(mountHigh, m.m_MountSwing);
        // The line grows fainter as its ambient green rises: alpha is 0.9 at green 0 and 0.4 at
        // green 0.25.
        ASSERT_NEAR(m.m_AimMaterial.Diffuse.a, 0.9f - 2.0f * m.m_AimMaterial.Ambient.g, 1e-5f);
        ASSERT_LE(std::fabs(m.m_SwayAngle), m.m_SwayLimit);
        ASSERT_LE(std::fabs(m.m_Bob), 0.2f);
        ASSERT_LE(std::fabs(m.m_MountSwing), 3.0f * CMachine::kPi / 25.0f);
    }
    // Together with the next check this puts the lowest dip between -2.11 and -1.5. The dip may
    // overshoot its turning point by a step, whereas the wing swings below stop exactly at their
    // limit.
    EXPECT_NEAR(lowestDip, -1.5f, 0.61f);  // turns once below -1.5, at most one step later
    EXPECT_LT(lowestDip, -1.5f);
    EXPECT_FLOAT_EQ(widestLeft, -m.m_SwingLimit);
    EXPECT_FLOAT_EQ(widestRight, m.m_SwingLimit);
    // Exact zeros, because a movement that ends must snap back to rest and not leave a small
    // remainder from the last step.
    EXPECT_EQ(m.m_Dip, 0.0f);
    EXPECT_EQ(m.m_DipDirection, 0);
    EXPECT_EQ(m.m_SwingLeft, 0.0f);
    EXPECT_EQ(m.m_SwingRightDirection, 0);
    EXPECT_FLOAT_EQ(aimLow, 0.0f);
    EXPECT_FLOAT_EQ(aimHigh, 0.25f);
    EXPECT_FLOAT_EQ(mountHigh, 3.0f * CMachine::kPi / 25.0f);
}

TEST_F(MachineDrawing, MaterialsComeFromTheirColoursAndARebuildRestartsTheShieldAndAim) {
    CMachine& m = g_Machine;
    // A sample of the table by index. The rows with alpha 0x88 and 0x00 show that alpha is carried
    // over as well and not forced to opaque.
    const struct {
        std::size_t k;
        uint32_t argb;
    } table[] = {{0, 0xFFFFEE00},  {3, 0xFF0044FF},  {9, 0x88FF2200},  {11, 0xFFDDDDDD},
                 {18, 0xFFFFFFFF}, {28, 0xFF111111}, {30, 0x0000FFFF}, {33, 0xFFBBFFFF}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.k);
        const gfx::Material& mat = m.m_Materials[row.k];
        EXPECT_EQ(mat.Diffuse, gfx::ColorValueFromArgb(row.argb));
        EXPECT_EQ(mat.Ambient, mat.Diffuse);
        EXPECT_EQ(mat.Specular, (gfx::ColorValue{1, 1, 1, 0}));
        EXPECT_EQ(mat.Power, 100.0f);
    }
    gfx::Material grey;
    // The function fills the material passed in and also returns it, so grey can be checked again
    // afterwards. The last argument becomes the three specular channels, with specular alpha 0.
    EXPECT_EQ(CMachine::ColorToMaterialSpecular(grey, 0xFF336699, 0.25f).Specular,
              (gfx::ColorValue{0.25f, 0.25f, 0.25f, 0}));
    EXPECT_EQ(grey.Diffuse, gfx::ColorValueFromArgb(0xFF336699));

    // Spoils three materials first, so the checks after InitMaterials prove a real reset and not
    // values left over from loading.
    m.m_ShieldMaterial.Diffuse = {0, 0.5f, 0.5f, 0.75f};
    m.m_AimMaterial.Diffuse.a = 0.1f;
    m.m_Materials[32].Diffuse.g = 0.0f;
    m.InitMaterials();
    EXPECT_EQ(m.m_ShieldMaterial, field::MaterialFromArgb(0x44000000, 1.0f));
    EXPECT_EQ(m.m_AimMaterial, field::MaterialFromArgb(0x88FF0000, 1.0f));
    EXPECT_EQ(m.m_Materials[32].Diffuse.g, 1.0f);
}

TEST_F(MachineDrawing, AMissingModelIsReportedOnceAndTheRestStillDraw) {
    std::filesystem::remove(scratch.Root() / os::NormalizePath(kSceneModelFiles[MODEL_PAD]));
    // SetUp has already loaded the full set, so the list is emptied to count just the messages of
    // the second load.
    messages.clear();
    EXPECT_FALSE(g_Machine.LoadModels());
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the message's
    // beginning and leaves the rest of its text free.
    EXPECT_EQ(messages[0].rfind("Could't load the machine models", 0), 0u) << messages[0];
    // The failed model still takes up its place in the list. If it were dropped, the ids after it
    // would shift and parts would be drawn with the wrong models.
    EXPECT_EQ(g_Machine.m_Models.Count(), kSceneModelCount) << "ids keep their meaning";
    EXPECT_EQ(g_Machine.m_Materials[11].Diffuse, gfx::ColorValueFromArgb(0xFFDDDDDD));
    std::vector<int> ids;
    for (const Drawn& d : RenderMachine())
        ids.push_back(d.id);
    // The twelve pad draws are gone, including those of the pad loaded in SetUp, while the three
    // body subsets and both blades remain.
    EXPECT_EQ(ids, (std::vector<int>{0, 0, 0, 6, 6}));
}

}  // namespace
