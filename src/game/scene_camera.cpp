/*
 * Turns mouse movement, the zoom target and the shake into the matrices and light used to draw the
 * scene. The state lives in globals: ApplyMouseLook changes the angles that SceneRotation reads,
 * and FollowCameraTarget moves the distance that UpdateCameraMatrices reads. The changes must
 * therefore come before those readers for a frame to show them. The light and the matrices are
 * still computed without a device; just the device calls are left out.
 */
#include "game/scene_camera.h"

#include <algorithm>

#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"

float g_SceneYaw = 0.0f;
float g_ScenePitch = 0.0f;
float g_SceneRoll = 0.0f;
float g_CameraDistance = kInitialCameraDistance;
float g_CameraTargetDistance = kInitialCameraDistance;
math::Matrix g_ViewMatrix = math::MatrixIdentity();
math::Matrix g_ProjectionMatrix = math::MatrixIdentity();
gfx::Light g_SceneLight;

namespace {

constexpr float kLightZ = -300.0f;
constexpr gfx::Color kSceneAmbient = 0x00484848;
constexpr float kFieldOfView = math::kPi / 4.0f;
constexpr float kNearPlane = 50.0f;
constexpr float kFarPlane = 5000.0f;
constexpr int kRightMouseButton = 1;

}  // namespace

gfx::Device* SceneDevice() {
    return g_pActiveApp != nullptr ? g_pActiveApp->m_pDevice : nullptr;
}

int CurrentGameState() {
    // The cast yields null both for a missing application and for one of another class, so either
    // case reports the start state.
    const auto* app = dynamic_cast<const CGameApp*>(g_pActiveApp);
    return app != nullptr ? app->m_GameState : GAME_STATE_START;
}

math::Matrix SceneRotation() {
    math::Matrix m;
    math::MatrixRotationYawPitchRoll(&m, g_SceneYaw, g_ScenePitch, g_SceneRoll);
    return m;
}

void ResetSceneLight() {
    // Clearing the whole record first gives defined values to the fields that are not set here;
    // type, position and attenuation follow in UpdateSceneLight.
    g_SceneLight = gfx::Light{};
    g_SceneLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    g_SceneLight.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    g_SceneLight.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    g_SceneLight.Range = 1000.0f;
    if (gfx::Device* device = SceneDevice()) device->SetRenderState(gfx::RenderState::Lighting, 1);
}

void UpdateSceneLight() {
    gfx::Device* device = SceneDevice();
    g_SceneLight.Type = gfx::LightType::Point;
    g_SceneLight.Attenuation0 = 1.0f;
    g_SceneLight.Attenuation1 = 0.0f;
    g_SceneLight.Attenuation2 = 0.0f;
    g_SceneLight.Position = {0.0f, 0.0f, kLightZ};
    // The record is complete at this point, so g_SceneLight can be read even when there is no
    // device.
    if (device == nullptr) return;
    math::Matrix world;
    math::MatrixTranslation(&world, 0.0f, 0.0f, kLightZ);
    // This world matrix stays set on the device, so whatever is drawn next must set its own.
    device->SetTransform(gfx::TransformType::World, world);
    device->SetLight(0, g_SceneLight);
    device->LightEnable(0, true);
    device->SetRenderState(gfx::RenderState::Ambient, kSceneAmbient);
}

void UpdateCameraMatrices(const CameraShake& shake) {
    // The eye rises as the camera zooms out: 0 at -220, 12 at -300.
    const float height =
        CurrentGameState() == GAME_STATE_PLAYING ? (g_CameraDistance + 220.0f) * -0.15f : 0.0f;
    math::Vec3 offset{};
    // The offset goes into both the eye and the point looked at, so a shake shifts the picture
    // without turning it. A shake of 2 moves both by (0.4, 3, 0.8).
    if (shake.count != 0) offset = {0.2f * shake.shake, 1.5f * shake.shake, 0.4f * shake.shake};
    const math::Vec3 at = math::Vec3{0.0f, height, 0.0f} + offset;
    const math::Vec3 eye = at + math::Vec3{0.0f, 0.0f, g_CameraDistance};
    const math::Vec3 up{0.0f, 1.0f, 0.0f};
    math::MatrixLookAtLH(&g_ViewMatrix, &eye, &at, &up);

    gfx::Device* device = SceneDevice();
    // This 4:3 ratio stands in when there is no device or the back buffer reports a zero size,
    // which would otherwise divide by zero.
    float aspect = 1024.0f / 768.0f;
    if (device != nullptr) {
        const gfx::SurfaceDesc back = device->GetBackBufferDesc();
        if (back.Width != 0 && back.Height != 0)
            aspect = static_cast<float>(back.Width) / static_cast<float>(back.Height);
    }
    math::MatrixPerspectiveFovLH(&g_ProjectionMatrix, kFieldOfView, aspect, kNearPlane, kFarPlane);
    if (device == nullptr) return;
    device->SetTransform(gfx::TransformType::View, g_ViewMatrix);
    device->SetTransform(gfx::TransformType::Projection, g_ProjectionMatrix);
}

void ApplyMouseLook(int32_t dx, int32_t dy, int gameState) {
    // Moving right lowers the yaw: a delta of 10 turns it by -0.1 radians.
    if (dx != 0) g_SceneYaw -= static_cast<float>(dx) * kMouseLookRate;
    if (dy != 0) g_ScenePitch -= static_cast<float>(dy) * kMouseLookRate;
    // In states other than playing and the editor the angles are not limited.
    if (gameState == GAME_STATE_PLAYING) {
        g_SceneYaw = std::clamp(g_SceneYaw, -kPlayYawLimit, kPlayYawLimit);
        g_ScenePitch = std::clamp(g_ScenePitch, kPlayPitchLow, kPlayPitchHigh);
    } else if (gameState == GAME_STATE_EDITOR) {
        g_SceneYaw = std::clamp(g_SceneYaw, -kEditorLookLimit, kEditorLookLimit);
        g_ScenePitch = std::clamp(g_ScenePitch, -kEditorLookLimit, kEditorLookLimit);
    }
}

void UpdateMouseLook() {
    if (g_GameProgress.m_IntroFlight != 0 || !g_Input.IsMouseButtonDown(kRightMouseButton)) return;
    ApplyMouseLook(g_Input.m_MouseState.lX, g_Input.m_MouseState.lY, CurrentGameState());
}

// The min and max stop the camera on the target instead of letting it swing around it. From -200
// towards -190, a frame of 0.12 would step 12 units to -188 and is cut to -190.
void FollowCameraTarget(float frameTime) {
    const float step = kCameraFollowSpeed * frameTime;
    if (g_CameraDistance < g_CameraTargetDistance)
        g_CameraDistance = std::min(g_CameraDistance + step, g_CameraTargetDistance);
    else if (g_CameraDistance > g_CameraTargetDistance)
        g_CameraDistance = std::max(g_CameraDistance - step, g_CameraTargetDistance);
}
