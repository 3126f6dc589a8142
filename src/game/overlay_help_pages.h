#pragma once
// The seven help pages: their 3D pictures (before the menu) and their texts (after it).

#include "game/overlays.h"

namespace overlay {

// The page number 1..7 of a help screen, 0 for every other screen.
int HelpPageNumber(OverlayScreen screen);

void DrawHelpPagePictures(float frameTime, OverlayScreen screen);
void DrawHelpPageTexts(OverlayScreen screen);

// The points line of a bonus kind as its help page shows them, "?" for the random bonus.
std::string BonusPointsText(int kind);

}  // namespace overlay
