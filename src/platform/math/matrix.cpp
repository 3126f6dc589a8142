/*
 * Builds and combines 4 x 4 transforms for row vectors, and applies them to points and directions.
 * The pointer functions write to out and return it, so calls can be nested; the value versions
 * wrap them. Most builders start from an identity or all-zero matrix and set just the elements
 * that differ. Transforms chain from left to right, which is how Vec3Project joins world, view and
 * projection before it divides by w and maps to the viewport.
 */
#include "platform/math/matrix.h"

#include <cmath>

namespace math {

// Each row of a is carried through b, so v * (a * b) equals (v * a) * b. Order matters: Scaling(2)
// * Translation(5, 0, 0) takes x = 1 to 7, while the reverse order takes it to 12.
Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m(i, j) = a.m(i, 0) * b.m(0, j) + a.m(i, 1) * b.m(1, j) + a.m(i, 2) * b.m(2, j) +
                        a.m(i, 3) * b.m(3, j);
        }
    }
    return r;
}

Matrix Scaling(float sx, float sy, float sz) {
    Matrix m;
    MatrixScaling(&m, sx, sy, sz);
    return m;
}

Matrix Scaling(float s) {
    return Scaling(s, s, s);
}

Matrix Translation(float x, float y, float z) {
    Matrix m;
    MatrixTranslation(&m, x, y, z);
    return m;
}

Matrix RotationX(float angle) {
    Matrix m;
    MatrixRotationX(&m, angle);
    return m;
}

Matrix RotationZ(float angle) {
    Matrix m;
    MatrixRotationZ(&m, angle);
    return m;
}

Matrix YawPitchRoll(float yaw, float pitch, float roll) {
    Matrix m;
    MatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

Matrix MatrixIdentity() {
    Matrix m;
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

Matrix* MatrixIdentity(Matrix* out) {
    *out = MatrixIdentity();
    return out;
}

Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    *out = *a * *b;  // computed into a temporary first, so out may alias a or b
    return out;
}

Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz) {
    *out = Matrix{};
    out->_11 = sx;
    out->_22 = sy;
    out->_33 = sz;
    // Matrix{} is all zeros, so this element has to be set as well. With 0 here, points would get
    // w = 0 and a translation multiplied on afterwards would have no effect.
    out->_44 = 1.0f;
    return out;
}

Matrix* MatrixTranslation(Matrix* out, float x, float y, float z) {
    *out = MatrixIdentity();
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

// Turns +y towards +z: at a quarter turn (0, 1, 0) picks up row 2 and becomes (0, 0, 1).
Matrix* MatrixRotationX(Matrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = MatrixIdentity();
    out->_22 = c;
    out->_23 = s;
    out->_32 = -s;
    out->_33 = c;
    return out;
}

// The sine signs are mirrored compared with the X and Z rotations because the cycle runs from z to
// x: a quarter turn takes (0, 0, 1) to (1, 0, 0).
Matrix* MatrixRotationY(Matrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = MatrixIdentity();
    out->_11 = c;
    out->_13 = -s;
    out->_31 = s;
    out->_33 = c;
    return out;
}

Matrix* MatrixRotationZ(Matrix* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = MatrixIdentity();
    out->_11 = c;
    out->_12 = s;
    out->_21 = -s;
    out->_22 = c;
    return out;
}

Matrix* MatrixRotationAxis(Matrix* out, const Vec3* axis, float angle) {
    Vec3 n;
    Vec3Normalize(&n, axis);
    // Rodrigues' rotation formula, with t weighting the part along the axis. For the axis (0, 0,
    // 1) it reduces to _11 = c, _12 = s, _21 = -s and _33 = t + c = 1, the same as
    // MatrixRotationZ.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = MatrixIdentity();
    out->_11 = t * n.x * n.x + c;
    out->_12 = t * n.x * n.y + s * n.z;
    out->_13 = t * n.x * n.z - s * n.y;
    out->_21 = t * n.x * n.y - s * n.z;
    out->_22 = t * n.y * n.y + c;
    out->_23 = t * n.y * n.z + s * n.x;
    out->_31 = t * n.x * n.z + s * n.y;
    out->_32 = t * n.y * n.z - s * n.x;
    out->_33 = t * n.z * n.z + c;
    return out;
}

Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll) {
    Matrix z, x, y;
    MatrixRotationZ(&z, roll);
    MatrixRotationX(&x, pitch);
    MatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

Matrix* MatrixLookAtLH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up) {
    // Builds the camera's forward, right and up axes in that order, each from the ones before. up
    // need not be perpendicular to the view direction, but must not be parallel to it: the cross
    // product would vanish and leave both the x and y axes zero. yaxis needs no normalising, being
    // the cross product of two perpendicular unit vectors.
    const Vec3 zaxis = Normalize(*at - *eye);
    const Vec3 xaxis = Normalize(Cross(*up, zaxis));
    const Vec3 yaxis = Cross(zaxis, xaxis);
    *out = MatrixIdentity();
    // The axes go into columns, which makes this the inverse of the camera's own rotation. The
    // fourth row then moves eye to the origin.
    out->_11 = xaxis.x;
    out->_21 = xaxis.y;
    out->_31 = xaxis.z;
    out->_12 = yaxis.x;
    out->_22 = yaxis.y;
    out->_32 = yaxis.z;
    out->_13 = zaxis.x;
    out->_23 = zaxis.y;
    out->_33 = zaxis.z;
    out->_41 = -Dot(xaxis, *eye);
    out->_42 = -Dot(yaxis, *eye);
    out->_43 = -Dot(zaxis, *eye);
    return out;
}

Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zn, float zf) {
    // The cotangent of half the angle scales the top edge of the view to y = 1 after the divide. A
    // fovY of 90 degrees gives yScale 1, and an aspect of 2 then gives xScale 0.5.
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    *out = Matrix{};
    out->_11 = xScale;
    out->_22 = yScale;
    // With zn = 1 and zf = 101 this is 1.01 and _43 is -1.01. Depth z = 1 gives 0, and z = 101
    // gives 101, which becomes 1 once divided by w. zn and zf must differ.
    out->_33 = zf / (zf - zn);
    // Copies the view-space z into w, so the later divide makes distant things smaller; _44 stays
    // 0 for the same reason.
    out->_34 = 1.0f;
    out->_43 = -zn * zf / (zf - zn);
    return out;
}

Matrix* MatrixOrthoOffCenterLH(Matrix* out, float l, float r, float b, float t, float zn,
                               float zf) {
    *out = MatrixIdentity();
    // Maps l..r and b..t to -1..1. With l = 0 and r = 800, _11 is 0.0025 and _41 is -1, so x = 800
    // lands on 1. Passing b = 600 and t = 0 makes y grow downwards. Opposite bounds must differ.
    out->_11 = 2.0f / (r - l);
    out->_22 = 2.0f / (t - b);
    out->_33 = 1.0f / (zf - zn);
    out->_41 = (l + r) / (l - r);
    out->_42 = (t + b) / (b - t);
    out->_43 = zn / (zn - zf);
    return out;
}

Matrix* MatrixTranspose(Matrix* out, const Matrix* m) {
    // Filled separately because out may be the same matrix as m.
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m(i, j) = m->m(j, i);
    *out = r;
    return out;
}

Matrix* MatrixInverse(Matrix* out, float* determinant, const Matrix* m) {
    // Computes the adjugate, the transposed matrix of cofactors, and divides it by the
    // determinant. Indices are row * 4 + column, so a[6] is _23.
    const float* a = m->data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row of m, reusing the cofactors in the first column of inv.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (determinant != nullptr) *determinant = det;
    // Only an exact zero counts as singular. The determinant has already been stored by then, so
    // the caller gets it in this case too.
    if (det == 0.0f) return nullptr;
    Matrix r;
    for (int i = 0; i < 16; ++i)
        r.data()[i] = inv[i] / det;
    *out = r;
    return out;
}

float Vec3Length(const Vec3* v) {
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

float Vec3Dot(const Vec3* a, const Vec3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// The braces build a complete temporary before the assignment, so out may be a or b.
Vec3* Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    return out;
}

Vec3* Vec3Normalize(Vec3* out, const Vec3* v) {
    const float len = Vec3Length(v);
    *out = len > 0.0f ? Vec3{v->x / len, v->y / len, v->z / len} : Vec3{};
    return out;
}

Vec4* Vec3Transform(Vec4* out, const Vec3* v, const Matrix* m) {
    *out = {v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41,
            v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
            v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43,
            v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44};
    return out;
}

Vec3* Vec3TransformCoord(Vec3* out, const Vec3* v, const Matrix* m) {
    Vec4 r;
    Vec3Transform(&r, v, m);
    // A w of 0 gives the point (0, 0, 0) instead of infinities.
    const float invW = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    *out = {r.x * invW, r.y * invW, r.z * invW};
    return out;
}

// Leaves out the fourth row and does not renormalise, so a scaling matrix changes the length of
// the result.
Vec3* Vec3TransformNormal(Vec3* out, const Vec3* v, const Matrix* m) {
    *out = {v->x * m->_11 + v->y * m->_21 + v->z * m->_31,
            v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
            v->x * m->_13 + v->y * m->_23 + v->z * m->_33};
    return out;
}

Vec3* Vec3Project(Vec3* out, const Vec3* v, const Viewport* viewport, const Matrix* projection,
                  const Matrix* view, const Matrix* world) {
    Matrix m = MatrixIdentity();
    if (world != nullptr) m = m * *world;
    if (view != nullptr) m = m * *view;
    if (projection != nullptr) m = m * *projection;
    Vec3 p;
    Vec3TransformCoord(&p, v, &m);
    if (viewport != nullptr) {
        // Takes -1..1 to pixels: with X = 0 and Width = 800, -0.5 becomes 200. The y line
        // subtracts instead, so y = 1 lands on the top edge.
        p.x = static_cast<float>(viewport->X) +
              (1.0f + p.x) * static_cast<float>(viewport->Width) * 0.5f;
        p.y = static_cast<float>(viewport->Y) +
              (1.0f - p.y) * static_cast<float>(viewport->Height) * 0.5f;
        p.z = viewport->MinZ + p.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = p;
    return out;
}

}  // namespace math
