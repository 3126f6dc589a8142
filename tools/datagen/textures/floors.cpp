// Floor pictures (plane.jpg, plane_1 .. plane_15.jpg) and the floor rim (base.jpg, base_1.jpg).
// All repeat over their surface, so every pattern's period divides the picture size. The
// floor is not lit: these are mid-dark, so the lit blocks and the balls stand out on them.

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

// Paints tiling floor pictures pixel by pixel, with each colour worked out from the pixel's
// position alone. Floor walks a square of kFloor pixels and asks FloorPixel for the pattern chosen
// by the index, while Base paints the smaller rim picture in its own loop. Both build a base
// colour from the noise helper N and then layer seams, glows and shading over it, so the order of
// the blends decides what ends up on top. AddFloorJobs ties file names to these painters as
// callables, and a picture is painted when its job is called.
constexpr int kFloor = 512;

// Scales pixels to noise cells so that the whole picture spans a whole number of them: with 4
// cells over 512 pixels, x = 256 becomes 2.0 and the far edge 4.0. A caller with another picture
// size must pass it, or the span is no longer whole.
float N(float x, float y, int cells, int octaves, uint32_t seed, int size = kFloor) {
    return image::Fbm(x * static_cast<float>(cells) / static_cast<float>(size),
                      y * static_cast<float>(cells) / static_cast<float>(size), octaves, cells,
                      seed);
}

// Line glow: 1 on a line, falling off over `width` pixels.
float LineGlow(float distance, float width) {
    // The distance is squared, so its sign does not matter. At one width from the line about 0.37
    // is left, at two widths about 0.02.
    return std::exp(-distance * distance / (width * width));
}

Color FloorPixel(int index, float x, float y) {
    switch (index) {
        case 0: {  // hex grid, glowing cyan seams on deep blue
            const float e = HexEdgeDistance(x, y, kFloor, 8, 10);
            const float n = N(x, y, 4, 4, 100);
            Color c = Lerp(Rgb(0x0c1e48), Rgb(0x1a3a78), n);
            // Hex middles are lifted first, by at most 30 percent; the seam glow goes on last so
            // that it stays the brightest part.
            c = Lerp(c, Rgb(0x2a5aa0), SmoothStep(4, 20, e) * 0.3f);
            return Lerp(c, Rgb(0x60e0ff), LineGlow(e, 2.2f) * 0.9f);
        }
        case 1: {  // riveted steel plates
            const float gx = GridDistance(x, 128);
            const float gy = GridDistance(y, 128);
            const float seam = std::min(gx, gy);
            const float n = N(x, y, 8, 5, 101);
            Color c = Lerp(Rgb(0x34404e), Rgb(0x56606e), n);
            // Whole-number division gives all pixels of one 128-pixel plate the same hash input,
            // so each plate gets a single brightness around the noise colour.
            c = Scale(c, 0.9f + 0.2f * image::HashUnit(static_cast<int>(x / 128),
                                                       static_cast<int>(y / 128), 5));
            c = Scale(c, 0.45f + 0.55f * SmoothStep(0.5f, 2.5f, seam));
            // 12 and 116 are both 12 pixels from a plate border (128 - 116 = 12), so the four
            // rivets sit evenly in the corners.
            for (float rx : {12.0f, 116.0f}) {
                for (float ry : {12.0f, 116.0f}) {
                    const float d =
                        std::hypot(std::fmod(x, 128.0f) - rx, std::fmod(y, 128.0f) - ry);
                    // A rivet is light up to 1 pixel from its centre and darkens outwards: d = 3
                    // gives a half blend, and the rim at 4.5 reaches 0.875.
                    if (d < 4.5f) c = Lerp(Rgb(0x9aa4b0), Rgb(0x2a323c), Clamp01((d - 1) / 4));
                }
            }
            return c;
        }
        case 2: {  // circuit board
            const float n = N(x, y, 4, 3, 102);
            Color c = Lerp(Rgb(0x0a2a22), Rgb(0x124034), n);
            const int cx = static_cast<int>(x / 32);
            const int cy = static_cast<int>(y / 32);
            const float lx = std::fmod(x, 32.0f);
            const float ly = std::fmod(y, 32.0f);
            // One hash per 32-pixel cell decides what the cell holds, each test below reading its
            // own bits. For example h = 50 (binary 110010) gives a vertical trace and a pad, but
            // no horizontal or diagonal trace.
            const uint32_t h = image::Hash(cx % 16, cy % 16, 7);
            // Starts far away, so a cell with no trace bit set gets no trace colour at all.
            float trace = 1e9f;
            // Traces run through the cell's middle at 16, so they join up with a neighbour that
            // has the same bit set.
            if (h & 1u) trace = std::min(trace, std::fabs(ly - 16));
            if (h & 2u) trace = std::min(trace, std::fabs(lx - 16));
            // Both bits must be set, which makes diagonals rarer than straight traces.
            if ((h & 12u) == 12u) trace = std::min(trace, std::fabs(lx - ly));
            // The edges are given in falling order: the blend is full within 1 pixel of the trace
            // and gone at 2.2.
            c = Lerp(c, Rgb(0x40d8a0), SmoothStep(2.2f, 1.0f, trace) * 0.8f);
            // The pad replaces the colour outright, so it has to come after the trace blend.
            if ((h & 48u) == 48u && std::hypot(lx - 16, ly - 16) < 4) c = Rgb(0xc0ffd8);
            return c;
        }
        case 3: {  // sand dunes
            const float n = N(x, y, 4, 5, 103);
            // One wave takes 16 pixels, so 32 whole waves fit the picture height. The noise bends
            // the ripples by 40 pixels, or two and a half waves, per unit of noise.
            const float ripple = std::sin((y + 40 * N(x, y, 2, 3, 104)) * 6.2831853f / 16);
            Color c = Lerp(Rgb(0x7a5a30), Rgb(0xb08a50), n);
            // The sine runs from -1 to 1, so the brightness stays between 0.8 and 1.0.
            return Scale(c, 0.9f + 0.1f * ripple);
        }
        case 4: {  // stone tiles
            // Odd rows are shifted by half a tile. The picture holds 8 rows, an even number, so
            // the last row (odd) meets the first (even) correctly when the picture repeats.
            const float gx = GridDistance(x + (static_cast<int>(y / 64) % 2) * 32.0f, 64);
            const float gy = GridDistance(y, 64);
            const float n = N(x, y, 16, 5, 105);
            // Uses the same row shift as the joints, so the shade changes exactly at them. The
            // wrap by 8 joins the tile split by the picture's side: at y = 70, x = 500 gives 532 /
            // 64 = 8, wrapped to 0, the same tile as x = 10.
            const float tile = image::HashUnit(
                static_cast<int>((x + (static_cast<int>(y / 64) % 2) * 32.0f) / 64) % 8,
                static_cast<int>(y / 64) % 8, 9);
            Color c = Lerp(Rgb(0x4a4844), Rgb(0x74706a), n * 0.7f + tile * 0.3f);
            return Scale(c, 0.35f + 0.65f * SmoothStep(0.5f, 3.0f, std::min(gx, gy)));
        }
        case 5: {  // ice
            const CellDistances v = Voronoi(x, y, kFloor, 10, 0.9f, 106);
            // The two nearest distances are equal on the border between cells, so their difference
            // is near 0 there and grows inwards.
            const float crack = v.f2 - v.f1;
            const float n = N(x, y, 8, 4, 107);
            Color c = Lerp(Rgb(0x4a7a9a), Rgb(0x8ab8d0), n);
            c = Lerp(c, Rgb(0xd8f4ff), LineGlow(crack, 1.5f) * 0.7f);
            // Five shades, picked by cell: id 7 leaves 2, giving 0.85 + 0.15 * 2 / 4 = 0.925. The
            // scaling follows the crack glow, so it dims the cracks too.
            return Scale(c, 0.85f + 0.15f * static_cast<float>(v.id % 5) / 4);
        }
        case 6: {  // lava rock
            const CellDistances v = Voronoi(x, y, kFloor, 7, 0.85f, 108);
            const float crack = v.f2 - v.f1;
            const float n = N(x, y, 8, 5, 109);
            Color c = Lerp(Rgb(0x1a1412), Rgb(0x3a2e28), n);
            // The slow noise varies the heat along the cracks, but the 0.6 floor keeps them from
            // going out.
            return Lerp(c, Rgb(0xff7a20),
                        LineGlow(crack, 3.0f) * (0.6f + 0.4f * N(x, y, 4, 2, 110)));
        }
        case 7: {  // carbon weave
            const float u = std::fmod(x, 16.0f);
            const float v = std::fmod(y, 16.0f);
            const bool over = (static_cast<int>(x / 16) + static_cast<int>(y / 16)) % 2 == 0;
            // The shade is 0 at a cell's side and 1 in its middle, like a rounded thread. It
            // follows x in even cells and y in odd ones, so threads seem to cross: at x = 24, y =
            // 8 the cell is odd and v = 8 gives full light.
            const float s = over ? std::sin(u / 16 * 3.14159f) : std::sin(v / 16 * 3.14159f);
            return Lerp(Rgb(0x16181e), Rgb(0x4a4e5a), s * (0.8f + 0.2f * N(x, y, 8, 2, 111)));
        }
        case 8: {  // marble checker
            const bool dark = (static_cast<int>(x / 64) + static_cast<int>(y / 64)) % 2 == 0;
            // The vein is worked out before the tile colour is chosen and feeds both ramps, so it
            // runs on from a dark tile into a light one.
            const float vein = Tri(x * 0.7f + y * 0.3f + 90 * N(x, y, 4, 5, 112), 80);
            Color c = dark ? Lerp(Rgb(0x1a2a4a), Rgb(0x2a3e66), vein)
                           : Lerp(Rgb(0x6a7890), Rgb(0x98a4b8), vein);
            return Scale(
                c, 0.6f + 0.4f * SmoothStep(0.5f, 2.0f,
                                            std::min(GridDistance(x, 64), GridDistance(y, 64))));
        }
        case 9: {  // violet light grid
            const float g = std::min(GridDistance(x, 64), GridDistance(y, 64));
            // 64 is a multiple of 16, so every fourth fine line lies under a bright one. The wide
            // lines are blended last and cover it.
            const float g2 = std::min(GridDistance(x, 16), GridDistance(y, 16));
            Color c = Lerp(Rgb(0x120a2a), Rgb(0x1e1240), N(x, y, 4, 3, 113));
            c = Lerp(c, Rgb(0x8050ff), LineGlow(g2, 0.8f) * 0.3f);
            return Lerp(c, Rgb(0xd080ff), LineGlow(g, 2.0f) * 0.9f);
        }
        case 10: {  // wooden planks
            const int plank = static_cast<int>(y / 32);
            // Each plank is shifted along x by its own hash, so the end joints of neighbouring
            // planks don't line up. Joints are 256 apart and the picture is 512 wide, so any shift
            // leaves two per plank.
            const float offset = image::HashUnit(plank % 16, 0, 114) * 512;
            const float gx = GridDistance(x + offset, 256);
            // The same offset moves the noise, so the grain belongs to its plank. With y * 3 and a
            // period of 9, a grain line comes every 3 pixels before the noise bends it.
            const float grain = Tri(y * 3 + 20 * N(x + offset, y, 8, 4, 115), 9);
            Color c = Lerp(Rgb(0x4a2e18), Rgb(0x7a5030),
                           grain * 0.6f + 0.4f * image::HashUnit(plank % 16, 1, 116));
            return Scale(c, 0.4f + 0.6f * SmoothStep(0.5f, 2, std::min(gx, GridDistance(y, 32))));
        }
        case 11: {  // amber honeycomb
            const float e = HexEdgeDistance(x, y, kFloor, 16, 20);
            Color c = Lerp(Rgb(0x3a2408), Rgb(0x6a4410), SmoothStep(1, 10, e));
            return Lerp(c, Rgb(0xffb040), LineGlow(e, 1.2f) * 0.6f);
        }
        case 12: {  // rusty metal
            const float n = N(x, y, 8, 6, 117);
            // Noise below 0.45 leaves bare metal and above 0.7 gives full rust; 0.575 is an even
            // mix. Both materials use the same fine noise n, so the surface grain carries on
            // across the patches.
            const float rust = SmoothStep(0.45f, 0.7f, N(x, y, 4, 5, 118));
            Color c = Lerp(Lerp(Rgb(0x44484c), Rgb(0x5a5e62), n),
                           Lerp(Rgb(0x5a2a12), Rgb(0x8a4a20), n), rust);
            return Scale(c, 0.5f + 0.5f * SmoothStep(0.5f, 2.5f, GridDistance(y, 256)));
        }
        case 13: {  // mossy cobbles
            const CellDistances v = Voronoi(x, y, kFloor, 12, 0.8f, 119);
            const float edge = v.f2 - v.f1;
            const float n = N(x, y, 16, 4, 120);
            // Half the shade comes from the cell, in seven steps, and half from the noise.
            Color stone = Lerp(Rgb(0x44464a), Rgb(0x6a6c6a),
                               static_cast<float>(v.id % 7) / 6 * 0.5f + n * 0.5f);
            const Color moss = Lerp(Rgb(0x1e3a14), Rgb(0x3a5a20), n);
            // Within 1 pixel of a border only moss shows, and from 5 pixels on only stone.
            return Lerp(moss, stone, SmoothStep(1, 5, edge));
        }
        case 14: {  // deep sea floor with caustics
            const CellDistances a = Voronoi(x, y, kFloor, 8, 1.0f, 121);
            // A shifted layer with smaller cells, so that its lines don't follow those of the
            // first.
            const CellDistances b = Voronoi(x + 37, y + 91, kFloor, 12, 1.0f, 122);
            // The weights add up to 1, so even where both layers peak the light colour covers at
            // most 60 percent.
            const float caustic = LineGlow(a.f2 - a.f1, 3) * 0.6f + LineGlow(b.f2 - b.f1, 2) * 0.4f;
            const Color c = Lerp(Rgb(0x06283a), Rgb(0x0e4a5a), N(x, y, 4, 4, 123));
            return Lerp(c, Rgb(0x70e0e8), caustic * 0.6f);
        }
        // Takes index 15 and also any index without a case of its own.
        default: {  // diamond tread plate
            const float u = std::fmod(x, 32.0f) - 16;
            const float v = std::fmod(y, 32.0f) - 16;
            const bool odd = (static_cast<int>(x / 32) + static_cast<int>(y / 32)) % 2 == 1;
            // Turns the cell's axes by 45 degrees. Odd cells swap the two, so neighbouring ridges
            // lie at right angles.
            const float a = odd ? (u + v) * 0.7071f : (u - v) * 0.7071f;
            const float b = odd ? (u - v) * 0.7071f : (u + v) * 0.7071f;
            // Half sizes of 9 and 2.5 make a ridge 18 pixels long and 5 wide; the result is
            // negative inside it.
            const float ridge = image::SdRoundedBox(a, b, 0, 0, 9, 2.5f, 2.5f);
            Color c = Lerp(Rgb(0x3a4048), Rgb(0x50565e), N(x, y, 8, 4, 124));
            // Across the ridge b goes from -2.5 to 2.5, so one long side is light, the other dark
            // and the middle an even mix.
            if (ridge < 0) c = Lerp(Rgb(0x8a929c), Rgb(0x5a6068), Clamp01((b + 2.5f) / 5));
            return c;
        }
    }
}

Image Floor(int index) {
    Image img(kFloor, kFloor);
    for (int y = 0; y < kFloor; ++y) {
        for (int x = 0; x < kFloor; ++x) {
            // Sampling at pixel centres keeps x and y between 0.5 and 511.5, so the cell numbers
            // FloorPixel derives from them stay within the picture.
            const Color c =
                FloorPixel(index, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            img.At(x, y) = image::WithAlpha(c, 1);
        }
    }
    return img;
}

// The floor rim and the towers: bevelled tech plating with a hazard band.
Image Base(bool odd) {
    const int size = 256;
    Image img(size, size);
    const Color plate_a = odd ? Rgb(0x8a6a40) : Rgb(0x5a7090);
    const Color plate_b = odd ? Rgb(0xb89060) : Rgb(0x8aa0c0);
    const Color stripe = odd ? Rgb(0x3a6aa0) : Rgb(0xf0b030);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            // Passes its own size, so the 8 noise cells span 256 pixels instead of 512.
            const float n = N(fx, fy, 8, 5, odd ? 130 : 131, size);
            Color c = Lerp(plate_a, plate_b, n);
            const float seam = std::min(GridDistance(fx, 64), GridDistance(fy, 128));
            c = Scale(c, 0.5f + 0.5f * SmoothStep(0.5f, 3, seam));
            // Bevel: light on the upper left of each plate, shade on the lower right.
            const float lx = std::fmod(fx, 64.0f);
            const float ly = std::fmod(fy, 128.0f);
            if (lx < 4 || ly < 4) c = Lerp(c, Rgb(0xffffff), 0.18f);
            // Both strips are 4 pixels wide. Where they cross, at the upper right and lower left
            // corners, a pixel is lightened first and then darkened.
            if (lx > 60 || ly > 124) c = Scale(c, 0.75f);
            // Hazard band across the middle of every plate row.
            if (ly > 54 && ly < 74) {
                // Adding fx and fy slants the stripes by 45 degrees. Eight periods of 32 fit the
                // width, so they meet when the picture repeats.
                const bool on = Tri(fx + fy, 32) > 0.5f;
                // Keeping a fifth of the plate colour lets the noise and seams show through the
                // paint; between the stripes the plate is only dimmed.
                c = on ? Lerp(stripe, c, 0.2f) : Scale(c, 0.55f);
            }
            img.At(x, y) = image::WithAlpha(c, 1);
        }
    }
    return img;
}

}  // namespace

// The loop's callables capture i by value, because they may run after the loop has moved on. The
// new names must keep matching the index that FloorPixel switches on.
void AddFloorJobs(JobList& jobs) {
    const std::string t = "graphics/textures/";
    jobs.push_back({t + "plane/plane.jpg", Format::kJpeg, [] { return Floor(0); }});
    for (int i = 1; i <= 15; ++i) {
        jobs.push_back({t + "plane/plane_" + std::to_string(i) + ".jpg", Format::kJpeg,
                        [i] { return Floor(i); }});
    }
    jobs.push_back({t + "base.jpg", Format::kJpeg, [] { return Base(false); }});
    jobs.push_back({t + "base_1.jpg", Format::kJpeg, [] { return Base(true); }});
}

}  // namespace datagen::textures
