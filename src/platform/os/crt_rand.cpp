#include "platform/os/crt_rand.h"

namespace os {
namespace {
uint32_t g_State = 1;  // the runtime's state before any srand
}

int Rand() {
    g_State = g_State * 214013u + 2531011u;
    return static_cast<int>((g_State >> 16) & 0x7FFFu);
}

void Srand(uint32_t seed) {
    g_State = seed;
}

uint32_t RandState() {
    return g_State;
}

void SetRandState(uint32_t state) {
    g_State = state;
}

}  // namespace os
