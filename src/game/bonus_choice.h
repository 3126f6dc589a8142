#pragma once
// The random bonuses: how many destroyed blocks pass before the next one (the bonus delay) and
// which kind comes: a weighted random choice that rotates through five groups of kinds in a fixed
// order (1, 4, 2, 3, 5, then 1 again), so that the bonus after a weapon always comes from the
// ball group. The game progress record owns the state; these are its rules.

namespace game {

inline constexpr int kBonusKindCount = 29;
inline constexpr int kBatteryKind = 28;

// What the bonus delay depends on, read from the ball set and the machine by the caller.
struct BonusDelayInputs {
    bool largeBall = false;
    bool fireBall = false;
    bool superShotShaking = false;
    int ballCount = 1;
    bool bomberFlying = false;
    bool missileFlying = false;
    bool ionBeamFlying = false;
};

struct BonusChoiceState {
    int batteryCount = 0;  // batteries this choice produced since the level started
    int prevKind = -1;     // the kind chosen last, -1 for none
};

// The group 1..5 of a kind, 0 for kind 19 (never chosen) and for anything out of range.
int BonusGroup(int kind);
// The group allowed after the given kind (-1: none yet).
int AllowedGroupAfter(int prevKind);
// The acceptance weight of a kind for the given battery count.
float BonusWeight(int kind, int batteryCount);

// Blocks until the next random bonus; seeds the generator from the millisecond clock. `quick`
// at a level start, after a lost ball and when a super shot ends.
int ComputeBonusDelay(bool quick, const BonusDelayInputs& in);

// Draws the next kind from the group allowed after state.prevKind and updates the state.
int ChooseBonusKind(BonusChoiceState& state);

}  // namespace game
