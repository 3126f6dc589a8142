#pragma once
// The scene's camera and light. The camera sits on the view axis at g_CameraDistance and looks
// at the field; the whole scene is turned by three shared angles that every scene renderer puts
// into its world matrix (SceneRotation()), so mouse look, the intro flight and the editor turn
// everything together. Each frame the per-frame driver calls UpdateSceneLight and
// UpdateCameraMatrices after BeginScene; UpdateMouseLook runs before the keys.

#include <cstdint>

#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

extern float g_SceneYaw;    // turn about the vertical axis (radians)
extern float g_ScenePitch;  // pitch of the scene
extern float g_SceneRoll;   // roll of the scene
// Camera position on the view axis; negative is in front of the scene.
extern float g_CameraDistance;
// What g_CameraDistance follows in play; the zoom keys and the wheel keep it in -300 .. -190.
extern float g_CameraTargetDistance;
extern math::Matrix g_ViewMatrix;
extern math::Matrix g_ProjectionMatrix;
extern gfx::Light g_SceneLight;

inline constexpr float kInitialCameraDistance = -168.0f;
inline constexpr float kCameraFollowSpeed = 100.0f;  // units per second
// Mouse-look limits while playing and in the editor.
inline constexpr float kPlayYawLimit = 0.4f * math::kPi;
inline constexpr float kPlayPitchLow = -math::kPi / 6.0f;
inline constexpr float kPlayPitchHigh = 5.0f * math::kPi / 12.0f;
inline constexpr float kEditorLookLimit = math::kPi / 2.0f;
inline constexpr float kMouseLookRate = 0.01f;  // radians per mouse unit

// The device every scene renderer draws with (the application's), null before it exists.
gfx::Device* SceneDevice();
// The application's game state (GAME_STATE_START when there is no game application).
int CurrentGameState();

// RotationYawPitchRoll of the three scene angles.
math::Matrix SceneRotation();

// Once at start-up: a white light with black ambient and range 1000; lighting on.
void ResetSceneLight();
// Every frame: the point light at (0, 0, -300) without fall-off, and the grey global ambient.
void UpdateSceneLight();

// The super shot's shake of the machine (m_ShakeCount and m_Shake of g_Machine).
struct CameraShake {
    int32_t count = 0;
    float shake = 0.0f;
};
// The view matrix (eye on the view axis, raised as the camera zooms out while playing, shaken
// by a super shot) and the projection (pi/4 vertically, back-buffer aspect, planes 50..5000).
void UpdateCameraMatrices(const CameraShake& shake = {});

// Turns the scene while the right mouse button is held and no intro flight runs.
void UpdateMouseLook();
// One poll's turn by the mouse deltas, with the clamps of the game state.
void ApplyMouseLook(int32_t dx, int32_t dy, int gameState);

// Camera follow of the playing state: the distance moves to the zoom target at 100 units per
// second and stops exactly on it.
void FollowCameraTarget(float frameTime);
