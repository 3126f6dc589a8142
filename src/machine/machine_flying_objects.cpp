// The flight of the machine's flying objects (step 10 of the machine's update). Until they are
// built nothing flies, and the flags that the bonus delay reads stay clear.

#include "machine/machine.h"

void CMachine::UpdateFlyingObjects(float dt) {
    (void)dt;
    m_BomberFlying = 0;
    m_MissileFlying = 0;
    m_IonBeamFlying = 0;
}
