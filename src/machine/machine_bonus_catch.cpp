// The catch of falling bonuses (step 8 of the machine's update): the touch test against every
// falling bonus, the swallowed catches and the caught bonus's effect. Until the falling bonuses
// carry their catch boxes nothing is caught.

#include "machine/machine.h"

bool CMachine::CatchFallingBonuses() {
    return false;
}
