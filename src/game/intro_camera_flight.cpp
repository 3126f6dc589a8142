/*
 * Moves the shared scene angles and camera distance through the flight into a level. The preset
 * sets a start pose and records its kind; each step then moves the values at fixed rates until yaw
 * and pitch reach their ends and the kind is cleared.
 */
#include "game/intro_camera_flight.h"

#include "game/scene_camera.h"

namespace {

constexpr float kEndPitch = math::kPi / 4.0f;
constexpr float kYawRate = 0.9675f;

// Grows towards the end value from below, landing exactly on it once it gets there.
void GrowTo(float& value, float end, float step) {
    // A step may pass the end; the next call sets it exactly. From 0.02 below, a step of 0.05 goes
    // 0.03 past first.
    if (value < end)
        value += step;
    else
        value = end;
}

void ShrinkTo(float& value, float end, float step) {
    if (value > end)
        value -= step;
    else
        value = end;
}

}  // namespace

void SetIntroCameraPreset(int32_t kind, float baseDistance, int32_t& introFlight) {
    if (kind == INTRO_FLIGHT_BEHIND) {
        g_SceneYaw = -math::kPi;
        g_ScenePitch = 4.0f * math::kPi / 7.0f;
        g_SceneRoll = 0.0f;
        g_CameraDistance = -baseDistance - 325.0f;
    } else if (kind == INTRO_FLIGHT_ABOVE) {
        g_SceneYaw = math::kPi;
        g_ScenePitch = math::kPi;
        g_SceneRoll = 0.0f;
        g_CameraDistance = -baseDistance - 50.0f;
    } else {
        return;
    }
    introFlight = kind;
}

bool StepIntroFlight(int32_t& introFlight, float baseDistance, float step) {
    if (introFlight == INTRO_FLIGHT_BEHIND) {
        GrowTo(g_CameraDistance, -baseDistance, 100.0f * step);
        GrowTo(g_SceneYaw, 0.0f, kYawRate * step);
        ShrinkTo(g_ScenePitch, kEndPitch, 0.3075f * step);
    } else if (introFlight == INTRO_FLIGHT_ABOVE) {
        GrowTo(g_CameraDistance, -baseDistance, 30.0f * step);
        ShrinkTo(g_SceneYaw, 0.0f, kYawRate * step);
        ShrinkTo(g_ScenePitch, kEndPitch, 0.725f * step);
    } else {
        return false;
    }
    // Exact comparison works because the helpers assign the end values. Distance is not tested, so
    // the zoom target takes whatever it is now.
    if (g_SceneYaw != 0.0f || g_ScenePitch != kEndPitch) return false;
    g_CameraTargetDistance = g_CameraDistance;
    introFlight = INTRO_FLIGHT_NONE;
    return true;
}
