// The backdrop's models and textures by index, the floor's textures, and the balls' models,
// materials and matrices by mode.
#include "field/backdrop.h"
#include "field/ball_drawing.h"
#include "field/ball_set.h"
#include "field/device_material.h"
#include "field/field_render.h"
#include "game/game_progress.h"
#include "support/matrix_support.h"
#include "unit/scene/scene_fixture.h"

namespace scenetest {
namespace {

using math::Matrix;
using namespace testsupport::matrices;

using SceneDrawingTest = SceneFixture;

// Texture names are compared as whole path strings, so the separators count too: backslashes for
// the backgrounds and the rim, doubled forward slashes for the plane and ball textures.
const std::string kBackground = "graphics\\textures\\background\\";

TEST_F(SceneDrawingTest, BackdropTexturesAndModelsByIndex) {
    // Index 0 takes the first pair of landscape pictures and index 1 the next pair; -1 lies below
    // the range and must look like index 0.
    const struct {
        int32_t index;
        std::string first, second;
    } cube[] = {{0, "1.jpg", "2.jpg"}, {1, "3.jpg", "4.jpg"}, {-1, "1.jpg", "2.jpg"}};
    for (const auto& c : cube) {
        SCOPED_TRACE(c.index);
        g_Field.m_BackdropIndex = c.index;
        device.ClearRecording();
        g_Backdrop.Render(&device);
        const auto d = Draws();
        ASSERT_EQ(d.size(), 6u);
        // Subsets in the order they are drawn, which the loop checks by position. Only the fifth
        // draw (subset 4) carries the second picture.
        const int subsets[] = {0, 2, 3, 5, 4, 1};
        // The second angle is the scene's 0.2 less 3π/8 (about 1.178), so the cube is seen at
        // about -0.978 radians instead.
        const Matrix tilted = Ypr(0.3f, 0.2f - 3.0f * math::kPi / 8.0f, 0.1f);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(d[i].list, kSceneList);
            EXPECT_EQ(d[i].id, MODEL_SKYBOX_CUBE);
            EXPECT_EQ(d[i].subset, subsets[i]);
            EXPECT_EQ(d[i].texture, kBackground + (i == 4 ? c.second : c.first));
            // The leftmost factor acts first. The last draw (subset 1) gets an extra half turn
            // after the scaling and before the tilt; the other five share one matrix.
            const Matrix world = i == 5 ? Sc(500, 500, 500) * Ypr(math::kPi, 0, 0) * tilted
                                        : Sc(500, 500, 500) * tilted;
            ExpectMatrixNear(d[i].world, world, "cube");
            // With Always the cube is drawn whatever the depth buffer holds. The state is the one
            // recorded with the draw, as the device has its normal comparison back by the end.
            EXPECT_EQ(d[i].state.Get(gfx::RenderState::ZFunc),
                      static_cast<uint32_t>(gfx::Cmp::Always));
            EXPECT_EQ(d[i].state.Get(0, gfx::TextureStageState::ColorOp),
                      static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
            EXPECT_EQ(d[i].state.Get(0, gfx::SamplerState::AddressV),
                      static_cast<uint32_t>(gfx::TextureAddress::Mirror));
        }
    }
    // From 2 to 10 an index n selects "bg_(n-1).jpg" on a single sphere: 2 gives bg_1, 10 gives
    // bg_9. The rows take both ends, the middle and the first index past the end.
    const struct {
        int32_t index;
        std::string texture;
    } sky[] = {{2, "bg_1.jpg"}, {6, "bg_5.jpg"}, {10, "bg_9.jpg"}, {11, "1.jpg"}};
    for (const auto& s : sky) {
        SCOPED_TRACE(s.index);
        g_Field.m_BackdropIndex = s.index;
        device.ClearRecording();
        g_Backdrop.Render(&device);
        const auto d = Draws();
        if (s.index > 10) {  // out of range: the landscape of index 0
            ASSERT_EQ(d.size(), 6u);
            EXPECT_EQ(d[0].texture, kBackground + s.texture);
            continue;
        }
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].id, MODEL_SKYBOX_SPHERE);
        EXPECT_EQ(d[0].subset, 0);
        EXPECT_EQ(d[0].texture, kBackground + s.texture);
        ExpectMatrixNear(d[0].world, Sc(40, 40, 40) * SceneRotation(), "sky");
    }
    // The last case run was index 11, which draws the cube, so this shows that the cube's Always
    // comparison has been put back.
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::ZFunc),
              static_cast<uint32_t>(gfx::Cmp::LessEqual));
    EXPECT_EQ(device.GetTexture(0), nullptr);
}

TEST_F(SceneDrawingTest, FloorDrawsTheRimByLevelAndTheFloorTextureByIndex) {
    // The expected world matrix below holds for this field size, so the layout has to be set
    // before the first render.
    g_Field.LayoutFromSize(10, 10);
    // Level and floor index act independently: odd levels use base_1 for the rim and even ones
    // base, while the floor index picks only the plane. Of these indices just 15 has a picture of
    // its own; 16 and -2 fall back to the plain plane.
    const struct {
        int32_t level;
        int32_t floor;
        std::string rim, plane;
    } cases[] = {
        {1, 0, "graphics\\textures\\base_1.jpg", "graphics//textures//plane//plane.jpg"},
        {2, 15, "graphics\\textures\\base.jpg", "graphics//textures//plane//plane_15.jpg"},
        {3, 16, "graphics\\textures\\base_1.jpg", "graphics//textures//plane//plane.jpg"},
        {4, -2, "graphics\\textures\\base.jpg", "graphics//textures//plane//plane.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        g_GameProgress.m_Level = static_cast<uint8_t>(c.level);
        g_Field.m_FloorIndex = c.floor;
        device.ClearRecording();
        g_Field.Render();
        const auto d = Draws();
        ASSERT_EQ(d.size(), 3u);
        // The plane shrinks to about 0.984 in x and 0.889 in y. Its depth is unscaled, so the 7.2
        // shift in z applies in full before the scene rotation.
        const Matrix world = Sc(62.0f / 63.0f, 56.0f / 63.0f, 1) * Tr(0, 0, 7.2f) * SceneRotation();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d[i].id, MODEL_PLANE);
            EXPECT_EQ(d[i].subset, i);
            // One model carries both pictures: subset 0 is the rim, subsets 1 and 2 are the plane.
            EXPECT_EQ(d[i].texture, i == 0 ? c.rim : c.plane);
            ExpectMatrixNear(d[i].world, world, "floor");
            EXPECT_EQ(d[i].state.Get(0, gfx::SamplerState::MipFilter),
                      static_cast<uint32_t>(gfx::TextureFilter::Linear));
            EXPECT_EQ(d[i].state.Get(0, gfx::SamplerState::AddressU),
                      static_cast<uint32_t>(gfx::TextureAddress::Wrap));
            EXPECT_FALSE(d[i].state.IsOn(gfx::RenderState::AlphaBlendEnable));
        }
    }
    EXPECT_EQ(device.GetTexture(0), nullptr);
}

TEST_F(SceneDrawingTest, BallsByModeWithScaleLiftRollAndDip) {
    // The spin angles live outside the looks, which only point at them. RenderBalls writes the
    // advanced angle back through the pointer, so a roll carries on from one call to the next.
    float spins[2] = {0.0f, 0.5f};
    BallLook balls[2];
    balls[0].position = {10, 20, 0};
    balls[0].radius = 2.8f;
    // A unit vector, so the roll axis expected below, the same vector turned a quarter in the xy
    // plane, has unit length too.
    balls[0].direction = {0.6f, 0.8f, 0};
    balls[0].speed = 56.0f;
    balls[0].spinAngle = &spins[0];
    balls[1].position = {-5, -40, 0};
    balls[1].radius = 2.8f;
    balls[1].direction = {0, 1, 0};
    balls[1].speed = 0.0f;  // does not roll
    // A stuck ball is moved in y by the dip; the free ball beside it must ignore the dip.
    balls[1].stuck = true;
    balls[1].zigZagCount = 2;
    balls[1].spinAngle = &spins[1];
    BallSetLook set;
    set.material = field::MaterialFromArgb(0xFFFFFFFF, 1.0f);
    const float dt = 0.05f;
    const float dip = -1.0f;

    // Normal look: textured ball_1, 1.12 times, 0.1 towards the camera, rolling.
    g_BallSpinClock = 0.0f;
    RenderBalls(&device, set, balls, dip, dt);
    // Speed over radius is 56 / 2.8 = 20 radians per second; half of that over 0.05 s is 0.5, and
    // the sign is negative, so the angle goes from 0 to -0.5.
    EXPECT_FLOAT_EQ(spins[0], -(56.0f / 2.8f) * dt * 0.5f);
    EXPECT_FLOAT_EQ(spins[1], 0.5f);
    auto d = Draws();
    ASSERT_EQ(d.size(), 2u);
    const math::Vec3 axis{-0.8f, 0.6f, 0};
    Matrix roll;
    math::MatrixRotationAxis(&roll, &axis, spins[0]);
    ExpectMatrixNear(d[0].world,
                     Sc(1.12f, 1.12f, 1.12f) * roll * Tr(10, 20, -0.1f) * SceneRotation(),
                     "rolling ball");
    // Direction (0, 1, 0) turned a quarter gives (-1, 0, 0). The ball stands still but keeps
    // showing its stored angle of 0.5.
    const math::Vec3 axis1{-1, 0, 0};
    math::MatrixRotationAxis(&roll, &axis1, 0.5f);
    // The dip of -1 takes y from -40 to -41.
    ExpectMatrixNear(d[1].world,
                     Sc(1.12f, 1.12f, 1.12f) * roll * Tr(-5, -40 + dip, -0.1f) * SceneRotation(),
                     "held ball bobs with the dip");
    EXPECT_EQ(d[0].id, MODEL_BALL_1);
    EXPECT_EQ(d[0].texture, "graphics//textures//ball.jpg");
    EXPECT_EQ(d[0].material, set.material);
    EXPECT_EQ(d[0].state.Get(0, gfx::TextureStageState::AlphaOp),
              static_cast<uint32_t>(gfx::TextureOp::Disable));

    // Large fire ball: 1.44 times, 0.9 nearer, the fire texture.
    set.large = set.fire = true;
    device.ClearRecording();
    RenderBalls(&device, set, {balls, 1}, dip, dt);
    d = Draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].texture, "graphics//textures//ball_1.jpg");
    // A rotation keeps the length of a matrix row, so the squared length of the first row gives
    // the scale alone: 1.44 squared is 2.0736. The roll, which has advanced again, need not be
    // known.
    EXPECT_NEAR(d[0].world._11 * d[0].world._11 + d[0].world._12 * d[0].world._12 +
                    d[0].world._13 * d[0].world._13,
                1.44f * 1.44f, 1e-4f);

    // Curve mode: the three-coloured model turning at 12 radians per second, no texture.
    set.large = false;
    // The same set is used for every look, so the flags of the look before must be cleared by
    // hand.
    set.fire = false;
    set.curveTimer = 5.0f;
    g_BallSpinClock = 1.0f;
    device.ClearRecording();
    RenderBalls(&device, set, {balls, 1}, dip, dt);
    d = Draws();
    ASSERT_EQ(d.size(), 3u);
    const uint32_t curve[] = {kBallBlue, kBallSkyBlue, kBallGreen};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].id, MODEL_BALL_2);
        EXPECT_EQ(d[i].subset, i);
        EXPECT_EQ(d[i].texture, "");
        EXPECT_EQ(d[i].material, field::MaterialFromArgb(curve[i], 0.25f));
        // The clock is advanced before it is used: 1.0 + 0.05 = 1.05, times 12 is 12.6 radians.
        // This turn about z takes the place of the roll.
        ExpectMatrixNear(d[i].world,
                         Sc(1.12f, 1.12f, 1.12f) * Ypr(0, 0, 12.0f * 1.05f) * Tr(10, 20, -0.1f) *
                             SceneRotation(),
                         "curve");
    }

    // Zig-zag with fire: yellow subset 1 then red subset 0, turning backwards past count 1.
    set.curveTimer = 0.0f;
    set.zigZagTimer = 5.0f;
    set.fire = true;
    device.ClearRecording();
    // The clock is not reset here, so it goes on from 1.05 to 1.1 and the angle is 8 x 1.1 = 8.8
    // radians.
    RenderBalls(&device, set, balls, dip, dt);
    d = Draws();
    // Two balls with two subsets each: draws 0 and 1 belong to the first ball, 2 and 3 to the
    // second.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].subset, 1);
    EXPECT_EQ(d[0].material, field::MaterialFromArgb(kBallYellow, 0.25f));
    EXPECT_EQ(d[1].subset, 0);
    EXPECT_EQ(d[1].material, field::MaterialFromArgb(kBallRed, 0.25f));
    EXPECT_EQ(d[0].id, MODEL_BALL_3);
    ExpectMatrixNear(
        d[0].world,
        Sc(1.12f, 1.12f, 1.12f) * Ypr(0, 0, 8.0f * 1.1f) * Tr(10, 20, -0.1f) * SceneRotation(),
        "zig-zag forwards");
    // The second ball has a zig-zag count of 2, so it turns by -8.8 radians. It is still stuck,
    // and the dip applies in this look as well.
    ExpectMatrixNear(d[2].world,
                     Sc(1.12f, 1.12f, 1.12f) * Ypr(0, 0, -8.0f * 1.1f) * Tr(-5, -40 + dip, -0.1f) *
                         SceneRotation(),
                     "zig-zag backwards");

    EXPECT_EQ(device.GetTexture(0), nullptr);
}

}  // namespace
}  // namespace scenetest

namespace scenetest {
namespace {

TEST_F(SceneDrawingTest, TrailsAreAdditivePointSpritesAndTheStatesAreRestored) {
    g_BallSet.AddBall(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    g_BallSet.AddBall(0.0f, 1.0f, 0.0f, 10.0f, 0.0f, 0.0f, false);
    device.ClearRecording();
    g_BallSet.RenderTrails();
    // The device's own recording is read here, because the primitive type and the bound texture
    // object are checked.
    const auto& draws = device.Draws();
    ASSERT_EQ(draws.size(), 2u) << "one trail a ball";
    for (const gfx::RecordedDraw& d : draws) {
        EXPECT_EQ(d.type, gfx::PrimitiveType::PointList);
        EXPECT_TRUE(d.state.IsOn(gfx::RenderState::PointSpriteEnable));
        EXPECT_FALSE(d.state.IsOn(gfx::RenderState::ZWriteEnable));
        // A destination factor of One adds the sprite to what is already on the screen. Depth
        // writing is off, so a trail cannot hide what is drawn after it.
        EXPECT_EQ(d.state.Get(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::One));
        EXPECT_EQ(d.state.textures[0], g_Font.m_pParticleSprites[0].get());
    }
    // Point sprites left on, or depth writes left off, would spoil the drawing that follows, so
    // the state is looked at once more after the call.
    const gfx::DeviceState& after = device.State();
    EXPECT_FALSE(after.IsOn(gfx::RenderState::PointSpriteEnable));
    EXPECT_TRUE(after.IsOn(gfx::RenderState::ZWriteEnable));
    EXPECT_TRUE(after.IsOn(gfx::RenderState::Lighting));
    EXPECT_EQ(after.textures[0], nullptr);
    // The ball set is global and would otherwise carry these two balls into later tests.
    g_BallSet.RemoveAll();
}

}  // namespace
}  // namespace scenetest
