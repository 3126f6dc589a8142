#pragma once
// Composite shapes shared by the model families, built from the primitives of mesh_builder.h.

#include <vector>

#include "meshes/mesh_builder.h"

namespace datagen::meshes {

// Gives a part box-projected texture coordinates over its own bounds (each side one cell).
Mesh Mapped(Mesh m);

// A grid of bevelled bricks filling the box of the given half sizes: nx by ny by nz bricks with
// a small gap between them, so a large block reads as rows of single blocks.
Mesh Cells(Vec3 half, int nx, int ny, int nz, float bevel = 0.6f, float gap = 0.25f);

// Prism of an outline in the y-z plane, given as (z, y) points, extruded along x.
Mesh PrismX(const std::vector<Vec2>& zy, float x0, float x1, float bevel = 0);
// Prism of an outline in the x-z plane, given as (x, z) points, extruded along y.
Mesh PrismY(const std::vector<Vec2>& xz, float y0, float y1, float bevel = 0);

// Turns a mesh built along y so that its axis runs along x or z.
Mesh AlongX(Mesh m);
Mesh AlongZ(Mesh m);

// The twelve edges of a box as square bars of the given thickness, just inside the box.
Mesh Frame(Vec3 half, float thickness);

// A flat rectangular frame in the x-y plane between z0 and z1, bars t wide.
Mesh FlatFrame(float hx, float hy, float t, float z0, float z1);

// Capsule along y: a cylinder of the given radius between y0 and y1 with round ends.
Mesh Capsule(float radius, float y0, float y1, int segments = 20);

// Lathe of a profile given as (radius, y) from top to bottom, smoothed.
Mesh Round(const std::vector<Vec2>& profile, int segments = 24);

// Rod (capped cylinder) from a to b.
Mesh Rod(Vec3 a, Vec3 b, float radius, int segments = 10);

// Part of a torus about the y axis, from angle a0 to a1 (radians, a0 < a1), its tube closed
// flat at both ends and rounded off by a sphere there.
Mesh TorusArc(float major, float minor, float a0, float a1, int segments = 16, int sides = 10);

// Sector of a sphere about the y axis between angles a0 and a1, closed by its two flat sides.
Mesh SphereSector(float radius, float a0, float a1, int segments = 8, int rings = 12);

// Band of a sphere about the y axis between heights y0 > y1 (a zone), closed flat at both cuts.
Mesh SphereZone(float radius, float yTop, float yBottom, int segments = 24, int rings = 8);

// Star outline with `points` tips in the x-y plane.
std::vector<Vec2> StarOutline(int points, float outer, float inner, float phase = kPi / 2);

// Cone along y from a base of radius r at y0 to its tip at y1 (either direction).
Mesh Cone(float r, float y0, float y1, int segments = 12);

}  // namespace datagen::meshes
