// The flight of the machine's flying objects (step 10 of the machine's update). Until they are
// built nothing flies, and the flags that the bonus delay reads stay clear.

#include "machine/machine.h"

void CMachine::UpdateFlyingObjects(float dt) {
    (void)dt;
    m_BomberFlying = 0;
    m_MissileFlying = 0;
    m_IonBeamFlying = 0;
}

// --- Stand-in until the flying objects are built (weapons branch replaces it). ---
// Records the object with its type so that the launches of caught bonuses and of the bonus
// manager's plane are visible; nothing flies yet.
void CMachine::Spawn(const Float3& /*direction*/, const Float3& /*position*/, int32_t type) {
    m_FlyingObjects.AppendElement(new CFlyingObject{type});
}
