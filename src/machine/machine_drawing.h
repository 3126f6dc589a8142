#pragma once
// The local matrices the machine's drawing composes: every world transform is scaling, then a
// local turn, then the translation to the part's place, then the scene rotation.

#include "platform/math/matrix.h"

namespace machine_drawing {

inline math::Matrix Scaling(float x, float y, float z) {
    math::Matrix m;
    math::MatrixScaling(&m, x, y, z);
    return m;
}

inline math::Matrix Translation(float x, float y, float z) {
    math::Matrix m;
    math::MatrixTranslation(&m, x, y, z);
    return m;
}

inline math::Matrix YawPitchRoll(float yaw, float pitch, float roll) {
    math::Matrix m;
    math::MatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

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
