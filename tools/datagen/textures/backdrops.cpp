// Backdrops: two landscape boxes (picture A on the walls with the ground in its lower band,
// picture B the sky overhead) and nine sky-sphere pictures (zenith at the top, horizon in the
// middle, nadir at the bottom; the sphere mirrors them round, so they need no seam).

#include <cmath>

#include "datagen/image/noise.h"
#include "textures/patterns.h"
#include "textures/sky_painters.h"
#include "textures/style.h"
#include "textures/texture_jobs.h"

namespace datagen::textures {

namespace {

using image::Clamp01;
using image::Rgb;

// Filled by position in the functions below, so moving or inserting a field shifts the colours
// that follow without a compile error.
struct LandLook {
    SkyLook sky;
    Color far_hills, near_hills, ground_near, ground_far, haze;
    float horizon = 0.55f;  // of the height
    uint32_t seed = 1;
};

// Ridge height above the horizon in pixels at column x.
float Ridge(float x, float scale, float height, uint32_t seed) {
    // The second noise coordinate is fixed, so this reads a single line through the noise and
    // returns the same height for a column every time.
    return height * image::Fbm(x / scale, 0.5f, 5, 0, seed);
}

Image Landscape(const LandLook& look) {
    const int size = 1024;
    Image img = PaintSky(size, size, look.sky);
    const float horizon = look.horizon * size;
    for (int x = 0; x < size; ++x) {
        const float fx = static_cast<float>(x);
        // The added 40, and 70 for the near hills, set the foot of each range below the horizon.
        // The ground begins at horizon + 60 and is opaque 30 rows later, so it hides the foot of
        // both.
        const float far_top = horizon - Ridge(fx, 180, 170, look.seed) + 40;
        const float near_top = horizon - Ridge(fx + 999, 110, 120, look.seed + 1) + 70;
        for (int y = 0; y < size; ++y) {
            const float fy = static_cast<float>(y);
            Color c = img.At(x, y);
            if (fy > far_top) {
                const float k = Clamp01((fy - far_top) / 200);
                // The ridge line is 45 percent haze and the hill's own colour is reached 200
                // pixels further down, which sets the range back in the distance.
                c = image::Lerp(look.haze, look.far_hills, 0.55f + 0.45f * k);
            }
            if (fy > near_top) {
                const float n = image::Fbm(fx / 40, fy / 40, 4, 0, look.seed + 2);
                c = image::Lerp(look.near_hills, image::Scale(look.near_hills, 0.75f), n);
            }
            const float ground_start = horizon + 60;
            if (fy > ground_start) {
                // Ground seen in perspective: a patchwork of fields shrinking to the horizon.
                const float depth = 9000.0f / (fy - horizon + 30);
                // One pixel sideways covers depth / 60 units, about 1.7 far off and 0.3 close by,
                // so fields look smaller towards the horizon. The lowest value before the shift is
                // about -850, and adding 5000 keeps `u` positive.
                const float u = (fx - 512) * depth / 60 + 5000;
                const CellDistances f = Voronoi(u, depth * 8, 1024, 16, 0.9f, look.seed + 4);
                const float t = Clamp01((fy - ground_start) / (size - ground_start));
                // The field number picks one of four even steps, 0, 1/3, 2/3 or 1, between the far
                // and near ground colours, so the two act as a palette rather than as a gradient
                // by distance.
                const float pick = static_cast<float>(f.id % 4) / 3;
                Color g = image::Lerp(look.ground_far, look.ground_near, pick);
                const float n = image::Fbm(u / 40, depth / 5, 4, 0, look.seed + 3);
                g = image::Scale(g, 0.85f + 0.25f * n);
                // Darkens the strip where two fields meet, drawing the boundaries between them.
                g = image::Lerp(image::Scale(g, 0.7f), g, image::SmoothStep(0, 2.5f, f.f2 - f.f1));
                // Haze is 60 percent at the far edge of the ground, 15 percent halfway down and
                // none at the bottom.
                g = image::Lerp(g, look.haze, (1 - t) * (1 - t) * 0.6f);
                // Fades the ground in over 30 rows so it does not start with a hard line across
                // the hills.
                const float blend = image::SmoothStep(ground_start, ground_start + 30, fy);
                c = image::Lerp(c, g, blend);
            }
            img.At(x, y) = image::WithAlpha(c, 1);
        }
    }
    return img;
}

Image GreenLandscape() {
    // The inner braces fill the sky, with its own seed 41, and the rest follow the field order of
    // LandLook. The sky gradient stays constant from 0.6 down because ground covers that part.
    LandLook look{{{{0.0f, Rgb(0x2a6ad0)},
                    {0.5f, Rgb(0x9fd4f8)},
                    {0.6f, Rgb(0xe0f2ff)},
                    {1.0f, Rgb(0xe0f2ff)}},
                   Rgb(0xffffff),
                   Rgb(0xa0b8d8),
                   0.5f,
                   0.05f,
                   0.5f,
                   41},
                  Rgb(0x7d9cc0),
                  Rgb(0x3f6a58),
                  Rgb(0x4a7a3a),
                  Rgb(0x8aa878),
                  Rgb(0xcfe4f4),
                  0.55f,
                  42};
    return Landscape(look);
}

Image DuskLandscape() {
    // Same layout as the green picture with evening colours and other seeds, so the ridges and
    // fields differ as well.
    LandLook look{{{{0.0f, Rgb(0x261850)},
                    {0.35f, Rgb(0x8a3a78)},
                    {0.55f, Rgb(0xf09050)},
                    {1.0f, Rgb(0xffc080)}},
                   Rgb(0xffb080),
                   Rgb(0x6a3060),
                   0.45f,
                   0.05f,
                   0.5f,
                   43},
                  Rgb(0x6a3050),
                  Rgb(0x3a1a30),
                  Rgb(0x6a3a28),
                  Rgb(0xa86a48),
                  Rgb(0xf0a070),
                  0.55f,
                  44};
    return Landscape(look);
}

Image OverheadSky(bool dusk) {
    // Each arm names the gradient type because a bare braced list cannot be an operand of the
    // conditional operator.
    SkyLook look{dusk ? image::Gradient{{0.0f, Rgb(0x3a2060)}, {1.0f, Rgb(0x9a4a80)}}
                      : image::Gradient{{0.0f, Rgb(0x3a80e0)}, {1.0f, Rgb(0x70b0f0)}},
                 dusk ? Rgb(0xffa080) : Rgb(0xffffff),
                 dusk ? Rgb(0x603060) : Rgb(0xa8c0e0),
                 0.55f,
                 -0.2f,
                 1.2f,
                 dusk ? 47u : 46u};
    return PaintSky(1024, 1024, look);
}

// Takes 1 to 9; 9, like any number without a case of its own, gets the default picture at the end.
Image SkySphere(int index) {
    const int w = 1024;
    const int h = 512;
    switch (index) {
        case 1:
            return PaintSpace(
                w, h, {Rgb(0x020818), Rgb(0x0a1c48), Rgb(0x1860c0), Rgb(0x20c0d0), 0.7f, 1.2f, 51});
        case 2:
            return PaintSky(w, h,
                            {{{0.0f, Rgb(0x1a2a6a)},
                              {0.4f, Rgb(0xa05090)},
                              {0.5f, Rgb(0xff9a50)},
                              {0.6f, Rgb(0x7a3050)},
                              {1.0f, Rgb(0x201028)}},
                             Rgb(0xffb070),
                             Rgb(0x502050),
                             0.5f,
                             0.15f,
                             0.55f,
                             52});
        case 3: {
            Image img = PaintSpace(
                w, h, {Rgb(0x04061c), Rgb(0x0a1a30), Rgb(0x10603a), Rgb(0x3a2080), 0.4f, 1.0f, 53});
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float fx = static_cast<float>(x);
                    // The band's centre waves between rows 160 and 240, and `d` is the distance
                    // from it in units of 70 pixels.
                    const float band = 200 + 40 * std::sin(fx * 0.008f);
                    const float d = (static_cast<float>(y) - band) / 70;
                    // Beyond 1.5 units the glow has dropped to exp(-4.5), about 1 percent, so
                    // those pixels are skipped.
                    if (std::fabs(d) > 1.5f) continue;
                    // The noise depends on the column alone, so brightness varies in upright
                    // streaks like folds of a curtain.
                    const float curtain = image::ValueNoise(fx * 0.06f, 0.5f, 0, 5);
                    img.Add(x, y, Rgb(0x50ffb0), std::exp(-d * d * 2) * (0.2f + 0.5f * curtain));
                }
            }
            return img;
        }
        case 4:
            return PaintSpace(
                w, h,
                {Rgb(0x0c0420), Rgb(0x200838), Rgb(0xa02890), Rgb(0x4030c0), 0.75f, 1.0f, 54});
        case 5:
            return PaintSky(w, h,
                            {{{0.0f, Rgb(0x2060c8)},
                              {0.48f, Rgb(0xa8d8ff)},
                              {0.52f, Rgb(0xd8eeff)},
                              {1.0f, Rgb(0x5a7aa0)}},
                             Rgb(0xffffff),
                             Rgb(0x9ab4d4),
                             0.55f,
                             0.1f,
                             0.6f,
                             55});
        case 6:
            return PaintSky(w, h,
                            {{{0.0f, Rgb(0x401010)},
                              {0.45f, Rgb(0xc0602a)},
                              {0.55f, Rgb(0xe8a060)},
                              {1.0f, Rgb(0x3a1a10)}},
                             Rgb(0xf0b070),
                             Rgb(0x702818),
                             0.6f,
                             0.1f,
                             0.9f,
                             56});
        case 7:
            return PaintSpace(
                w, h, {Rgb(0x021410), Rgb(0x06302a), Rgb(0x10a080), Rgb(0x2060a0), 0.6f, 1.0f, 57});
        case 8: {
            Image img = PaintSpace(
                w, h, {Rgb(0x03040f), Rgb(0x080a20), Rgb(0x303860), Rgb(0x604030), 0.3f, 1.8f, 58});
            // A galaxy band across the middle.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float fx = static_cast<float>(x);
                    // The sine covers about 3.1 radians over the width, close to half a wave, so
                    // the band sags once: from row 256 at the left to 316 near the middle and back
                    // to about 258.
                    const float d = (static_cast<float>(y) - 256 - 60 * std::sin(fx / 330)) / 55;
                    const float n = image::Fbm(fx / 60, static_cast<float>(y) / 30, 5, 0, 59);
                    // Squaring the noise suppresses middling values, which breaks the band into
                    // bright clouds with dim gaps.
                    img.Add(x, y, Rgb(0xfff0d8), std::exp(-d * d) * (0.15f + 0.5f * n * n));
                }
            }
            AddStars(img, 2.0f, 60, 0.35f, 0.65f);
            return img;
        }
        default:
            return PaintSky(w, h,
                            {{{0.0f, Rgb(0x3a5ab0)},
                              {0.42f, Rgb(0xf0c080)},
                              {0.5f, Rgb(0xfff0c0)},
                              {0.58f, Rgb(0xc08050)},
                              {1.0f, Rgb(0x402818)}},
                             Rgb(0xfff0d0),
                             Rgb(0xb07050),
                             0.45f,
                             0.1f,
                             0.5f,
                             61});
    }
}

}  // namespace

void AddBackdropJobs(JobList& jobs) {
    const std::string t = "graphics/textures/background/";
    // The two landscapes take no arguments and can be stored directly; the other painters need a
    // lambda to fix theirs.
    jobs.push_back({t + "1.jpg", Format::kJpeg, GreenLandscape});
    jobs.push_back({t + "2.jpg", Format::kJpeg, [] { return OverheadSky(false); }});
    jobs.push_back({t + "3.jpg", Format::kJpeg, DuskLandscape});
    jobs.push_back({t + "4.jpg", Format::kJpeg, [] { return OverheadSky(true); }});
    for (int i = 1; i <= 9; ++i) {
        // `i` is captured by value because the job may run after the loop has ended, when a
        // reference to it would dangle.
        jobs.push_back(
            {t + "bg_" + std::to_string(i) + ".jpg", Format::kJpeg, [i] { return SkySphere(i); }});
    }
}

}  // namespace datagen::textures
