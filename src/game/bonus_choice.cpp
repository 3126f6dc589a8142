/*
 * Draws random bonus kinds by rejection: ChooseBonusKind picks a kind uniformly, then keeps it
 * only if its group follows that of the previous kind and a second random number falls below its
 * weight. The caller's BonusChoiceState carries the previous kind and the battery count from one
 * draw to the next. ComputeBonusDelay does not touch that state, but like the draw it reseeds the
 * shared random generator from the clock.
 */
#include "game/bonus_choice.h"

#include <cstdint>

#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

namespace game {
namespace {

constexpr float kWeights[kBonusKindCount] = {
    0.5f,  0.5f,  0.75f, 0.5f,  0.65f, 0.5f,  0.75f, 0.5f, 1.0f,  0.7f,  // 0..9
    1.0f,  0.7f,  0.5f,  0.1f,  0.4f,  0.75f, 0.75f, 0.6f, 0.75f, 0.0f,  // 10..19
    0.75f, 0.75f, 0.85f, 0.65f, 0.5f,  0.5f,  0.75f, 0.5f, 1.0f,         // 20..28
};

// Each group 1 to 5 needs at least one kind whose weight stays positive at every battery count, or
// ChooseBonusKind would never leave its loop.
constexpr int kGroupOfKind[kBonusKindCount] = {
    4, 2, 1, 2, 4, 4, 3, 2, 1, 1,  // 0..9
    1, 1, 5, 2, 5, 5, 3, 5, 1, 0,  // 10..19
    3, 3, 1, 1, 1, 2, 3, 4, 5,     // 20..28
};

// Products are truncated toward zero before they are added.
int Part(float value) {
    return static_cast<int>(value);
}

}  // namespace

int BonusGroup(int kind) {
    return (kind >= 0 && kind < kBonusKindCount) ? kGroupOfKind[kind] : 0;
}

int AllowedGroupAfter(int prevKind) {
    switch (BonusGroup(prevKind)) {
        case 1:
            return 4;
        case 4:
            return 2;
        case 2:
            return 3;
        case 3:
            return 5;
        default:  // group 5, or no kind yet
            return 1;
    }
}

// Before the first battery, the other four kinds of group 5 add up to 0.45 against 1.0 for kind
// 28, so the battery wins about 69 percent of that group's draws. After one battery its weight is
// 0.2, after two it is out.
float BonusWeight(int kind, int batteryCount) {
    if (kind < 0 || kind >= kBonusKindCount) return 0.0f;
    if (batteryCount == 0) {
        switch (kind) {
            case 12:
                return 0.1f;
            case 14:
                return 0.08f;
            case 15:
                return 0.15f;
            case 17:
                return 0.12f;
            default:
                break;
        }
    } else if (kind == kBatteryKind) {
        return batteryCount == 1 ? 0.2f : 0.0f;
    }
    return kWeights[kind];
}

// With b = 15 and three balls, a quick delay is 3 + 7 = 10, from 3.75 and 7.5. The ball modes
// count only when not quick; extra balls and flying objects always do.
int ComputeBonusDelay(bool quick, const BonusDelayInputs& in) {
    os::Srand(os::TimeGetTime());
    const int b = os::Rand() % 3 + 14;
    const float fb = static_cast<float>(b);
    int d;
    if (quick) {
        d = Part(fb * 0.25f);
    } else {
        d = b;
        if (in.largeBall) d += 2 * b;
        if (in.fireBall) d += Part(fb * 1.4f);
        if (in.superShotShaking) d += Part(fb * 4.25f);
    }
    if (in.ballCount > 1) d += Part(static_cast<float>(in.ballCount - 1) * fb * 0.25f);
    if (in.bomberFlying) d += Part(fb * 1.5f);
    if (in.missileFlying) d += Part(fb * 0.5f);
    if (in.ionBeamFlying) d += Part(fb * 0.35f);
    return d;
}

int ChooseBonusKind(BonusChoiceState& state) {
    const int group = AllowedGroupAfter(state.prevKind);
    int acc = -1;
    for (uint32_t tries = 0;; ++tries) {
        const uint32_t t1 = os::TimeGetTime(), t2 = os::TimeGetTime(), t3 = os::TimeGetTime();
        // The initial -1 wraps to the largest unsigned value, so the factors below become 3 and 2;
        // unsigned overflow is well defined.
        const uint32_t a = static_cast<uint32_t>(acc);
        // The try count keeps the seed moving while the clock stands still (a rejected kind 0
        // leaves acc unchanged), so the loop never waits for the clock.
        os::Srand(t1 * t2 * t3 * (a + 4u) * (a + 3u) + tries);
        const int k = os::Rand() % kBonusKindCount;
        const float r = static_cast<float>(os::Rand() % 1000) * 0.001f;
        const float limit = BonusGroup(k) == group ? BonusWeight(k, state.batteryCount) : 0.0f;
        if (r > 0.0f && r < limit) {
            state.prevKind = k;
            if (k == kBatteryKind) ++state.batteryCount;
            return k;
        }
        acc += k;
    }
}

}  // namespace game
