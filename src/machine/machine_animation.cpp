// The machine's drawing animations that its update advances: the shield and aim pulses, the idle
// sway and bob, the mount and wing swings, the dip, the recoil and the gun barrel, and the
// break-apart. They join the machine's models and drawing; until then they stand still.

#include "machine/machine.h"

void CMachine::UpdateIdleAnimations(float dt) {
    (void)dt;
}

void CMachine::UpdateBodyAnimations(float dt) {
    (void)dt;
}

void CMachine::UpdateBreakApart(float dt) {
    (void)dt;
}
