// The level-complete sequence of the machine. The two floating level-complete messages (and the
// last-level test that chooses between them) join it with the floating messages.
#include "field/ball_set.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "machine/towers.h"

void CMachine::FinishLevel() {
    g_GameProgress.m_LevelEndCountdown = g_GameProgress.m_DelayAfterLevel;
    g_Towers.m_ActiveTime = 0.0f;
    g_Towers.m_Active = 0;
    g_BallSet.SetAllBallsState(CBallSet::STATE_BURST);
    g_BallSet.RemoveAll();
}
