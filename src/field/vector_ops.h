#pragma once
// Small vector helpers of the ball and block rules. Normalising a zero vector gives zero, and
// no helper can produce a NaN from finite input.

#include <algorithm>
#include <cmath>

#include "platform/math/matrix.h"

namespace field {

inline math::Vec3 Normalised(const math::Vec3& v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 0.0f, 0.0f};
    return {v[0] / length, v[1] / length, v[2] / length};
}

inline void Normalise(math::Vec3& v) {
    v = Normalised(v);
}

// The square root of a value held within 0..1 (rounding can take 1 - a^2 below 0).
inline float UnitSqrt(float value) {
    return std::sqrt(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace field
