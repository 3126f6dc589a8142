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

// Capsule along y: a cylinder of the given radius between y0 and y1 with round ends.
Mesh Capsule(float radius, float y0, float y1, int segments = 20);

// Lathe of a profile given as (radius, y) from top to bottom, smoothed.
Mesh Round(const std::vector<Vec2>& profile, int segments = 24);

}  // namespace datagen::meshes
