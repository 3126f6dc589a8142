// The menu's scene: the sky behind every screen (day and night), the loading background, the
// drifting clouds and the haze, the plate behind the page contents, the blade along the left
// edge and the animated orbital core beside it.

#include <cmath>

#include "datagen/image/noise.h"
#include "textures/sky_painters.h"
#include "textures/style.h"
#include "textures/texture_jobs.h"

namespace datagen::textures {

namespace {

using image::Clamp01;
using image::Rgb;
using image::Vec2;

constexpr float kPi = 3.14159265f;

// A skyline of towers and domes along the bottom of a picture.
void DrawSkyline(Image& img, float base_y, const Color& far, const Color& near,
                 const Color& windows, uint32_t seed) {
    // The fixed seed makes the layout repeatable. MenuSky passes 5 for day and night with the same
    // size and base_y, and no draw depends on a colour, so both skies show identical buildings.
    // Adding or reordering a draw reshuffles whatever follows it.
    image::Random rng(seed);
    for (int layer = 0; layer < 2; ++layer) {
        const Color col = layer == 0 ? far : near;
        // The near layer stands 40 px lower and is painted second, so it overlaps the far one.
        // With base_y 700 the grounds lie at 700 and 740.
        const float ground = base_y + static_cast<float>(layer) * 40;
        // Starting left of the picture lets its border cut through a building instead of always
        // beginning with a whole one.
        float x = -20;
        while (x < static_cast<float>(img.Width())) {
            const float w = rng.Range(30, 80);
            const float h = rng.Range(30, layer == 0 ? 150.0f : 110.0f);
            const bool dome = rng.Uniform() < 0.25f;
            const float cx = x + w * 0.5f;
            const float top = ground - h;
            image::FillShape(
                img,
                {static_cast<int>(x) - 2, static_cast<int>(top - w), static_cast<int>(w) + 4,
                 img.Height()},
                [&](float px, float py) {
                    // Intersecting the circle with the half-plane above the ground leaves a half
                    // disc of radius w / 2. The height h does not affect a dome's outline, only
                    // where its fill rectangle begins.
                    if (dome)
                        return std::max(image::SdCircle(px, py, cx, ground, w * 0.5f), py - ground);
                    // The tower reaches from top to the bottom of the picture: its centre is
                    // midway between them and its half-height is half that span, which keeps the
                    // lower rounded corners down at the border.
                    return image::SdRoundedBox(
                        px, py, cx, (top + static_cast<float>(img.Height())) * 0.5f, w * 0.5f,
                        (static_cast<float>(img.Height()) - top) * 0.5f, 4);
                },
                col);
            if (!dome && rng.Uniform() < 0.5f) {
                // Antenna with a light.
                image::DrawLine(img, {cx, top}, {cx, top - 20}, 2, col);
                image::AddGlow(img, {cx, top - 21}, 6, windows, 1.5f);
            }
            // Window lights.
            for (float wy = top + 8; wy < ground; wy += 9) {
                // The 6 px margins keep the 4 px windows inside the wall. For a dome the test
                // below stops before drawing a random number, so these loops then change nothing.
                for (float wx = x + 6; wx < x + w - 6; wx += 8) {
                    if (!dome && rng.Uniform() < 0.22f) {
                        // A constant distance of -1 counts as inside everywhere, so the rectangle
                        // itself is the window. A second draw varies its alpha between half and
                        // full strength of windows.a.
                        image::FillShape(
                            img, {static_cast<int>(wx), static_cast<int>(wy), 4, 4},
                            [](float, float) { return -1.0f; },
                            image::WithAlpha(windows, windows.a * (0.5f + 0.5f * rng.Uniform())));
                    }
                }
            }
            // The step may overlap the next building by up to 10 px or leave a gap of up to 20. As
            // w is at least 30, x advances by at least 20 and the loop ends.
            x += w + rng.Range(-10, 20);
        }
        // The ground the layer stands on.
        image::FillShape(
            img, {0, static_cast<int>(ground) - 1, img.Width(), img.Height()},
            [&](float, float py) { return ground - py; }, col);
    }
}

Image MenuSky(DaySet set) {
    Image img;
    if (set == DaySet::kDay) {
        SkyLook look{{{0.0f, Rgb(0x1f5fc0)},
                      {0.55f, Rgb(0x6ab8f0)},
                      {0.8f, Rgb(0xc8ecff)},
                      {1.0f, Rgb(0xe8f6ff)}},
                     Rgb(0xffffff),
                     Rgb(0x9cc0e8),
                     0.45f,
                     0.05f,
                     0.75f,
                     11};
        img = PaintSky(1024, 768, look);
        // The sun is two glows on one centre: a wide, warm, half-strength halo and then a small
        // white core.
        image::AddGlow(img, {820, 120}, 260, Rgb(0xfff6d8, 0.55f), 2.0f);
        image::AddGlow(img, {820, 120}, 40, Rgb(0xffffff, 1.0f), 1.2f);
        DrawSkyline(img, 700, Rgb(0x8fb4dc), Rgb(0x5f86b8), Rgb(0xeaffff, 0.8f), 5);
    } else {
        SpaceLook look{Rgb(0x05041a), Rgb(0x2a1860), Rgb(0x30208a), Rgb(0x1a5080), 0.45f, 1.2f, 12};
        img = PaintSpace(1024, 768, look);
        // Aurora: vertical curtains along a wavy band.
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const float fx = static_cast<float>(x);
                // The centre line of the aurora swings by at most 60 + 25 px around 330, so it
                // stays between y = 245 and y = 415.
                const float band =
                    330 + 60 * std::sin(fx * 0.006f) + 25 * std::sin(fx * 0.017f + 1);
                // d measures height in units of 90 px and is negative above the centre line. The
                // cut-offs keep 144 px above it and 90 px below.
                const float d = (static_cast<float>(y) - band) / 90;
                if (d < -1.6f || d > 1) continue;
                // The second noise coordinate is constant, so a whole column shares one
                // brightness. That is what turns the noise into vertical curtains.
                const float curtain = image::ValueNoise(fx * 0.05f, 0.5f, 0, 77);
                // Above the line the light dies away slowly as a bell curve, below it linearly to
                // 0 at d = 1. Both halves give 1 at d = 0, so no seam shows where they meet.
                const float k =
                    (d < 0 ? std::exp(-d * d * 1.2f) : (1 - d)) * (0.3f + 0.7f * curtain);
                // Below the line the clamp gives pure green. Above it the colour moves to violet:
                // d = -1 is 70% of the way, and from about d = -1.43 it is fully violet.
                const Color c = image::Lerp(Rgb(0x40ffb0), Rgb(0xa060ff), Clamp01(-d * 0.7f));
                img.Add(x, y, c, k * 0.35f);
            }
        }
        image::DrawCircle(img, {820, 130}, 46, Rgb(0xf4ecd8));
        image::AddGlow(img, {820, 130}, 200, Rgb(0xc0b0ff, 0.4f), 2.0f);
        DrawSkyline(img, 700, Rgb(0x1c1440), Rgb(0x0e0a26), Rgb(0xffb84a, 0.9f), 5);
    }
    return img;
}

Image LoadingSky() {
    SpaceLook look{Rgb(0x020616), Rgb(0x0e2458), Rgb(0x1860b0), Rgb(0x7030a0), 0.7f, 1.3f, 21};
    Image img = PaintSpace(1024, 768, look);
    // A planet rising from the bottom, lit from the upper right.
    const Vec2 c{300, 1180};
    // With the centre at y = 1180 and a radius of 620 the planet's top lies at y = 560, so just a
    // 208 px cap shows. The fill rectangle starts at 500 and must stay above that top if either
    // number changes.
    const float r = 620;
    image::FillShape(
        img, {0, 500, 1024, 268},
        [&](float x, float y) { return image::SdCircle(x, y, c.x, c.y, r); },
        [&](float x, float y, float d) {
            // Noise that changes three times faster down than across gives features stretched
            // sideways, like cloud belts.
            const float n = image::Fbm(x * 0.01f, y * 0.03f, 5, 0, 4);
            Color col = image::Lerp(Rgb(0x0a2a60), Rgb(0x2a90c0), n);
            // Light grows with x alone: 0 at x = -10, 0.4 above the centre at x = 300, and full
            // from x = 765. The next line keeps 35% brightness on the dark side.
            const float lit = Clamp01((x - c.x) / r * 0.8f + 0.4f);
            col = image::Scale(col, 0.35f + 0.65f * lit);
            // d is 0 at the planet's outline and negative inside, so this pale atmosphere is
            // strongest at the rim and gone 10 px in. At d = -5 the blend is 0.4.
            col = image::Lerp(col, Rgb(0x9ff0ff), Clamp01(1.0f + d / 10) * 0.8f);
            return col;
        });
    image::AddGlow(img, {760, 640}, 420, Rgb(0x40a0ff, 0.25f), 2.0f);
    // Applied last so that it acts on the finished picture, planet and glow included.
    Vignette(img, 0.4f);
    return img;
}

Image FieldPlate(DaySet set) {
    Image img(890, 460);
    const Theme theme = SetTheme(set);
    const Color deep = set == DaySet::kDay ? Rgb(0x0b2458) : Rgb(0x120c36);
    const Color lift = set == DaySet::kDay ? Rgb(0x143a7c) : Rgb(0x24185a);
    // The rounded box touches all four borders, so just the corners fall outside it.
    auto sdf = [](float x, float y) { return image::SdRoundedBox(x, y, 445, 230, 445, 230, 16); };
    // The picture is saved as JPEG, which has no alpha, so the corners outside the rounded box
    // need a colour of their own before the plate is drawn.
    img.Fill(image::Scale(deep, 0.7f));
    image::FillShape(img, {0, 0, 890, 460}, sdf, [&](float x, float y, float d) {
        Color c = image::Lerp(lift, deep, Clamp01(y / 460));
        // Fine grid, brighter towards the top.
        const float gx = std::fabs(std::fmod(x, 32.0f) - 16) > 15.3f ? 1.0f : 0.0f;
        // The remainder minus 16 runs from -16 to 16, and its size passes 15.3 just within 0.7 px
        // of a multiple of 32. Taking the larger of gx and gy below keeps crossings as faint as
        // the lines.
        const float gy = std::fabs(std::fmod(y, 32.0f) - 16) > 15.3f ? 1.0f : 0.0f;
        c = image::Lerp(c, theme.edge, std::max(gx, gy) * 0.07f);
        c = image::ApplyLight(c, image::BevelLight(sdf, x, y, 6), 0.45f);
        // A thin inner frame: the line peaks where d = -9, that is 9 px inside the outline, and
        // fades out 1.5 px to either side.
        const float edge = Clamp01(1.0f - std::fabs(d + 9) / 1.5f);
        c = image::Lerp(c, theme.edge, edge * 0.8f);
        return c;
    });
    // Corner brackets in the accent colour.
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks left or right and the high bit top or bottom; sx and sy point the
        // arms inwards. For i = 1 the corner is (868, 22) and the horizontal arm runs to x = 828.
        // The 868 and 438 are the plate size less 22.
        const float x = (i % 2 == 0) ? 22.0f : 868.0f;
        const float y = (i / 2 == 0) ? 22.0f : 438.0f;
        const float sx = (i % 2 == 0) ? 1.0f : -1.0f;
        const float sy = (i / 2 == 0) ? 1.0f : -1.0f;
        image::DrawLine(img, {x, y}, {x + 40 * sx, y}, 3, theme.accent);
        image::DrawLine(img, {x, y}, {x, y + 40 * sy}, 3, theme.accent);
    }
    return img;
}

Image Cloud(DaySet set) {
    Image img(256, 128);
    const Color lit = set == DaySet::kDay ? Rgb(0xffffff) : Rgb(0x7a70c0);
    const Color shade = set == DaySet::kDay ? Rgb(0xa8c4e4) : Rgb(0x2a2060);
    const Color rim = set == DaySet::kDay ? Rgb(0xffffff) : Rgb(0xe0d8ff);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            // Several puffs over a flat bottom, frayed by noise.
            float d = 1e9f;
            const Vec2 puffs[] = {{70, 80}, {115, 58}, {160, 66}, {195, 84}, {128, 88}};
            const float radii[] = {34, 42, 36, 28, 40};
            // The minimum of the circle distances is the union of the puffs. The maximum after it
            // cuts that union off flat at y = 104.
            for (int i = 0; i < 5; ++i)
                d = std::min(d, image::SdCircle(fx, fy, puffs[i].x, puffs[i].y, radii[i]));
            d = std::max(d, fy - 104);
            const float n = image::Fbm(fx / 24, fy / 24, 4, 0, 9);
            // Shifting the distance moves the outline, by up to 13 px for noise within 0..1. The
            // puffs leave room for this: the cloud then stays within x 23..236 and y 3..117, clear
            // of the borders. It comes after the flat cut so the bottom frays too.
            d += (n - 0.5f) * 26;
            // Alpha climbs from 0 at the outline to 1 at 14 px inside, which gives the soft edge.
            const float a = Clamp01(-d / 14);
            if (a <= 0) continue;
            const float t = Clamp01((fy - 30) / 80);
            Color c = image::Lerp(lit, shade, t);
            // The rim light peaks 4 px inside the outline and fades over 6 px. The factor 1 - t
            // weakens it downwards, so the shaded underside gets none from y = 110.
            c = image::Lerp(c, rim, Clamp01(1.0f - std::fabs(d + 4) / 6) * (1.0f - t) * 0.6f);
            img.At(x, y) = image::WithAlpha(c, a);
        }
    }
    return img;
}

Image Haze(DaySet set) {
    Image img(464, 118);
    const Color c = set == DaySet::kDay ? Rgb(0xf0f8ff) : Rgb(0x8070d0);
    for (int y = 0; y < 118; ++y) {
        for (int x = 0; x < 464; ++x) {
            const float fx = static_cast<float>(x) / 464;
            const float fy = static_cast<float>(y) / 118;
            // The product of sines is 1 in the middle and falls towards 0 at the borders; squaring
            // it below makes that fall softer.
            const float shape = std::sin(fx * kPi) * std::sin(fy * kPi);
            const float n =
                image::Fbm(static_cast<float>(x) / 60, static_cast<float>(y) / 25, 4, 0, 13);
            const float a = Clamp01(shape * shape * (0.4f + 0.9f * n) * 1.2f);
            // At x = 463 the sine is small but not 0, so the outermost pixels are skipped
            // outright. Otherwise a faint line could show where the picture ends.
            if (x == 0 || y == 0 || x == 463 || y == 117) continue;  // clean edges
            img.At(x, y) = image::WithAlpha(c, a * 0.85f);
        }
    }
    return img;
}

Image Blade(DaySet set) {
    Image img(128, 512);
    const Theme theme = SetTheme(set);
    // A slim fin curving out from the left edge: widest at the foot, a point at the top.
    auto right = [](float y) {
        const float t = y / 512;
        // The fin's right edge runs from x = 10 at the top to x = 66 at the foot. Power 0.8 makes
        // it widen faster near the top.
        return 10 + 56 * std::pow(std::sin(t * kPi * 0.5f), 0.8f);
    };
    // Intersection of three limits: left of the curve, right of x = -10, below y = 20. Horizontal
    // distance to a slanted curve overstates the true one, hence the 0.8. The left limit lies
    // outside the picture so the bright rim does not run down the screen edge.
    auto sdf = [&](float x, float y) { return std::max({(x - right(y)) * 0.8f, -x - 10, 20 - y}); };
    Image fin(128, 512);
    image::FillShape(fin, {0, 0, 128, 512}, sdf, [&](float x, float y, float d) {
        const float across = Clamp01(x / std::max(1.0f, right(y)));
        Color c = image::Lerp(theme.plate_top, theme.plate_bottom, across);
        c = image::ApplyLight(c, image::BevelLight(sdf, x, y, 5), 0.6f);
        c = image::Lerp(c, theme.edge, Clamp01(1.0f - std::fabs(d + 2) / 1.5f) * 0.9f);
        // A groove along the fin and panel seams across it.
        const float groove = std::fabs(x - right(y) * 0.45f);
        // The groove follows 45% of the fin's width. The running lights below repeat that factor
        // and must change with it.
        if (groove < 1.2f) c = image::Scale(c, 0.6f);
        if (std::fmod(y, 64.0f) < 1.2f) c = image::Scale(c, 0.7f);
        return c;
    });
    // The fin is painted on its own image because the glow is derived from it. The glow goes down
    // first so that the fin covers its inner part.
    image::Composite(img, image::ShadowOf(fin, 6, theme.glow), 0, 0);
    image::Composite(img, fin, 0, 0);
    // Running lights in the groove.
    for (int i = 0; i < 11; ++i) {
        // Eleven lights, 38 px apart, from y = 96 to y = 476.
        const float y = 96 + static_cast<float>(i) * 38;
        const float x = right(y) * 0.45f;
        image::AddGlow(img, {x, y}, 9, image::WithAlpha(theme.accent, 0.9f), 1.8f);
        image::DrawCircle(img, {x, y}, 2, Rgb(0xfffbe8));
    }
    return img;
}

// One frame of the orbital core: a banded sphere turning inside a fixed ring, with two
// satellites on tilted orbits; t runs 0..1 over the 48 frames.
void DrawCoreFrame(Image& sheet, int ox, int oy, float t) {
    const float cx = static_cast<float>(ox) + 64;
    const float cy = static_cast<float>(oy) + 64;
    // The motions below advance by whole turns, or by a multiple of their own symmetry, as t goes
    // from 0 to 1. That is what lets the last frame run on into the first.
    const float spin = t * 2 * kPi;
    const Theme theme = BlueTheme();
    // A reach of 60 stays inside the 64 px half-width of the cell, so the glow does not spill into
    // neighbouring frames.
    image::AddGlow(sheet, {cx, cy}, 60, Rgb(0x30b0ff, 0.45f), 2.0f);
    // Ring.
    auto ring = [&](float x, float y) { return std::fabs(image::SdCircle(x, y, cx, cy, 52)) - 6; };
    image::FillShape(sheet, {ox, oy, 128, 128}, ring, [&](float x, float y, float) {
        Color c = image::Lerp(theme.plate_top, theme.plate_bottom, Clamp01((y - cy + 58) / 116));
        return image::ApplyLight(c, image::BevelLight(ring, x, y, 4), 0.6f);
    });
    for (int i = 0; i < 8; ++i) {
        // The dots travel a quarter turn per loop. They sit 45 degrees apart, so that is exactly
        // two places on and the loop closes.
        const float a = static_cast<float>(i) * kPi / 4 + spin * 0.25f;
        image::DrawCircle(sheet, {cx + 52 * std::cos(a), cy + 52 * std::sin(a)}, 2, theme.edge);
    }
    // Sphere with turning bands.
    const float r = 30;
    image::FillShape(
        sheet, {ox, oy, 128, 128},
        [&](float x, float y) { return image::SdCircle(x, y, cx, cy, r); },
        [&](float x, float y, float) {
            const float nx = (x - cx) / r;
            const float ny = (y - cy) / r;
            // Depth of the unit sphere facing the viewer. Edge pixels can lie slightly outside the
            // circle, where the root would be of a negative number, so it is held at 0.
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            const float lon = std::atan2(nx, nz) + spin;
            const float lat = std::asin(Clamp01(std::fabs(ny))) * (ny < 0 ? -1.0f : 1.0f);
            // Three light and dark bands go round the sphere. The latitude factor fades them out
            // at 45 degrees and swaps light and dark beyond, which gives a checkered look towards
            // the poles.
            const float bands = 0.5f + 0.5f * std::sin(lon * 3) * std::cos(lat * 2);
            Color c = image::Lerp(Rgb(0x1850b0), Rgb(0x60e8ff), bands);
            // Light comes from the upper left in front. It uses the screen normal without spin, so
            // shading and highlight stay still while the bands turn.
            const float light = Clamp01(-0.5f * nx - 0.6f * ny + 0.6f * nz);
            c = image::Scale(c, 0.35f + 0.75f * light);
            return image::Lerp(c, Rgb(0xffffff), std::pow(light, 12.0f) * 0.8f);
        });
    // Two satellites.
    for (int s = 0; s < 2; ++s) {
        // The first satellite makes one orbit per loop, the second two in the opposite direction
        // from a quarter turn ahead. Multiples of spin other than whole numbers would make them
        // jump at the end.
        const float a = s == 0 ? spin : kPi * 0.5f - spin * 2;
        const float tilt = s == 0 ? 0.5f : -0.6f;
        const float px = 42 * std::cos(a);
        const float py = 14 * std::sin(a);
        // Rotates the flat 42 by 14 ellipse by tilt radians. At most 42 px out plus a 10 px glow,
        // a satellite stays within its cell.
        const float x = cx + px * std::cos(tilt) - py * std::sin(tilt);
        const float y = cy + px * std::sin(tilt) + py * std::cos(tilt);
        // A negative sine marks the far half of the orbit. There the satellite is left out while
        // its centre is over the sphere: at 270 degrees it is 14 px from the middle, less than 30,
        // so it is hidden.
        if (std::sin(a) < 0 && std::hypot(x - cx, y - cy) < r) continue;  // behind the core
        image::AddGlow(sheet, {x, y}, 10, Rgb(0xffb040, 0.9f), 1.6f);
        image::DrawCircle(sheet, {x, y}, 3.5f, Rgb(0xfff0c8));
    }
}

Image OrbitalCore() {
    Image sheet(1024, 768);
    for (int n = 0; n < 48; ++n) {
        // Frames fill 8 columns and 6 rows of 128 px, row by row; n = 10 goes to (256, 128).
        // Dividing by 48 and not 47 stops t short of 1, so the first frame is not repeated.
        DrawCoreFrame(sheet, (n % 8) * 128, (n / 8) * 128, static_cast<float>(n) / 48.0f);
    }
    return sheet;
}

}  // namespace

// Queues five pictures per day set and two shared ones. Nothing is painted here: a job holds a
// function to call, and set is captured by value because the loop variable is gone by then. The
// pictures that need transparency are PNG with alpha, the rest JPEG.
void AddMenuSceneJobs(JobList& jobs) {
    const std::string t = "graphics/textures/";
    for (DaySet set : {DaySet::kDay, DaySet::kNight}) {
        const std::string dir = t + SetFolder(set) + "/";
        jobs.push_back({dir + "menu_sky.jpg", Format::kJpeg, [set] { return MenuSky(set); }});
        jobs.push_back({dir + "back_field.jpg", Format::kJpeg, [set] { return FieldPlate(set); }});
        jobs.push_back({dir + "cloud.png", Format::kPngAlpha, [set] { return Cloud(set); }});
        jobs.push_back({dir + "cloud_1.png", Format::kPngAlpha, [set] { return Haze(set); }});
        jobs.push_back({dir + "blade.png", Format::kPngAlpha, [set] { return Blade(set); }});
    }
    jobs.push_back({t + "load_sky.jpg", Format::kJpeg, LoadingSky});
    jobs.push_back({t + "snail.png", Format::kPngAlpha, OrbitalCore});
}

}  // namespace datagen::textures
