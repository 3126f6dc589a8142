#pragma once
// Short builders of the matrices drawing tests expect the scene code to set, so an expected
// world transform reads like the product it is: Sc(...) * Ypr(...) * Tr(...).

#include "platform/math/matrix.h"

namespace testsupport::matrices {

inline math::Matrix Sc(float x, float y, float z) {
    math::Matrix m;
    math::MatrixScaling(&m, x, y, z);
    return m;
}
inline math::Matrix Sc(float s) {
    return Sc(s, s, s);
}
inline math::Matrix Tr(float x, float y, float z) {
    math::Matrix m;
    math::MatrixTranslation(&m, x, y, z);
    return m;
}
inline math::Matrix Rx(float a) {
    math::Matrix m;
    math::MatrixRotationX(&m, a);
    return m;
}
inline math::Matrix Rz(float a) {
    math::Matrix m;
    math::MatrixRotationZ(&m, a);
    return m;
}
inline math::Matrix Ypr(float yaw, float pitch, float roll) {
    math::Matrix m;
    math::MatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

}  // namespace testsupport::matrices
