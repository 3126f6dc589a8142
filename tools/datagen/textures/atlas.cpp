// The two block atlases bt_1.jpg and bt_2.jpg: 8 x 8 cells of 128 pixels. The game multiplies
// a cell by the block's colour, so cells are light and nearly neutral, each with a pattern of
// its own. Every cell is painted 120 pixels wide and padded by repeating its border pixels, so
// mip levels do not blur a neighbour's pattern into it. A few cells of the first atlas are
// also the skins of bonuses, enemies and the parachute crate and are painted for them.

#include <cmath>

#include "datagen/image/noise.h"
#include "textures/patterns.h"
#include "textures/style.h"
#include "textures/texture_jobs.h"

namespace datagen::textures {

namespace {

using image::Clamp01;
using image::Lerp;
using image::Rgb;
using image::Scale;
using image::SmoothStep;

constexpr int kCell = 128;
constexpr int kPad = 4;
constexpr int kInner = kCell - 2 * kPad;  // 120
constexpr float kS = static_cast<float>(kInner);
constexpr float kPi = 3.14159265f;

// Light, nearly neutral tints that vary the cells without fighting the block colours.
Color Tint(int i) {
    const uint32_t tints[] = {0xf4f6fa, 0xf8f2e8, 0xe8f0f8, 0xf0f0f0,
                              0xeef6f0, 0xf6eef4, 0xfaf6ea, 0xe6ecf4};
    // The double remainder keeps the index in 0..7 for negative input too: -1 gives (-1 + 8) % 8 =
    // 7.
    return Rgb(tints[((i % 8) + 8) % 8]);
}

// Bevelled square: light factor of a bevel `w` wide round the cell's inner edge.
float CellBevel(float x, float y, float w, float radius) {
    // The box is centred at 60 with half-size 60, so its edge coincides with the border of the
    // painted area.
    auto sdf = [&](float px, float py) {
        return image::SdRoundedBox(px, py, kS / 2, kS / 2, kS / 2, kS / 2, radius);
    };
    return image::BevelLight(sdf, x, y, w);
}

float Noise(float x, float y, int cells, int octaves, uint32_t seed) {
    // Coordinates are scaled so that `cells` noise units span the 120 pixels, whatever the pixel
    // position: with 6 cells, x = 60 samples at 3.
    return image::Fbm(x * static_cast<float>(cells) / kS, y * static_cast<float>(cells) / kS,
                      octaves, 0, seed);
}

// A symbol drawn into symbol cells: signed distance of shape `kind` centred in the cell.
float SymbolSdf(int kind, float x, float y) {
    const float cx = kS / 2;
    const float cy = kS / 2;
    // Distances are negative inside the shape and in pixels, which the half-pixel edge blend and
    // the bevel in CellPixel depend on.
    switch (kind % 8) {
        case 0:
            return image::SdCircle(x, y, cx, cy, 30);
        case 1:
            return image::SdPolygon(x, y, image::StarPoints({cx, cy + 3}, 5, 40, 17, 0));
        case 2:  // diamond
            // |dx| + |dy| grows by 1.414 for each pixel moved square to an edge, so the factor
            // 0.7071 turns it back into pixels.
            return (std::fabs(x - cx) + std::fabs(y - cy) - 38) * 0.7071f;
        case 3:  // cross
            // The minimum of two distances is the union of the shapes, here a horizontal and a
            // vertical bar.
            return std::min(image::SdRoundedBox(x, y, cx, cy, 36, 11, 4),
                            image::SdRoundedBox(x, y, cx, cy, 11, 36, 4));
        case 4:  // up arrow
            return image::SdPolygon(x, y,
                                    {{cx, 18},
                                     {cx + 34, 56},
                                     {cx + 12, 56},
                                     {cx + 12, 100},
                                     {cx - 12, 100},
                                     {cx - 12, 56},
                                     {cx - 34, 56}});
        case 5:  // lightning
            return image::SdPolygon(x, y,
                                    {{cx + 10, 14},
                                     {cx - 26, 66},
                                     {cx - 2, 66},
                                     {cx - 12, 106},
                                     {cx + 28, 50},
                                     {cx + 4, 50}});
        case 6:  // ring
            // The absolute value measures from the circle line itself, and taking off 8 leaves a
            // band from radius 24 to 40.
            return std::fabs(image::SdCircle(x, y, cx, cy, 32)) - 8;
        default:  // hexagon
        {
            std::vector<image::Vec2> hex;
            for (int i = 0; i < 6; ++i) {
                const float a = static_cast<float>(i) * kPi / 3;
                hex.push_back({cx + 38 * std::cos(a), cy + 38 * std::sin(a)});
            }
            return image::SdPolygon(x, y, hex);
        }
    }
}

// Pixel (x, y) (0..120) of the cell of family f, variant v.
Color CellPixel(int family, int v, uint32_t seed, float x, float y) {
    // The step of 3 gives the four variants of a family different tints; family 0 takes entries 0,
    // 3, 6 and 1.
    const Color base = Tint(family + v * 3);
    const float grain = Noise(x, y, 6, 4, seed);
    Color c = Scale(base, 0.86f + 0.14f * grain);
    switch (family) {
        case 0: {  // bevelled tile with an inset panel
            // The inset is 14, 22, 30 or 38 pixels. The outline below is a groove 4 pixels wide
            // centred on the panel edge, and the panel within it is slightly darker than the
            // frame.
            const float inset = 14.0f + 8.0f * static_cast<float>(v);
            const float d =
                image::SdRoundedBox(x, y, kS / 2, kS / 2, kS / 2 - inset, kS / 2 - inset, 6);
            if (std::fabs(d) < 2) c = Scale(c, 0.7f);
            if (d < -2) c = Scale(c, 0.94f);
            break;
        }
        case 1: {  // bricks
            // Three to six rows, so bricks are 40, 30, 24 or 20 pixels high and a whole number of
            // rows fills the cell.
            const float rows = 3.0f + static_cast<float>(v);
            const float h = kS / rows;
            const int row = static_cast<int>(y / h);
            const float w = kS / (v % 2 == 0 ? 2.0f : 3.0f);
            // Odd rows shift by half a brick to break the vertical joints. The shift can push the
            // column index one past the last whole brick: with w = 60, x = 119.5 becomes 149.5 and
            // falls in column 2, which simply gets its own shade.
            const float bx = x + (row % 2 == 1 ? w / 2 : 0);
            const float mortar = std::min(GridDistance(bx, w), GridDistance(y, h));
            c = Scale(c, 0.8f + 0.2f * image::HashUnit(static_cast<int>(bx / w), row, seed));
            c = Lerp(Rgb(0x9a9ca0), c, SmoothStep(1.5f, 3.5f, mortar));
            break;
        }
        case 2: {  // checker
            const int n = 2 + v * 2;
            const float s = kS / static_cast<float>(n);
            if ((static_cast<int>(x / s) + static_cast<int>(y / s)) % 2 == 0) c = Scale(c, 0.72f);
            break;
        }
        case 3: {  // diagonal stripes
            const float period = 16.0f + 10.0f * static_cast<float>(v);
            // x - y goes down to -119, so adding 240 keeps the argument positive for the stripes
            // that run the other way.
            const float t = Tri(v % 2 == 0 ? x + y : x - y + 240, period);
            c = Scale(c, 0.72f + 0.28f * SmoothStep(0.4f, 0.6f, t));
            break;
        }
        case 4: {  // rivet plate
            const float spacing = kS / static_cast<float>(2 + v);
            // Taking off half a spacing puts the rivets in the middle of their squares rather than
            // on the cell border. With a spacing of 60 they sit at 30 and 90 on each axis.
            const float rx = GridDistance(x - spacing / 2, spacing);
            const float ry = GridDistance(y - spacing / 2, spacing);
            const float r = std::hypot(rx, ry);
            if (r < 6)
                c = Lerp(Rgb(0xffffff), Scale(base, 0.6f), Clamp01(r / 6));
            else if (r < 8)
                c = Scale(c, 0.75f);
            break;
        }
        case 5: {  // slots
            const float n = 4.0f + 2.0f * static_cast<float>(v);
            const float s = kS / n;
            // Swapping the axes lets one test draw upright slots for even variants and level ones
            // for odd variants; `b` runs along the slot and keeps its ends 18 pixels from the
            // border.
            const float a = v % 2 == 0 ? x : y;
            const float b = v % 2 == 0 ? y : x;
            if (GridDistance(a - s / 2, s) < s * 0.22f && b > 18 && b < kS - 18)
                c = Scale(c, 0.55f);
            break;
        }
        case 6: {  // hex mesh
            const int cols = 3 + v;
            const float e = HexEdgeDistance(x, y, static_cast<int>(kS), cols, 2 * cols);
            c = Scale(c, 0.68f + 0.32f * SmoothStep(0.8f, 3.0f, e));
            break;
        }
        case 7: {  // circuit traces
            const float s = kS / 6;
            const int cx = static_cast<int>(x / s);
            const int cy = static_cast<int>(y / s);
            // The cell is split into 6 x 6 tiles of 20 pixels, and every pixel of a tile gets the
            // same hash. Its low three bits switch on a horizontal line, a vertical line and a
            // small ring. Lines pass through the tile centre, so those of neighbouring tiles join
            // up.
            const uint32_t h = image::Hash(cx, cy, seed + static_cast<uint32_t>(v));
            const float lx = std::fmod(x, s) - s / 2;
            const float ly = std::fmod(y, s) - s / 2;
            // Starts far away, so a tile with none of the three bits set stays blank.
            float t = 1e9f;
            if (h & 1u) t = std::min(t, std::fabs(ly));
            if (h & 2u) t = std::min(t, std::fabs(lx));
            if (h & 4u) t = std::min(t, std::fabs(std::hypot(lx, ly) - 5));
            if (t < 2) c = Scale(c, 0.62f);
            break;
        }
        case 8: {  // perforation
            const float s = kS / static_cast<float>(4 + 2 * v);
            const float r = std::hypot(GridDistance(x - s / 2, s), GridDistance(y - s / 2, s));
            // A hole is darkest in the middle, at 0.55, and rises to about 0.61 at its rim, which
            // makes it look hollow.
            if (r < s * 0.28f) c = Scale(c, 0.55f + 0.2f * r / s);
            break;
        }
        case 9: {  // rings
            const float r = std::hypot(x - kS / 2, y - kS / 2);
            c = Scale(c, 0.75f + 0.25f * SmoothStep(0.3f, 0.7f,
                                                    Tri(r, 12.0f + 6.0f * static_cast<float>(v))));
            break;
        }
        case 10: {  // marble
            // Straight slanted bands are displaced by noise scaled to 70 pixels, which bends them
            // into wandering veins.
            const float vein = Tri(x * 0.6f + y * 0.4f + 70 * Noise(x, y, 3, 5, seed + 9),
                                   40.0f + 10 * static_cast<float>(v));
            c = Scale(c, 0.78f + 0.22f * SmoothStep(0.2f, 0.95f, vein));
            break;
        }
        case 11: {  // stones
            const CellDistances d = Voronoi(x, y, static_cast<int>(kS), 3 + v, 0.8f, seed);
            // The difference between the two nearest distances falls to zero where two stones
            // meet, so a small value marks the joint.
            const float edge = d.f2 - d.f1;
            c = Scale(c, 0.8f + 0.2f * static_cast<float>(d.id % 5) / 4);
            c = Lerp(Scale(base, 0.55f), c, SmoothStep(1, 4, edge));
            break;
        }
        case 12: {  // chevrons
            const float period = 24.0f + 8.0f * static_cast<float>(v);
            const float t =
                Tri(y + std::fabs(x - kS / 2) * (v % 2 == 0 ? 0.8f : -0.8f) + 200, period);
            c = Scale(c, 0.72f + 0.28f * SmoothStep(0.45f, 0.55f, t));
            break;
        }
        case 13: {  // tread plate
            const float s = kS / static_cast<float>(4 + v);
            const float u = std::fmod(x, s) - s / 2;
            const float w = std::fmod(y, s) - s / 2;
            const bool odd = (static_cast<int>(x / s) + static_cast<int>(y / s)) % 2 == 1;
            // Turns the tile's axes by 45 degrees, in opposite directions on odd and even tiles,
            // so neighbouring ridges lie across each other.
            const float a = (odd ? u + w : u - w) * 0.7071f;
            const float b = (odd ? u - w : u + w) * 0.7071f;
            if (image::SdRoundedBox(a, b, 0, 0, s * 0.32f, s * 0.09f, s * 0.09f) < 0)
                c = Lerp(c, Rgb(0xffffff), 0.5f);
            else
                c = Scale(c, 0.88f);
            break;
        }
        case 14: {  // brushed metal or wood grain
            // The first two variants stretch noise along x into fine streaks; the other two bend
            // narrow stripes with noise to look like wood.
            const float g = v < 2 ? image::Fbm(x * 0.03f, y * 0.8f, 3, 0, seed)
                                  : Tri(y * 2 + 14 * Noise(x, y, 3, 4, seed), 9);
            c = Scale(c, 0.8f + 0.2f * g);
            if (v % 2 == 1 && std::fmod(y, 40.0f) < 2) c = Scale(c, 0.7f);
            break;
        }
        default: {  // embossed symbol on a plain tile
            auto sdf = [&](float px, float py) {
                // The seed's parity picks the half of the symbol set. Family 15 falls on odd
                // indexes in the first atlas, so its seeds are odd and it shows shapes 4 to 7:
                // index 15 has seed 465 and variant 0, giving the arrow. In the second atlas it
                // falls on even indexes, so shapes 0 to 3 appear there. Changing the seed formula
                // in Atlas changes this split.
                return SymbolSdf(v + static_cast<int>(seed % 2) * 4, px, py);
            };
            const float d = sdf(x, y);
            if (d < 0.5f) {
                Color s = Scale(base, 0.98f);
                s = image::ApplyLight(s, image::BevelLight(sdf, x, y, 4), 0.45f);
                // Blends over the pixel astride the edge: a distance of 0 gives an even mix, and
                // -0.5 or less gives the full symbol colour.
                c = Lerp(c, s, Clamp01(0.5f - d));
            } else if (d < 3) {
                c = Scale(c, 0.8f);
            }
            break;
        }
    }
    // Every cell gets a bevelled rim, so blocks read as blocks.
    c = image::ApplyLight(c, CellBevel(x, y, 6, 6), 0.35f);
    return c;
}

// Cells with a job on the models of the first atlas.
bool SpecialCell(int col, int row, float x, float y, Color* out) {
    const float grain = Noise(x, y, 6, 4, 900 + static_cast<uint32_t>(col + row * 8));
    if (col == 0 && row == 0) {  // plain tile: debris, mill sails, enemies
        *out = image::ApplyLight(Scale(Rgb(0xf4f6fa), 0.9f + 0.1f * grain), CellBevel(x, y, 8, 4),
                                 0.3f);
        return true;
    }
    if ((col == 0 && row == 1) || (col == 1 && row == 0)) {  // bonus bodies: fine brushed metal
        const float brush = image::Fbm(x * 0.03f, y * (col == 0 ? 0.9f : 0.2f), 3, 0, 901);
        Color c = Scale(Rgb(0xf2f4f8), 0.85f + 0.15f * brush);
        if (col == 1 && GridDistance(y, 30) < 1.2f) c = Scale(c, 0.8f);
        *out = c;
        return true;
    }
    if (row == 7 && col <= 3) {  // glass and lamp parts
        // The bright spot sits off centre at (45, 40), as a reflection would, and fades to the
        // glass tint 90 pixels away; corners beyond that are clamped.
        const float r = std::hypot(x - 45, y - 40) / 90;
        const Color glass = col == 1 ? Rgb(0xfff0d0) : col == 2 ? Rgb(0xf0fff0) : Rgb(0xf6fbff);
        Color c = Lerp(Rgb(0xffffff), Scale(glass, 0.8f), Clamp01(r));
        if (col == 2) c = Scale(c, 0.8f + 0.2f * SmoothStep(0.3f, 0.7f, Tri(y, 24)));
        if (col == 3) c = Scale(c, 0.85f + 0.15f * Tri(x + y, 20));
        *out = c;
        return true;
    }
    if (col == 4 && row == 7) {  // the parachute crate: planks in a braced frame
        Color c = Scale(Rgb(0xf0dcc0), 0.82f + 0.18f * Tri(y * 2 + 10 * grain, 11));
        if (GridDistance(y, 30) < 1.5f) c = Scale(c, 0.7f);
        // `frame` is the distance to the nearest side and `brace` the distance to the nearer
        // diagonal. Wood within 12 pixels of a side or 8 of a diagonal covers the planks, and the
        // next test draws a dark line along those limits.
        const float frame = std::min({x, y, kS - x, kS - y});
        const float brace = std::min(std::fabs(x - y), std::fabs(x + y - kS)) * 0.7071f;
        if (frame < 12 || brace < 8) c = Scale(Rgb(0xfff0dc), 0.95f);
        if (std::fabs(frame - 12) < 1.2f || std::fabs(brace - 8) < 1.2f) c = Scale(c, 0.6f);
        *out = image::ApplyLight(c, CellBevel(x, y, 5, 2), 0.3f);
        return true;
    }
    return false;
}

Image Atlas(bool second) {
    Image img(kCell * 8, kCell * 8);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            // 16 pattern families, four variants each; the second atlas takes them in another
            // order with other seeds.
            const int index = row * 8 + col;
            // 5 has no common factor with 16, so each run of 16 indexes still visits every family
            // once: index 0 gives family 3, 1 gives 8, 2 gives 13.
            const int family = second ? (index * 5 + 3) % 16 : index % 16;
            const int variant = second ? (index / 16 + 2) % 4 : index / 16;
            // The offset 1000 is not a multiple of 31, so no cell of the second atlas shares a
            // seed with one of the first.
            const uint32_t seed = static_cast<uint32_t>(index) * 31u + (second ? 1000u : 0u);
            Image cell(kInner, kInner);
            for (int y = 0; y < kInner; ++y) {
                for (int x = 0; x < kInner; ++x) {
                    // Sampling at pixel centres keeps coordinates between 0.5 and 119.5, so
                    // divisions into rows and columns never land on the outer border.
                    const float fx = static_cast<float>(x) + 0.5f;
                    const float fy = static_cast<float>(y) + 0.5f;
                    Color c;
                    // The second atlas skips the special cells altogether. In the first,
                    // SpecialCell fills `c` when it returns true, and only otherwise is the family
                    // pattern painted.
                    if (second || !SpecialCell(col, row, fx, fy, &c))
                        c = CellPixel(family, variant, seed, fx, fy);
                    cell.At(x, y) = image::WithAlpha(c, 1);
                }
            }
            // Pad by repeating the border pixels.
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    // Columns 0 to 3 clamp to source column 0 and columns 124 to 127 to column
                    // 119, while 4 to 123 copy straight across.
                    const int sx = std::clamp(x - kPad, 0, kInner - 1);
                    const int sy = std::clamp(y - kPad, 0, kInner - 1);
                    img.At(col * kCell + x, row * kCell + y) = cell.At(sx, sy);
                }
            }
        }
    }
    return img;
}

}  // namespace

void AddAtlasJobs(JobList& jobs) {
    // Only the recipe is stored; the atlas is painted when the job's function is called.
    jobs.push_back({"graphics/textures/bt_1.jpg", Format::kJpeg, [] { return Atlas(false); }});
    jobs.push_back({"graphics/textures/bt_2.jpg", Format::kJpeg, [] { return Atlas(true); }});
}

}  // namespace datagen::textures
