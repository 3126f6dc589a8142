#pragma once
// The game's long-lived components, constructed in one fixed order once the working directory is
// the game folder (some constructors read settings files) and destroyed in reverse.

namespace game {

void ConstructStaticObjects();
void DestroyStaticObjects();

}  // namespace game
