// The machine breaking apart: the pieces fly off fading, turn back invisible, return three
// times faster and join again at width level 0; only the pieces are drawn meanwhile.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "unit/machine/machine_drawing_fixture.h"

namespace {

using namespace machinetest;
using scenetest::Drawn;

// The tests drive UpdateBreakApart and RenderBreakApart directly, so the fade and the offsets can
// be checked step by step without the rest of the machine's update.
class BreakApart : public MachineDrawing {
protected:
    // What a falling block on the machine does to it.
    static void Start() {
        // Only the flag, the shield and the weapon are set. The fade value, offsets and directions
        // are taken as they stand, so the machine must be whole before this is called.
        CMachine& m = g_Machine;
        m.m_BreakingApart = 1;
        m.m_ShieldTime = 0.0f;
        m.m_ShieldMaterial.Diffuse.a = m.m_ShieldMaterial.Ambient.a = 0.125f;
        m.m_Weapon = WEAPON_NONE;
    }

    // Offsets are measured from each piece's home, so this is how far a piece has flown. For a
    // direction it is the length, which should be 1.
    static float Distance(const math::Vec3& o) {
        return std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    }

    std::vector<Drawn> RenderPieces() {
        // Clearing the recording first leaves only the draws of this one call to be returned.
        device.ClearRecording();
        g_Machine.RenderBreakApart(0.02f);
        return MachineDraws();
    }
};

TEST_F(BreakApart, PiecesFlyOffTurnBackFasterAndJoinAtWidthLevelZeroInAboutOneAndAHalfSeconds) {
    CMachine& m = g_Machine;
    m.ChangeWidth(true);
    m.ChangeWidth(true);
    // The width change runs over several updates, so 0.4 s pass before the level is checked.
    // Starting wide is what makes the later return to level 0 visible.
    for (int i = 0; i < 20; ++i)
        m.Update(0.02f);
    ASSERT_EQ(m.m_WidthLevel, 2);
    m.m_Weapon = WEAPON_GUN;
    Start();

    const float dt = 0.02f;
    float t = 0.0f, lastValue = m.m_BreakApartValue, turnedAt = -1.0f, farthest = 0.0f;
    float lastDistance = 0.0f;
    while (m.m_BreakingApart != 0 && t < 3.0f) {
        m.UpdateBreakApart(dt);
        t += dt;
        const float d = Distance(m.m_PieceOffsets[0]);
        if (turnedAt < 0.0f) {
            ASSERT_LE(m.m_BreakApartValue, lastValue) << "fading while flying off";
            ASSERT_GT(d, lastDistance) << "piece 0 flies away";
            // A factor of 3 marks the turn, since the value then comes back three times as fast.
            // The width is reset in that same step, while the value is below zero and the pieces
            // cannot be seen.
            if (m.m_BreakApartFactor == 3.0f) {
                turnedAt = t;
                farthest = d;
                EXPECT_EQ(m.m_BreakApartValue, -130.0f);
                EXPECT_EQ(m.m_WidthLevel, 0);
                EXPECT_EQ(m.m_WidthScale, 1.0f);
                EXPECT_EQ(m.m_HalfWidth, m.m_BaseHalfWidth);
            }
        } else if (m.m_BreakingApart != 0) {
            ASSERT_GT(m.m_BreakApartValue, lastValue) << "coming back";
        }
        // The step that joins the pieces also puts the directions back to their start values, so
        // the unit length is checked only while the machine is still apart.
        if (m.m_BreakingApart != 0) {
            for (const math::Vec3& dir : m.m_PieceDirections)
                ASSERT_NEAR(Distance(dir), 1.0f, 1e-4f);
        }
        lastValue = m.m_BreakApartValue;
        lastDistance = d;
    }
    // The value falls from 255 to -130, 385 in all, at 350 per second, which takes 1.1 s. The way
    // back at 1050 per second takes about 0.37 s. Each end is noticed up to one step late, hence
    // dt here and 2 dt for the total.
    EXPECT_NEAR(turnedAt, 385.0f / 350.0f, dt);
    EXPECT_NEAR(t, 385.0f / 350.0f + 385.0f / 1050.0f, 2 * dt);
    EXPECT_GT(farthest, 20.0f);
    EXPECT_EQ(m.m_BreakingApart, 0);
    EXPECT_EQ(m.m_Weapon, WEAPON_NONE);
    EXPECT_EQ(m.m_BreakApartValue, 255.0f);
    EXPECT_EQ(m.m_BreakApartSign, 1.0f);
    EXPECT_EQ(m.m_BreakApartFactor, 1.0f);
    for (const math::Vec3& o : m.m_PieceOffsets)
        EXPECT_EQ(o, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(m.m_PieceDirections, CMachine::kPieceStartDirections);
    EXPECT_EQ(m.m_PieceAngles, (std::array<float, 3>{0, 0, 0}));

    // Whole again, it stays still and the update leaves it so.
    m.UpdateBreakApart(dt);
    EXPECT_EQ(m.m_BreakApartValue, 255.0f);
}

TEST_F(BreakApart, OnlyThePiecesAreDrawnFadingAndNothingWhileTheyAreInvisible) {
    CMachine& m = g_Machine;
    m.m_Weapon = WEAPON_ION_CANNON;
    Start();
    m.m_Weapon = WEAPON_ION_CANNON;  // even a mount left armed is not drawn
    // Ten steps take 70 off the value, leaving 185 and an alpha of about 0.73: clearly faded but
    // still drawn.
    for (int i = 0; i < 10; ++i)
        m.UpdateBreakApart(0.02f);
    EXPECT_TRUE(RenderMachine().empty()) << "no body, weapon or blades";

    const std::vector<Drawn> pieces = RenderPieces();
    // The list is in draw order and compared index by index, so changing the order in which the
    // pieces are drawn means changing it here and in the positions checked below.
    const std::vector<Part> expected = {
        Colour(0, 0, kBlue),       Colour(0, 1, kBlue),       Colour(0, 2, kGrey),
        Colour(1, 1, kRedOrange),  Colour(1, 3, kGrey, true), Colour(1, 4, kGrey),
        Colour(1, 0, kGrey, true), Colour(1, 6, kGrey, true), Colour(1, 1, kGrey),
        Colour(1, 5, kGrey),       Colour(1, 2, kBlue),       Colour(1, 9, kGrey, true),
        Colour(1, 7, kGrey),       Colour(1, 10, kGrey),      Colour(1, 8, kRedOrange),
    };
    ASSERT_EQ(pieces.size(), expected.size());
    const float alpha = m.m_BreakApartValue / 255.0f;
    ASSERT_LT(alpha, 0.9f);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const Drawn& d = pieces[i];
        EXPECT_EQ(d.id, expected[i].id);
        EXPECT_EQ(d.subset, expected[i].subset);
        gfx::Material colour;
        CMachine::ColorToMaterial(colour, expected[i].colour);
        // The fade goes into both the diffuse and the ambient alpha; the rest of the material
        // keeps the piece's own colour.
        colour.Diffuse.a = colour.Ambient.a = alpha;
        EXPECT_EQ(d.material, colour);
        EXPECT_EQ(d.texture, expected[i].padTexture ? kPadTexture : "");
        EXPECT_EQ(d.state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(d.state.Get(gfx::RenderState::DestBlend),
                  static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    }
    // The bar has flown off by its offset; the wings spin where they were.
    const math::Vec3& p = m.m_Position;
    const math::Vec3& o = m.m_PieceOffsets[0];
    ExpectNear(Place(pieces[0], {}), {p[0] + o[0], p[1] + m.m_Dip + o[1], p[2] + o[2]}, "bar");
    ExpectNear(Place(pieces[14], {}), {p[0], p[1] - 11.0f + m.m_Dip, p[2] - 0.75f}, "wings");
    // Blending must be off again afterwards, or whatever is drawn next would inherit it.
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u);

    // Below zero the pieces are invisible.
    while (m.m_BreakApartValue >= 0.0f)
        m.UpdateBreakApart(0.02f);
    // The loop stops at the first value below zero, long before the turn at -130, so the pieces
    // are still flying outwards but draw nothing.
    EXPECT_TRUE(RenderPieces().empty());
}

TEST_F(BreakApart, ALevelStartEndsItWithTheFadedMaterialsOpaqueAndThePiecesHome) {
    CMachine& m = g_Machine;
    Start();
    for (int i = 0; i < 20; ++i)
        m.UpdateBreakApart(0.02f);
    // Drawing the pieces is what writes the fade into the machine's shared materials. Without this
    // call there would be no faded alpha for the reset to restore.
    RenderPieces();
    ASSERT_LT(m.m_Materials[11].Diffuse.a, 1.0f);
    // The reset comes in the middle of the flight, with the value at 115, so it has to undo what
    // the join would otherwise have put back.
    m.ResetForLevelStart();
    EXPECT_EQ(m.m_BreakingApart, 0);
    for (const std::size_t k : {std::size_t{0}, std::size_t{3}, std::size_t{6}, std::size_t{11}}) {
        EXPECT_EQ(m.m_Materials[k].Diffuse.a, 1.0f) << k;
        EXPECT_EQ(m.m_Materials[k].Ambient.a, 1.0f) << k;
    }
    EXPECT_TRUE(RenderPieces().empty());
    EXPECT_FALSE(RenderMachine().empty());

    // The next break-apart starts from a whole machine.
    Start();
    // A step of zero seconds adds no movement, so any distance found here would be an offset left
    // over from the interrupted flight.
    m.UpdateBreakApart(0.0f);
    EXPECT_EQ(Distance(m.m_PieceOffsets[0]), 0.0f);
}

}  // namespace
