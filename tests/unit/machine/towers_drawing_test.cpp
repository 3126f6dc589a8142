// The towers' drawing: heads turned by their aims with the radar dishes, bodies and bases, each
// with its model, subset, texture, material and world matrix, and the states they draw under.

#include <cmath>

#include "editor/editor.h"
#include "field/device_material.h"
#include "field/field.h"
#include "game/game_progress.h"
#include "machine/towers.h"
#include "support/matrix_support.h"
#include "unit/scene/scene_fixture.h"

namespace scenetest {
namespace {

using math::Matrix;
using namespace testsupport::matrices;

using TowersDrawingTest = SceneFixture;

// Compares every draw of one Render call with a table, in order. The columns, rows, half width,
// scale and aims are chosen so that each feeds a visible part of the expected matrices.
TEST_F(TowersDrawingTest, HeadsRadarsBodiesAndBasesInOrder) {
    constexpr float kPi = math::kPi;
    g_Editor.m_Columns = 14;  // a = 1.76
    g_Editor.m_Rows = 12;     // yT = 28.12
    g_Field.m_HalfWidth = 70.0f;
    g_Field.m_ScaleY = 1.25f;
    g_GameProgress.m_Level = 3;  // odd: base_1.jpg
    // Both aims have unit length, 0.36 + 0.64 = 1 and 0.2304 + 0.36 + 0.4096 = 1. Only the left
    // one has a z part, so only that head is tilted.
    g_Towers.m_AimRight = {0.6f, -0.8f, 0.0f};
    g_Towers.m_AimLeft = {-0.48f, -0.6f, 0.64f};
    g_Towers.m_RadarAngle = 0.7f;
    g_Towers.Render();

    const float xr = 70.0f + 13.5f + 1.76f, y = 28.12f;
    const Matrix scene = Ypr(0.3f, 0.2f, 0.1f);
    // The tilt about x comes from the aim's z and is 0 when z is 0. The turn about z comes from y
    // through acos, which loses the sign of x, so the two sides use it with opposite signs. An aim
    // straight down gives a full turn or none, leaving the model as it is.
    const Matrix rightTurn = Rx(std::acos(0.0f) - kPi / 2) * Rz(std::acos(-0.8f) + kPi);
    const Matrix leftTurn = Rx(std::acos(0.64f) - kPi / 2) * Rz(kPi - std::acos(-0.6f));
    // The head turns about its own origin before it is moved to its tower; the other order would
    // swing it around the middle of the field.
    const Matrix rightHead = rightTurn * Tr(xr, y, -23.5f) * scene;
    const Matrix leftHead = leftTurn * Tr(-xr, y, -23.5f) * scene;
    // The dish spins about its own axis, is shifted to its place on the head and then takes the
    // head's turn, so it moves along with the aim.
    const Matrix radar = Rz(0.7f) * Tr(4.1f, 6.2f, 0.0f);
    const std::string base = "graphics\\textures\\base_1.jpg";
    const std::string dish = "graphics\\textures\\radar.jpg";
    const gfx::Material grey = field::ColourMaterial(0xFF888888);
    const gfx::Material red = field::ColourMaterial(0xFFFF2200);
    // The order of the rows is part of the check. Grey appears only on the first two draws; from
    // the first subset 1 on the material stays red, so reordering the draws would change the
    // colours too.
    const struct {
        int id, subset;
        std::string texture;
        gfx::Material material;
        Matrix world;
    } expected[] = {
        {13, 0, base, grey, rightHead},
        {13, 2, base, grey, rightHead},
        {13, 1, "", red, rightHead},
        {13, 3, dish, red, radar * rightTurn * Tr(xr, y, -23.5f) * scene},
        {13, 0, base, red, leftHead},
        {13, 2, base, red, leftHead},
        {13, 1, "", red, leftHead},
        {13, 3, dish, red, radar * leftTurn * Tr(-xr, y, -23.5f) * scene},
        {15, 0, base, red, Sc(1, 1.25f, 1) * Tr(-xr, y + 4, 7.0f) * scene},
        {14, 0, base, red, Tr(-xr, y, -5.0f) * scene},
        {14, 1, "", red, Tr(-xr, y, -5.0f) * scene},
        {15, 0, base, red, Sc(1, 1.25f, 1) * Ypr(-kPi, 0, 0) * Tr(xr, y + 4, -9.5f) * scene},
        {14, 0, base, red, Tr(xr, y, -5.0f) * scene},
        {14, 1, "", red, Tr(xr, y, -5.0f) * scene},
    };
    const auto d = Draws();
    // Asserted first so that the loop cannot read past the end of the table.
    ASSERT_EQ(d.size(), std::size(expected));
    for (std::size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].list, kSceneList);
        EXPECT_EQ(d[i].id, expected[i].id);
        EXPECT_EQ(d[i].subset, expected[i].subset);
        EXPECT_EQ(d[i].texture, expected[i].texture);
        EXPECT_EQ(d[i].material, expected[i].material);
        ExpectMatrixNear(d[i].world, expected[i].world, "world");
        using gfx::RenderState;
        // The states are those recorded with each draw, so a change between two parts would be
        // noticed as well.
        const gfx::DeviceState& s = d[i].state;
        EXPECT_FALSE(s.IsOn(RenderState::SpecularEnable));
        EXPECT_FALSE(s.IsOn(RenderState::AlphaBlendEnable));
        EXPECT_EQ(s.Get(0, gfx::TextureStageState::ColorOp),
                  static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
        EXPECT_EQ(s.Get(0, gfx::TextureStageState::ColorArg1),
                  static_cast<uint32_t>(gfx::TextureArg::Texture));
        EXPECT_EQ(s.Get(0, gfx::SamplerState::MinFilter),
                  static_cast<uint32_t>(gfx::TextureFilter::None));
        EXPECT_EQ(s.Get(0, gfx::SamplerState::AddressW),
                  static_cast<uint32_t>(gfx::TextureAddress::Wrap));
    }
    EXPECT_EQ(device.State().textures[0], nullptr) << "no texture is left bound";

    // Even levels take base.jpg.
    g_GameProgress.m_Level = 4;
    // Without this the first recorded draw would still be the one from level 3.
    device.ClearRecording();
    g_Towers.Render();
    ASSERT_FALSE(Draws().empty());
    EXPECT_EQ(Draws()[0].texture, "graphics\\textures\\base.jpg");
}

// Rounding can push a component just past 1, where acos gives NaN, and a NaN would spread through
// the whole world matrix. The right aim tests this for y and the left one for z.
TEST_F(TowersDrawingTest, AnAimRoundedPastUnitLengthStillDraws) {
    g_Towers.m_AimRight = {0.0f, -1.0000002f, 0.0f};
    g_Towers.m_AimLeft = {0.0f, 0.0f, 1.0000002f};
    g_Towers.Render();
    for (const Drawn& d : Draws())
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(std::isfinite(d.world.data()[i]));
}

TEST_F(TowersDrawingTest, InitTakesTheSpecularColourFromTheMaterial) {
    // Set to a different source first, so that the expected value can only come from Init.
    device.SetRenderState(gfx::RenderState::SpecularMaterialSource, gfx::MaterialSource::Color2);
    g_Towers.Init();
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::SpecularMaterialSource),
              static_cast<uint32_t>(gfx::MaterialSource::Material));
}

}  // namespace
}  // namespace scenetest
