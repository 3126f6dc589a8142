// The machine's weapons, charge pulse, super shot, camera shake and layer sweep run here, in
// step 4 of the machine's update. Until they are built the step does nothing, and every press
// of the fire input is left to the release of the stuck balls.

#include "machine/machine.h"

void CMachine::UpdateWeapons(float dt) {
    (void)dt;
}
