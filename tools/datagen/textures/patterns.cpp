/*
 * Computes repeating patterns as pure functions of a pixel position, with no stored state, so
 * pixels can be evaluated in any order. The cell patterns look through the lattice points around
 * the pixel and keep the two nearest distances, whose difference vanishes on a cell edge. The
 * one-dimensional helpers reduce a coordinate to its place within one period.
 */
#include "textures/patterns.h"

#include <algorithm>
#include <cmath>

#include "datagen/image/noise.h"

namespace datagen::textures {

CellDistances Voronoi(float x, float y, int size, int cells, float jitter, uint32_t seed) {
    const float cell = static_cast<float>(size) / static_cast<float>(cells);
    const int cx = static_cast<int>(std::floor(x / cell));
    const int cy = static_cast<int>(std::floor(y / cell));
    CellDistances out{1e9f, 1e9f, 0};
    // Two cells each way are needed: at jitter 1 the pixel's own point can be 1.41 cells away,
    // while one two cells off can be as near as 1.
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            // Wraps the index into 0..cells - 1, negatives included: with 6 cells, -1 becomes 5.
            // Hashing the wrapped index but placing the point by the unwrapped one makes the
            // pattern repeat across the border.
            const int gx = ((cx + i) % cells + cells) % cells;
            const int gy = ((cy + j) % cells + cells) % cells;
            const float px = (static_cast<float>(cx + i) + 0.5f +
                              jitter * (image::HashUnit(gx, gy, seed) - 0.5f)) *
                             cell;
            const float py = (static_cast<float>(cy + j) + 0.5f +
                              jitter * (image::HashUnit(gx, gy, seed + 1) - 0.5f)) *
                             cell;
            const float d = std::hypot(px - x, py - y);
            if (d < out.f1) {
                // The old nearest point becomes the second nearest, so it must be saved before f1
                // is overwritten.
                out.f2 = out.f1;
                out.f1 = d;
                out.id = image::Hash(gx, gy, seed + 2);
            } else if (d < out.f2) {
                out.f2 = d;
            }
        }
    }
    return out;
}

float HexEdgeDistance(float x, float y, int size, int cols, int rows) {
    // Hex centres on a rectangular lattice with every other row shifted by half a column.
    const float w = static_cast<float>(size) / static_cast<float>(cols);
    const float h = static_cast<float>(size) / static_cast<float>(rows);
    float best = 1e9f;
    float second = 1e9f;
    const int r0 = static_cast<int>(std::floor(y / h));
    const int c0 = static_cast<int>(std::floor(x / w));
    for (int r = r0 - 1; r <= r0 + 1; ++r) {
        for (int c = c0 - 1; c <= c0 + 1; ++c) {
            // The double remainder keeps the odd-row test right for row -1, which is visited at
            // the top of the tile.
            const float px = (static_cast<float>(c) + ((r % 2 + 2) % 2 == 1 ? 0.5f : 0.0f)) * w;
            const float py = static_cast<float>(r) * h;
            // Rescales rows to 0.866 of a column width, the row spacing of regular hexagons,
            // whatever cols and rows are.
            const float d = std::hypot(px - x, (py - y) * w / h * 0.866f);
            if (d < best) {
                second = best;
                best = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // Between two centres, half the difference is the distance to the midline: 10 and 14 px give
    // 2.
    return (second - best) * 0.5f;
}

float Tri(float v, float period) {
    // floor, unlike truncation, keeps t within 0..1 for negative v too.
    const float t = v / period - std::floor(v / period);
    return 1.0f - std::fabs(2.0f * t - 1.0f);
}

float GridDistance(float v, float spacing) {
    const float t = v - spacing * std::floor(v / spacing);
    // For v = 70 and spacing 64, t is 6 and the result min(6, 58) = 6.
    return std::min(t, spacing - t);
}

}  // namespace datagen::textures
