#pragma once
// A record of the start-up and shut-down steps as they run, for the tests that check their
// order. Nothing listens in the game itself.

#include <functional>
#include <string_view>

namespace game {

using StepListener = std::function<void(std::string_view step)>;

// Installs a listener (null removes it); returns the previous one.
StepListener SetStepListener(StepListener listener);
void TraceStep(std::string_view step);

}  // namespace game
