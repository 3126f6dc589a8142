#pragma once
// The length of one update step: the per-frame driver cuts the frame time into steps of at
// most this many seconds.

inline constexpr float FIXED_TIME_STEP = 0.02f;
