// The drawing of the machine's flying objects, the first part of CMachine::Render. It joins the
// flying objects' records; until then there is nothing to draw.

#include "machine/machine.h"

void CMachine::RenderFlyingObjects() {}
