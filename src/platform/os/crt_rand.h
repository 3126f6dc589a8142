#pragma once
// The random generator of the Windows C runtime, which the game's arithmetic is written for:
// a 15-bit result, RAND_MAX 32767.

#include <cstdint>

namespace os {

inline constexpr int kRandMax = 32767;

// rand(): s = s * 214013 + 2531011; result (s >> 16) & 0x7FFF.
int Rand();
// srand(seed).
void Srand(uint32_t seed);
// The generator's state (tests and the headless player save and restore it).
uint32_t RandState();
void SetRandState(uint32_t state);

}  // namespace os
