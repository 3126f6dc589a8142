// The intro camera flight into a new level: the camera swings in from the preset of its kind;
// when it arrives the first ball is served, held on the machine.

#include "field/ball_set.h"
#include "game/game_progress.h"
#include "game/intro_camera_flight.h"
#include "machine/machine.h"

void CGameProgress::SetIntroCameraPreset(int32_t kind) {
    ::SetIntroCameraPreset(kind, m_BaseCameraDistance, m_IntroFlight);
}

void CGameProgress::UpdateIntroFlight(float step) {
    if (m_IntroFlight == 0) return;
    if (!StepIntroFlight(m_IntroFlight, m_BaseCameraDistance, step)) return;
    const math::Vec3& m = g_Machine.m_Position;
    g_BallSet.AddBall(-0.05f, 1.0f, 0.0f, m[0], m[1] + g_Machine.m_Height + g_BallSet.m_Radius1,
                      m[2], true);
}
