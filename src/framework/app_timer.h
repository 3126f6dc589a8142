#pragma once
// The one time source of the game: absolute seconds since process start. Callers keep times in
// 32-bit floats; counting from process start keeps those precise for days of play.

#include "platform/os/clock.h"

inline double AppTimer() {
    return os::AppTimer();
}
