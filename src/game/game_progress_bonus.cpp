// The game progress's bonus timing and choice over the rules of bonus_choice.h, fed from the
// ball set and the machine.
#include "field/ball_set.h"
#include "game/bonus_choice.h"
#include "game/game_progress.h"
#include "machine/machine.h"

int32_t CGameProgress::ComputeBonusDelay(bool quick) {
    game::BonusDelayInputs in;
    in.largeBall = g_BallSet.HasMode(CBallSet::MODE_LARGE);
    in.fireBall = g_BallSet.HasMode(CBallSet::MODE_FIRE);
    in.superShotShaking = g_Machine.m_ShakeCount != 0;
    in.ballCount = g_BallSet.m_BallCount;
    in.bomberFlying = g_Machine.m_BomberFlying != 0;
    in.missileFlying = g_Machine.m_MissileFlying != 0;
    in.ionBeamFlying = g_Machine.m_IonBeamFlying != 0;
    return game::ComputeBonusDelay(quick, in);
}

int32_t CGameProgress::ChooseNextBonusType() {
    m_BonusCountdown = ComputeBonusDelay(false);
    game::BonusChoiceState state{m_BatteryCount, m_PrevBonusKind};
    const int kind = game::ChooseBonusKind(state);
    m_BatteryCount = state.batteryCount;
    m_PrevBonusKind = state.prevKind;
    return kind;
}
