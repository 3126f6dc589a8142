#pragma once
// Repeating patterns shared by the floors, the block atlases and the model skins. Every
// function takes pixel coordinates and a period in pixels, so a picture whose size is a
// multiple of the period tiles seamlessly.

#include <cstdint>

namespace datagen::textures {

// Distance to the nearest and second-nearest of a periodic set of jittered points (one per
// cell of a grid of `cells` x `cells` over `size` pixels); edges of the cells lie where the
// two are equal.
struct CellDistances {
    float f1 = 0, f2 = 0;
    uint32_t id = 0;  // which point is nearest
};
CellDistances Voronoi(float x, float y, int size, int cells, float jitter, uint32_t seed);

// Hexagonal cells: distance (pixels) from the nearest cell edge, cols hexes across and rows
// down a tile of `size` pixels (rows must be even).
float HexEdgeDistance(float x, float y, int size, int cols, int rows);

// Smooth triangle wave 0..1..0 with the given period.
float Tri(float v, float period);
// Distance in pixels to the nearest grid line of the given spacing.
float GridDistance(float v, float spacing);

}  // namespace datagen::textures
