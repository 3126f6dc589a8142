// Skins of the 3D models and the effect pictures: radar dish, planes and canopies, water and
// indestructible blocks, the machine's parts, the two balls, the shadow and the three particle
// sprites.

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

constexpr float kPi = 3.14159265f;

// Calls f once per pixel, row by row, at the pixel's centre, and stores the result as it is, alpha
// included. The half-pixel offset makes patterns centred on half the size, such as 64 in 128, come
// out symmetrical.
template <class F>
Image PaintPixels(int w, int h, F f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.At(x, y) = f(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
    return img;
}

// Noise at a scale where `size` pixels span `cells` noise units: with size 512 and 8 cells, x =
// 256 becomes 4. The same cell count is handed on to Fbm, so the two stay matched.
float N(float x, float y, int size, int cells, int octaves, uint32_t seed) {
    return image::Fbm(x * static_cast<float>(cells) / static_cast<float>(size),
                      y * static_cast<float>(cells) / static_cast<float>(size), octaves, cells,
                      seed);
}

Image Radar() {
    return PaintPixels(128, 128, [](float x, float y) {
        const float r = std::hypot(x - 64, y - 64);
        // The farthest corner is about 90 px from the centre, so the gradient spans the whole
        // picture.
        Color c = Lerp(Rgb(0xe0e8f0), Rgb(0x8a98a8), r / 90);
        c = Scale(c, 0.8f + 0.2f * Tri(r, 12));
        if (r < 10) c = Lerp(Rgb(0xffd060), Rgb(0xc07020), r / 10);
        // The sine of three times the angle is 0 at six angles, which gives six spokes 60 degrees
        // apart. The limit is on the angle, so spokes widen outwards; r > 10 keeps them off the
        // hub.
        const float spoke = std::fabs(std::sin(std::atan2(y - 64, x - 64) * 3));
        if (spoke < 0.06f && r > 10) c = Scale(c, 0.7f);
        return image::WithAlpha(c, 1);
    });
}

Image AirplaneSkin() {
    return PaintPixels(512, 256, [](float x, float y) {
        const float n = N(x, y, 512, 8, 4, 200);
        Color c = Lerp(Rgb(0xa8b0ba), Rgb(0xd0d6de), n);
        const float seam = std::min(GridDistance(x, 64), GridDistance(y, 48));
        // Darkest, at 0.7, within half a pixel of a panel seam and back to full brightness 2 px
        // away. Later steps paint over this, so the bands hide the seams.
        c = Scale(c, 0.7f + 0.3f * SmoothStep(0.5f, 2, seam));
        // Rivets along the seams.
        if (GridDistance(y, 48) < 6 && GridDistance(x, 8) < 1.3f && GridDistance(y, 48) > 3)
            c = Scale(c, 0.75f);
        // Amber band and a cyan pin stripe along the length.
        if (y > 110 && y < 136) c = Lerp(Rgb(0xf0a030), Rgb(0xc07010), (y - 110) / 26);
        if (y > 140 && y < 144) c = Rgb(0x30b8e8);
        // Chevrons near one end.
        if (x > 420 && x < 500 && y > 20 && y < 90 &&
            Tri(x + std::fabs(y - 55) * 1.2f, 24) > 0.6f) {
            // Adding the distance from y = 55 to x bends vertical stripes into V shapes with their
            // tips on that row. A threshold of 0.6 on the triangle wave colours 40% of each 24 px
            // period.
            c = Lerp(c, Rgb(0x2a3a58), 0.8f);
        }
        return image::WithAlpha(c, 1);
    });
}

Image Canopy() {
    return PaintPixels(128, 128, [](float x, float y) {
        Color c = Lerp(Rgb(0x40a8d0), Rgb(0x0c3050), y / 128);
        // Two reflection streaks.
        const float s1 = std::fabs(x + y * 0.6f - 70);
        const float s2 = std::fabs(x + y * 0.6f - 100);
        // Points with equal x + 0.6y form slanted lines, which start at x = 70 and x = 100 in the
        // top row. The streaks reach 8 and 3 px and lie 30 apart, so their weights do not add up
        // and the blend stays at or below 0.7.
        c = Lerp(c, Rgb(0xe8fcff), Clamp01(1 - s1 / 8) * 0.7f + Clamp01(1 - s2 / 3) * 0.5f);
        return image::WithAlpha(c, 1);
    });
}

Image Water() {
    return PaintPixels(256, 256, [](float x, float y) {
        const CellDistances a = Voronoi(x, y, 256, 6, 1.0f, 210);
        // A second, finer layer with its own seed and an offset, so its lines do not follow the
        // first. Both repeat after 256 px, so the web of light tiles.
        const CellDistances b = Voronoi(x + 40, y + 17, 256, 9, 1.0f, 211);
        // f2 - f1 is 0 on a cell border, where the exponential is 1, so the borders become bright
        // lines. In the first layer a difference of 4 px leaves 37%, in the second 3 px does. The
        // weights sum to 1.
        const float caustic = std::exp(-std::pow(a.f2 - a.f1, 2.0f) / 16) * 0.6f +
                              std::exp(-std::pow(b.f2 - b.f1, 2.0f) / 9) * 0.4f;
        Color c = Lerp(Rgb(0x1a68b0), Rgb(0x2a98d0), N(x, y, 256, 4, 4, 212));
        return image::WithAlpha(Lerp(c, Rgb(0xd8f8ff), caustic * 0.75f), 1);
    });
}

// The indestructible blocks: eight strips of 32 pixels, one stretched over each face.
Color IndestructiblePixel(int strip, float x, float y) {
    // x and y are local to the strip, with y in 0..32. Adding the strip's offset back for the
    // noise lets the metal grain run on through the picture instead of repeating per strip.
    const float n = N(x, y + static_cast<float>(strip) * 32, 256, 16, 4, 220);
    Color c = Lerp(Rgb(0x8a929c), Rgb(0xb0b8c2), n);
    // Distance to the nearest border of the strip, used after the switch.
    const float frame = std::min({y, 32 - y, x, 256 - x});
    switch (strip) {
        case 0:  // riveted plate
            if (GridDistance(x, 32) < 2.5f && std::fabs(y - 16) < 2.5f) c = Rgb(0xe0e6ec);
            break;
        case 1:  // hazard stripes
            // x + y is constant along a diagonal, giving 45 degree stripes that split each 24 px
            // period evenly between amber and dark.
            c = Tri(x + y, 24) > 0.5f ? Lerp(Rgb(0xf0b030), c, 0.15f) : Scale(c, 0.45f);
            break;
        case 2:  // diamond tread
            // Two families of stripes with mirrored slopes; the bright studs appear where they
            // cross. Halving x makes them twice as long as they are high.
            if (Tri(x * 0.5f + y, 16) > 0.8f && Tri(x * 0.5f - y, 16) > 0.4f) c = Rgb(0xd8dee6);
            break;
        case 3:  // grille slots
            if (GridDistance(x, 16) < 4 && y > 7 && y < 25) c = Scale(c, 0.35f);
            break;
        case 4:  // bolted frame with a centre panel
            if (y > 8 && y < 24 && x > 8 && x < 248) c = Scale(c, 0.8f);
            break;
        case 5:  // chevrons
            if (Tri(x + std::fabs(y - 16) * 1.5f, 32) > 0.7f) c = Lerp(c, Rgb(0x40506a), 0.7f);
            break;
        case 6:  // ribbed
            // One rib per 16 px, with brightness between 0.5 and 1.
            c = Scale(c, 0.75f + 0.25f * std::sin(x * kPi / 8));
            break;
        default:  // glowing core line
            c = Lerp(c, Rgb(0x80f0ff), std::exp(-std::pow(y - 16, 2.0f) / 6));
            break;
    }
    // The border goes over the finished design, whichever case ran: 3 px are lightened, then the
    // outer 1.2 px of those darkened to an outline. Swapping the two would wash the outline out.
    if (frame < 3) c = Lerp(c, Rgb(0xf0f4f8), 0.5f);
    if (frame < 1.2f) c = Scale(c, 0.6f);
    return c;
}

Image Indestructible() {
    return PaintPixels(256, 256, [](float x, float y) {
        // Pixel centres end at 255.5, so strip stays within 0..7, and 7 takes the default case.
        const int strip = static_cast<int>(y / 32);
        return image::WithAlpha(IndestructiblePixel(strip, x, y - static_cast<float>(strip) * 32),
                                1);
    });
}

Image MachineParts() {
    return PaintPixels(256, 256, [](float x, float y) {
        // Brushed light metal with panel seams and a few vents.
        const float brush = image::Fbm(x * 0.02f, y * 0.6f, 3, 0, 230);
        // The noise changes 30 times faster down than across, which draws it out into long
        // horizontal brush marks.
        Color c = Lerp(Rgb(0xb8c2d0), Rgb(0xe2e8f0), brush);
        const float seam = std::min(GridDistance(x, 64), GridDistance(y, 64));
        c = Scale(c, 0.65f + 0.35f * SmoothStep(0.5f, 2.5f, seam));
        const float lx = std::fmod(x, 64.0f);
        const float ly = std::fmod(y, 64.0f);
        // Lightens the first 3 px at the left and top of a panel, over the darkened seam, so that
        // the panel looks raised.
        if (lx < 3 || ly < 3) c = Lerp(c, Rgb(0xffffff), 0.3f);
        // Numbers the 4 by 4 panels row by row from 0 to 15. The tests below put vents on 1, 6 and
        // 11 and a round blue light on 3 and 10, so no panel gets both.
        const int panel = static_cast<int>(x / 64) + 4 * static_cast<int>(y / 64);
        if (panel % 5 == 1 && ly > 16 && ly < 48 && GridDistance(lx, 8) < 2) c = Scale(c, 0.45f);
        if (panel % 7 == 3 && std::hypot(lx - 32, ly - 32) < 10)
            c = Lerp(Rgb(0x40c8ff), Rgb(0x1a5a90), std::hypot(lx - 32, ly - 32) / 10);
        return image::WithAlpha(c, 1);
    });
}

Image Ball(bool fire) {
    return PaintPixels(256, 128, [fire](float x, float y) {
        const float lat = (y / 128 - 0.5f) * kPi;
        if (fire) {
            // The picture is half as high as it is wide. Doubling y makes its 128 rows span the
            // full 256 px noise tile.
            const float n = N(x, y * 2, 256, 6, 5, 240);
            const float m = N(x + 50, y * 2, 256, 12, 4, 241);
            // Coarse noise sets the heat and fine noise adds detail. With both at 0.5 the heat is
            // 0.65 - 0.15 + 0.15 = 0.65, between the orange and amber stops.
            const float heat = Clamp01(n * 1.3f - 0.15f + 0.3f * m);
            const image::Gradient g{{0.0f, Rgb(0x8a1800)},
                                    {0.45f, Rgb(0xff5a10)},
                                    {0.75f, Rgb(0xffb030)},
                                    {1.0f, Rgb(0xfff4c0)}};
            return image::WithAlpha(g.At(heat), 1);
        }
        // Polished silver-blue with an equator band and two thin rings.
        const float n = N(x, y, 256, 8, 3, 242);
        // Lightest at the equator and darker towards the poles: the blend is 0.8 at y = 64 and 0.2
        // at the top and bottom, before the noise shifts it.
        Color c = Lerp(Rgb(0xc8d4e4), Rgb(0xf4f8ff),
                       0.5f + 0.5f * std::cos(lat * 2) * 0.6f + (n - 0.5f) * 0.3f);
        const float band = std::fabs(y - 64);
        if (band < 7) c = Lerp(Rgb(0x3aa8ff), Rgb(0x90e0ff), band / 7);
        // band is the distance from the equator on either side, so one test draws both rings, at y
        // = 42 and y = 86.
        if (std::fabs(band - 22) < 1.5f) c = Rgb(0x5a7aa0);
        return image::WithAlpha(c, 1);
    });
}

Image Shadow() {
    // Opaque: white in the middle, fading to black at the border.
    return PaintPixels(64, 64, [](float x, float y) {
        // Dividing by 30 and not 32 brings the fade to full black 2 px before the border. There is
        // no alpha here, so brightness alone carries the shape.
        const float r = std::hypot(x - 32, y - 32) / 30;
        const float v = Clamp01(1 - SmoothStep(0.1f, 1.0f, r));
        return Color{v, v, v, 1};
    });
}

// Particle sprites: white glows whose alpha falls to 0 before the border.
Image Sprite(int kind) {
    return PaintPixels(64, 64, [kind](float x, float y) {
        const float dx = (x - 32) / 30;
        const float dy = (y - 32) / 30;
        const float r = std::hypot(dx, dy);
        float a = 0;
        if (kind == 0) {
            // Soft round dot: full in the middle, and the power pulls the brightness in towards
            // the centre.
            a = std::pow(Clamp01(1 - r), 2.2f);
        } else if (kind == 1) {
            // Glow with a soft ring: the emitters' halo.
            a = std::pow(Clamp01(1 - r), 3.0f) +
                0.45f * std::exp(-std::pow((r - 0.62f) / 0.1f, 2.0f));
        } else {
            // Spark: a hot core with four flares.
            const float core = std::pow(Clamp01(1 - r * 1.6f), 2.0f);
            // High along the two axes and down to 37% about 1.4 px away from them, which makes a
            // cross. The next line fades its arms towards the border; the sum exceeds 1 at the
            // centre and is clamped below.
            const float flare = std::exp(-std::fabs(dx) * 22) + std::exp(-std::fabs(dy) * 22);
            a = core + 0.8f * flare * std::pow(Clamp01(1 - r), 1.5f);
        }
        // The halo's ring term gets very small but does not reach 0 by itself, so the corners and
        // border are cleared here.
        if (r >= 1) a = 0;
        const Color tint = kind == 1 ? Color{0.92f, 0.97f, 1, 1} : Color{1, 1, 1, 1};
        return image::WithAlpha(tint, Clamp01(a));
    });
}

}  // namespace

// Queues one job per picture; the painters run later, when a job is called. Ball and Sprite take
// an argument, so they are wrapped in lambdas that fix the variant, while the others are passed
// directly. The sprites are the ones saved with alpha; the shadow is an opaque PNG.
void AddModelJobs(JobList& jobs) {
    const std::string t = "graphics/textures/";
    jobs.push_back({t + "radar.jpg", Format::kJpeg, Radar});
    jobs.push_back({t + "airplane.jpg", Format::kJpeg, AirplaneSkin});
    jobs.push_back({t + "cabin.jpg", Format::kJpeg, Canopy});
    jobs.push_back({t + "water.jpg", Format::kJpeg, Water});
    jobs.push_back({t + "pb.jpg", Format::kJpeg, Indestructible});
    jobs.push_back({t + "pad.jpg", Format::kJpeg, MachineParts});
    jobs.push_back({t + "ball.jpg", Format::kJpeg, [] { return Ball(false); }});
    jobs.push_back({t + "ball_1.jpg", Format::kJpeg, [] { return Ball(true); }});
    jobs.push_back({t + "shadow.png", Format::kPngOpaque, Shadow});
    jobs.push_back({t + "sprite.png", Format::kPngAlpha, [] { return Sprite(0); }});
    jobs.push_back({t + "sprite_1.png", Format::kPngAlpha, [] { return Sprite(1); }});
    jobs.push_back({t + "sprite_2.png", Format::kPngAlpha, [] { return Sprite(2); }});
}

}  // namespace datagen::textures
