/*
 * Keeps a single listener for the whole process and passes it each traced step; without one,
 * tracing does nothing.
 */
#include "game/startup_trace.h"

namespace game {
namespace {
StepListener& Listener() {
    static StepListener listener;
    return listener;
}
}  // namespace

StepListener SetStepListener(StepListener listener) {
    StepListener previous = std::move(Listener());
    Listener() = std::move(listener);
    return previous;
}

void TraceStep(std::string_view step) {
    if (Listener()) Listener()(step);
}

}  // namespace game
