// The level-complete sequence of the machine: the level-complete messages (another for the
// pack's last level), the level-end countdown, the side towers off, every ball burst and gone.

#include "effects/message_list.h"
#include "field/ball_set.h"
#include "field/game_files.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "machine/towers.h"

void CMachine::FinishLevel() {
    const std::size_t pack = static_cast<std::size_t>(g_GameApp.m_PackIndex & 3);
    const bool last =
        g_GameFiles.IsLastLevel(g_GameApp.m_PackFolders[pack], g_GameProgress.m_Level);

    constexpr uint32_t kWhite = 0xFFFFFFFF;
    const float size = 0.5f * g_GameApp.m_UiScale[0];
    if (!last) {
        g_Messages.Add(2, 0, "default", kWhite, size, {140, 380, 0}, {220, 380, 0}, {140, 380, 0},
                       0.0f);
        g_Messages.Add(2, 4, "default", kWhite, size, {770, 380, 0}, {220, 380, 0}, {770, 380, 0},
                       0.0f);
    } else {
        g_Messages.Add(2, 5, "default", kWhite, size, {110, 380, 0}, {220, 380, 0}, {110, 380, 0},
                       0.0f);
        g_Messages.Add(2, 4, "default", kWhite, size, {780, 380, 0}, {220, 380, 0}, {780, 380, 0},
                       0.0f);
    }

    g_GameProgress.m_LevelEndCountdown = g_GameProgress.m_DelayAfterLevel;
    g_Towers.m_ActiveTime = 0.0f;
    g_Towers.m_Active = 0;
    g_BallSet.SetAllBallsState(CBallSet::STATE_BURST);
    g_BallSet.RemoveAll();
}
