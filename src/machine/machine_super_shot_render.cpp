// The super shot's rings and rays of fire bursts, drawn by CMachine::Render while the camera
// shakes. They join the weapons' super shot; until then nothing is drawn.

#include "machine/machine.h"

void CMachine::RenderSuperShot(float frameTime) {
    (void)frameTime;
}
