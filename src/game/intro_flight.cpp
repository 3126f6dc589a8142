// The intro camera flight into a new level. The flight's camera presets and its path join with
// the camera; until then the flight has no length: its first step ends it and serves the first
// ball, as the end of the flight does.

#include "field/ball_set.h"
#include "game/game_progress.h"
#include "machine/machine.h"

void CGameProgress::SetIntroCameraPreset(int32_t kind) {
    if (kind != 2 && kind != 3) return;
    m_IntroFlight = kind;
}

void CGameProgress::UpdateIntroFlight(float step) {
    (void)step;
    if (m_IntroFlight == 0) return;
    const Float3& m = g_Machine.m_Position;
    g_BallSet.AddBall(-0.05f, 1.0f, 0.0f, m[0], m[1] + g_Machine.m_Height + g_BallSet.m_Radius1,
                      m[2], true);
    m_IntroFlight = 0;
}
