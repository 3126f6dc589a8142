#pragma once
// Matrix and vector functions with the semantics of the D3DX utility library the game was
// written against: row vectors (v' = v * M), left-handed coordinates, A * B applies A first,
// projection depth in 0..1. The names are the D3DX names without their prefix.

#include <cstdint>

namespace math {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    friend bool operator==(const Vec3&, const Vec3&) = default;

    // Component 0, 1 or 2 (x, y, z), as D3DXVECTOR3's float pointer indexes them: the field's
    // records walk their axes by number.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
};
static_assert(sizeof(Vec3) == 3 * sizeof(float));

struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// A 4 x 4 matrix laid out as D3DXMATRIX: _RC is row R, column C; the translation of an affine
// transform sits in _41, _42, _43.
struct Matrix {
    float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
    float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
    float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
    float _41 = 0, _42 = 0, _43 = 0, _44 = 0;

    float& m(int row, int col) { return (&_11)[row * 4 + col]; }
    float m(int row, int col) const { return (&_11)[row * 4 + col]; }
    const float* data() const { return &_11; }
    float* data() { return &_11; }

    friend Matrix operator*(const Matrix& a, const Matrix& b);
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// The area of the render target that the projection maps to (D3DVIEWPORT9): pixels from the
// top-left corner, depth range MinZ..MaxZ.
struct Viewport {
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

inline constexpr float kPi = 3.14159265358979323846f;

Matrix* MatrixIdentity(Matrix* out);
Matrix MatrixIdentity();

// The same transforms as values, for composing world matrices in expressions.
Matrix Scaling(float sx, float sy, float sz);
Matrix Scaling(float s);
Matrix Translation(float x, float y, float z);
Matrix RotationX(float angle);
Matrix RotationZ(float angle);
Matrix YawPitchRoll(float yaw, float pitch, float roll);
// out = a * b: a applied first.
Matrix* MatrixMultiply(Matrix* out, const Matrix* a, const Matrix* b);
Matrix* MatrixScaling(Matrix* out, float sx, float sy, float sz);
Matrix* MatrixTranslation(Matrix* out, float x, float y, float z);
// Rotations by `angle` radians, clockwise when looking along the axis towards the origin
// (left-handed): RotationZ turns +x towards +y.
Matrix* MatrixRotationX(Matrix* out, float angle);
Matrix* MatrixRotationY(Matrix* out, float angle);
Matrix* MatrixRotationZ(Matrix* out, float angle);
// About an arbitrary axis (normalised here; a zero axis leaves cos(angle) on the diagonal).
Matrix* MatrixRotationAxis(Matrix* out, const Vec3* axis, float angle);
// Roll about z first, then pitch about x, then yaw about y.
Matrix* MatrixRotationYawPitchRoll(Matrix* out, float yaw, float pitch, float roll);
Matrix* MatrixLookAtLH(Matrix* out, const Vec3* eye, const Vec3* at, const Vec3* up);
// Depth 0 at the near plane and 1 at the far plane; fovY in radians, aspect = width / height.
Matrix* MatrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zn, float zf);
// Orthographic, left-handed: depth 0 at zn, 1 at zf.
Matrix* MatrixOrthoOffCenterLH(Matrix* out, float l, float r, float b, float t, float zn, float zf);
Matrix* MatrixTranspose(Matrix* out, const Matrix* m);
// The inverse, or null (out unchanged) when m is singular; the determinant when asked.
Matrix* MatrixInverse(Matrix* out, float* determinant, const Matrix* m);

float Vec3Length(const Vec3* v);
float Vec3Dot(const Vec3* a, const Vec3* b);
Vec3* Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b);
// A zero vector normalises to zero.
Vec3* Vec3Normalize(Vec3* out, const Vec3* v);
// (x, y, z, 1) * m divided by the resulting w.
Vec3* Vec3TransformCoord(Vec3* out, const Vec3* v, const Matrix* m);
// (x, y, z, 0) * m: directions, no translation.
Vec3* Vec3TransformNormal(Vec3* out, const Vec3* v, const Matrix* m);
// (x, y, z, 1) * m without the divide.
Vec4* Vec3Transform(Vec4* out, const Vec3* v, const Matrix* m);
// Object space to screen pixels: world, view, projection (each may be null for identity), the
// divide by w, then the viewport (y grows downwards, z mapped to MinZ..MaxZ).
Vec3* Vec3Project(Vec3* out, const Vec3* v, const Viewport* viewport, const Matrix* projection,
                  const Matrix* view, const Matrix* world);

// Value-returning conveniences.
inline Vec3 Normalize(Vec3 v) {
    Vec3 r;
    Vec3Normalize(&r, &v);
    return r;
}
inline float Dot(Vec3 a, Vec3 b) {
    return Vec3Dot(&a, &b);
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    Vec3 r;
    Vec3Cross(&r, &a, &b);
    return r;
}

}  // namespace math
