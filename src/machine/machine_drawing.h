#pragma once
// The local matrices the machine's drawing composes: every world transform is scaling, then a
// local turn, then the translation to the part's place, then the scene rotation.

#include "platform/math/matrix.h"

namespace machine_drawing {

using math::Scaling;
using math::Translation;
using math::YawPitchRoll;

// A turn about the view axis.
inline math::Matrix Roll(float angle) {
    return YawPitchRoll(0.0f, 0.0f, angle);
}

inline math::Matrix Yaw(float angle) {
    return YawPitchRoll(angle, 0.0f, 0.0f);
}

inline math::Matrix Pitch(float angle) {
    return YawPitchRoll(0.0f, angle, 0.0f);
}

}  // namespace machine_drawing
