// The scene light, the camera matrices against hand-computed values, mouse look with its clamps,
// the camera follow and both intro flights.
#include <cmath>

#include "game/intro_camera_flight.h"
#include "unit/scene/scene_fixture.h"

namespace scenetest {
namespace {

// The base SetUp leaves the scene tilted at yaw 0.3, pitch 0.2 and roll 0.1. These tests compare
// against hand-computed numbers, so the angles go back to zero and the camera starts already
// resting on its target distance.
class SceneCameraTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_CameraDistance = g_CameraTargetDistance = kInitialCameraDistance;
    }
};

// Attenuation 1, 0, 0 keeps the light equally bright at any distance within its range, so only the
// angle to a surface changes the shading.
TEST_F(SceneCameraTest, TheLightIsAWhitePointLightInFrontOfTheScene) {
    ResetSceneLight();
    UpdateSceneLight();
    gfx::Light light;
    ASSERT_EQ(device.GetLight(0, light), gfx::Result::Ok);
    EXPECT_TRUE(device.GetLightEnable(0));
    EXPECT_EQ(light.Type, gfx::LightType::Point);
    EXPECT_EQ(light.Diffuse, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(light.Specular, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(light.Ambient, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(light.Position, (math::Vec3{0, 0, -300}));
    EXPECT_FLOAT_EQ(light.Range, 1000.0f);
    EXPECT_FLOAT_EQ(light.Attenuation0, 1.0f);
    EXPECT_FLOAT_EQ(light.Attenuation1, 0.0f);
    EXPECT_FLOAT_EQ(light.Attenuation2, 0.0f);
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::Ambient), 0x00484848u);
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::Lighting), 1u);
    EXPECT_FLOAT_EQ(device.GetTransform(gfx::TransformType::World)._43, -300.0f);
}

TEST_F(SceneCameraTest, ViewAndProjectionMatchHandValues) {
    // Playing at -300: the look-at point rises to 12, the eye is 300 in front of it.
    g_CameraDistance = -300.0f;
    // The look-at height follows the distance at 0.15 per unit beyond -220: (300 - 220) x 0.15 =
    // 12. The table below checks the same slope on the near side, where -190 gives -4.5.
    UpdateCameraMatrices();
    // Vectors are rows here, so the translation sits in the fourth row and is the negated eye
    // position: an eye at (0, 12, -300) gives -12 and 300. The rotation part stays identity
    // because eye and look-at point share the same height.
    math::Matrix view = math::MatrixIdentity();
    view._42 = -12.0f;
    view._43 = 300.0f;
    ExpectMatrixNear(g_ViewMatrix, view, "view at -300");
    ExpectMatrixNear(device.GetTransform(gfx::TransformType::View), view, "device view");

    // pi/4 vertically, 4:3, planes 50 and 5000.
    math::Matrix proj{};
    proj._22 = 1.0f / std::tan(math::kPi / 8.0f);  // 2.4142135
    proj._11 = proj._22 * 0.75f;                   // 1.8106601
    // Together with _43 this maps depth 50 to 0 and depth 5000 to 1 after the divide by w, which
    // _34 copies from z.
    proj._33 = 5000.0f / 4950.0f;
    proj._34 = 1.0f;
    proj._43 = -50.0f * 5000.0f / 4950.0f;
    ExpectMatrixNear(g_ProjectionMatrix, proj, "projection");
    ExpectMatrixNear(device.GetTransform(gfx::TransformType::Projection), proj, "device proj");

    // The last two rows repeat the distance of the first check in other states: only play raises
    // the look-at point, while the menu and the editor keep it at 0.
    const struct {
        float distance;
        int state;
        float height;
    } heights[] = {{-190.0f, GAME_STATE_PLAYING, -4.5f},
                   {-220.0f, GAME_STATE_PLAYING, 0.0f},
                   {-300.0f, GAME_STATE_MENU, 0.0f},
                   {-300.0f, GAME_STATE_EDITOR, 0.0f}};
    for (const auto& h : heights) {
        app.m_GameState = h.state;
        g_CameraDistance = h.distance;
        UpdateCameraMatrices();
        EXPECT_NEAR(g_ViewMatrix._42, -h.height, 1e-4f) << h.distance << " state " << h.state;
        EXPECT_NEAR(g_ViewMatrix._43, -h.distance, 1e-4f);
    }

    // The super shot shakes the look-at point and the eye by (0.2, 1.5, 0.4) x shake.
    app.m_GameState = GAME_STATE_PLAYING;
    // At -220 the height is 0, so whatever shows up in _41 and _42 comes from the shake alone. A
    // shake of 2 moves both points by (0.4, 3, 0.8), and the view matrix holds the opposite signs.
    g_CameraDistance = -220.0f;
    UpdateCameraMatrices({3, 2.0f});
    EXPECT_NEAR(g_ViewMatrix._41, -0.4f, 1e-4f);
    EXPECT_NEAR(g_ViewMatrix._42, -3.0f, 1e-4f);
    EXPECT_NEAR(g_ViewMatrix._43, 220.0f - 0.8f, 1e-4f);
    // With a first value of 0 the same shake of 2 must have no effect.
    UpdateCameraMatrices({0, 2.0f});
    EXPECT_NEAR(g_ViewMatrix._42, 0.0f, 1e-4f);
}

// 1280 x 1024 has an aspect of 1.25. The vertical scale must stay at its pi/4 value and only the
// horizontal one may change.
TEST_F(SceneCameraTest, ProjectionFollowsTheBackBufferAspect) {
    gfx::PresentParameters p = ScreenParams();
    p.BackBufferWidth = 1280;
    p.BackBufferHeight = 1024;
    gfx::RecordingDevice wide(p);
    app.m_pDevice = &wide;
    UpdateCameraMatrices();
    // The application object is global and outlives this test, while the second device is a local.
    // The pointer has to go back before that device is destroyed, or the application would keep a
    // dangling one.
    app.m_pDevice = &device;
    EXPECT_NEAR(g_ProjectionMatrix._22 / g_ProjectionMatrix._11, 1.25f, 1e-5f);
    EXPECT_NEAR(g_ProjectionMatrix._22, 1.0f / std::tan(math::kPi / 8.0f), 1e-5f);
}

// One mouse count turns the view by 0.01 radians against the sign of the movement, so (10, -20)
// gives yaw -0.1 and pitch 0.2. A move of 1000 asks for 10 radians, far past the limits, and the
// menu rows show that full value arriving.
TEST_F(SceneCameraTest, MouseLookStopsAtTheClampsOfTheState) {
    const struct {
        int state;
        int dx, dy;
        float yaw, pitch;
    } cases[] = {
        {GAME_STATE_PLAYING, 10, -20, -0.1f, 0.2f},
        {GAME_STATE_PLAYING, 1000, 0, -kPlayYawLimit, 0.0f},   // -72 degrees
        {GAME_STATE_PLAYING, -1000, 0, kPlayYawLimit, 0.0f},   // +72
        {GAME_STATE_PLAYING, 0, 1000, 0.0f, kPlayPitchLow},    // -30
        {GAME_STATE_PLAYING, 0, -1000, 0.0f, kPlayPitchHigh},  // +75
        {GAME_STATE_EDITOR, 1000, -1000, -kEditorLookLimit, kEditorLookLimit},
        {GAME_STATE_EDITOR, -1000, 1000, kEditorLookLimit, -kEditorLookLimit},
        {GAME_STATE_MENU, 1000, -1000, -10.0f, 10.0f},  // no clamp
    };
    for (const auto& c : cases) {
        // Mouse look adds to the current angles, so each case needs a fresh start to be
        // independent of the one before.
        g_SceneYaw = g_ScenePitch = 0.0f;
        ApplyMouseLook(c.dx, c.dy, c.state);
        EXPECT_NEAR(g_SceneYaw, c.yaw, 1e-5f) << c.state << " " << c.dx << " " << c.dy;
        EXPECT_NEAR(g_ScenePitch, c.pitch, 1e-5f) << c.state << " " << c.dx << " " << c.dy;
    }
    // The table above compares against the constants themselves and would still pass if one of
    // them changed. These literals pin their values in radians.
    EXPECT_NEAR(kPlayYawLimit, 1.2566371f, 1e-6f);
    EXPECT_NEAR(kPlayPitchLow, -0.5235988f, 1e-6f);
    EXPECT_NEAR(kPlayPitchHigh, 1.3089969f, 1e-6f);
}

// The camera moves 100 units per second. The first 0.3 seconds go from -200 to -230; the second
// would reach -260 and must stop at -250. The last call checks the same stop in the other
// direction, with 60 units to go and time for 100.
TEST_F(SceneCameraTest, CameraFollowStopsExactlyOnTheTarget) {
    g_CameraDistance = -200.0f;
    g_CameraTargetDistance = -250.0f;
    FollowCameraTarget(0.3f);
    EXPECT_FLOAT_EQ(g_CameraDistance, -230.0f);
    FollowCameraTarget(0.3f);
    EXPECT_FLOAT_EQ(g_CameraDistance, -250.0f);
    g_CameraTargetDistance = -190.0f;
    FollowCameraTarget(1.0f);
    EXPECT_FLOAT_EQ(g_CameraDistance, -190.0f);
}

TEST_F(SceneCameraTest, BothIntroFlightsLandOnTheFittedViewAndEnd) {
    const float base = 210.0f;
    const struct {
        int32_t kind;
        float yaw, pitch, distance;
    } flights[] = {{INTRO_FLIGHT_BEHIND, -math::kPi, 1.7951958f, -base - 325.0f},
                   {INTRO_FLIGHT_ABOVE, math::kPi, math::kPi, -base - 50.0f}};
    for (const auto& f : flights) {
        SCOPED_TRACE(f.kind);
        int32_t intro = 0;
        // Deliberately not the fitted distance of -210, so the final comparison of target and
        // distance proves that the flight wrote the target itself.
        g_CameraTargetDistance = -250.0f;
        SetIntroCameraPreset(f.kind, base, intro);
        EXPECT_EQ(intro, f.kind);
        EXPECT_FLOAT_EQ(g_SceneYaw, f.yaw);
        EXPECT_NEAR(g_ScenePitch, f.pitch, 1e-6f);
        EXPECT_FLOAT_EQ(g_CameraDistance, f.distance);
        int steps = 0;
        bool ended = false;
        // The cap turns a flight that never ends into a failed assertion instead of a hang. A
        // normal flight takes about 165 steps.
        while (!ended && steps < 1000) {
            ended = StepIntroFlight(intro, base, 0.02f);
            ++steps;
        }
        ASSERT_TRUE(ended);
        // About 3.3 seconds of 0.02-second steps.
        EXPECT_NEAR(steps * 0.02f, 3.3f, 0.1f);
        EXPECT_EQ(intro, INTRO_FLIGHT_NONE);
        // Yaw and pitch are compared exactly because they must land on their final values without
        // accumulated rounding. The distance may be off by one step, 100 x 0.02 = 2 units, and the
        // target has to match wherever it stopped.
        EXPECT_EQ(g_SceneYaw, 0.0f);
        EXPECT_EQ(g_ScenePitch, math::kPi / 4.0f);
        EXPECT_NEAR(g_CameraDistance, -base, 100.0f * 0.02f);
        EXPECT_EQ(g_CameraTargetDistance, g_CameraDistance);
        // The end is reported once: stepping with no flight running returns false.
        EXPECT_FALSE(StepIntroFlight(intro, base, 0.02f));
    }
    int32_t intro = 0;
    g_SceneYaw = 0.5f;
    // A kind that names neither flight must leave both the flight state and the camera angles
    // alone.
    SetIntroCameraPreset(4, base, intro);
    EXPECT_EQ(intro, 0);
    EXPECT_FLOAT_EQ(g_SceneYaw, 0.5f);
}

}  // namespace
}  // namespace scenetest
