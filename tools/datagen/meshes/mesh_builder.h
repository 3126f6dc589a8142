#pragma once
// A small mesh-building kit for the generated models: primitives with normals and texture
// coordinates, affine transforms in the game's conventions (row vectors, left-handed, +y up,
// +z away from the viewer) and merging of parts that carry their own material (subset) ids.
//
// Winding: a face is a front face when its vertices run clockwise as seen from the side it is
// meant to be seen from. For a triangle (a, b, c) that means cross(b - a, c - a) points out of
// the visible side; every primitive here builds its faces that way.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen::meshes {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 Cross(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
float Length(Vec3 a);
Vec3 Normalize(Vec3 a);

// Affine transform applied to row vectors: p' = p * M (the left matrix of a product acts first).
struct Xform {
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

    Vec3 Point(Vec3 p) const;
    Vec3 Direction(Vec3 d) const;
    float Determinant() const;
};

Xform operator*(const Xform& a, const Xform& b);  // a first, then b
Xform Translate(float x, float y, float z);
Xform Translate(Vec3 t);
Xform Scale(float x, float y, float z);
Xform Scale(float s);
Xform RotX(float a);  // pitch
Xform RotY(float a);  // yaw
Xform RotZ(float a);  // roll
// Roll about z, then pitch about x, then yaw about y: the game's rotation order.
Xform YawPitchRoll(float yaw, float pitch, float roll);

struct Vertex {
    Vec3 p;
    Vec3 n;
    Vec2 uv;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::array<std::uint32_t, 3>> faces;
    std::vector<int> materials;  // one per face: the subset the face belongs to

    // Appends another mesh; its faces keep their material unless one is given.
    Mesh& Add(const Mesh& part, int material = -1);
    Mesh& SetMaterial(int material);
    Mesh& Apply(const Xform& x);  // mirrors flip the winding so fronts stay fronts
    Mesh& FlipInside();           // turns the faces and normals inward (sky meshes)
    void Bounds(Vec3& lo, Vec3& hi) const;
    Mesh& Compact();  // drops vertices that no face uses
};

Mesh Transformed(Mesh m, const Xform& x);

// ---- Texture coordinates ------------------------------------------------------------------
// Box projection: each face is mapped by the axis its normal points along, stretched over the
// given box, so every side of a block shows the whole texture cell once (u grows to the right
// and v downward as the face is seen from outside).
void BoxMapUv(Mesh& m, Vec3 lo, Vec3 hi);
void BoxMapUv(Mesh& m);  // over the mesh's own bounds
// Planar projection onto x-y (as seen from -z), stretched over the mesh's bounds.
void PlanarMapUv(Mesh& m);

// ---- Primitives (material 0, texture coordinates in [0, 1]) --------------------------------
// Box centred on the origin with the given half sizes; bevel > 0 cuts every edge at 45 degrees.
Mesh Box(Vec3 half, float bevel = 0);
Mesh BoxAt(Vec3 centre, Vec3 half, float bevel = 0);
// Convex or simple polygon outline in the x-y plane (counter-clockwise as seen from -z, that is
// with +y up and +x right), extruded from z0 to z1 (z0 < z1) with an optional bevel on both caps.
Mesh Extrude(const std::vector<Vec2>& outline, float z0, float z1, float bevel = 0,
             float smoothAngleDeg = 30);
// Surface of revolution about the y axis: profile points (radius, y), swept from angle a0 to a1
// (radians, 0 = +x, growing toward -z seen from above ... full turn by default). u runs around
// the axis, v along the profile. Profiles that run from top to bottom face outward.
Mesh Lathe(const std::vector<Vec2>& profile, int segments, float smoothAngleDeg = 40, float a0 = 0,
           float a1 = 6.2831853f);
Mesh Sphere(float radius, int segments = 24, int rings = 12);
// Cylinder along y from y0 to y1 (y1 > y0), capped; radius may differ at both ends (cone).
Mesh Cylinder(float r0, float r1, float y0, float y1, int segments = 20);
Mesh Torus(float major, float minor, int segments = 24, int sides = 12);
// Flat annulus in the x-y plane facing -z (and +z when twoSided).
Mesh Ring(float inner, float outer, int segments, bool twoSided);
// Flat disc in the x-y plane facing -z.
Mesh Disc(float radius, int segments, bool twoSided);
// Rectangle in the x-y plane facing -z, centred, mapped 0..1.
Mesh Panel(float halfWidth, float halfHeight, bool twoSided);
// Flat polygon (any simple outline) in the x-y plane at z, facing -z, planar-mapped.
Mesh Flat(const std::vector<Vec2>& outline, float z, bool twoSided);

// Outline helpers.
std::vector<Vec2> CircleOutline(float radius, int segments, float phase = 0);
std::vector<Vec2> RoundedRect(float hx, float hy, float radius, int cornerSegments);
std::vector<Vec2> Reversed(std::vector<Vec2> outline);

constexpr float kPi = 3.14159265358979f;

}  // namespace datagen::meshes
