#pragma once
// The module's two tunes: the first starts at order 0, the second at order 20.

#include "music/score.h"

namespace datagen::music {

Tune TuneOne();  // "Skyline Run": upbeat, C major, 150 BPM, exactly 20 orders
Tune TuneTwo();  // "Night Drift": calm, A minor, 120 BPM, half-time groove

}  // namespace datagen::music
