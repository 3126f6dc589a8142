/*
 * Paints backdrops into float images one pixel at a time: a colour depends on its row through a
 * vertical gradient, then on fractal noise that mixes in clouds. The two sky painters return new
 * opaque images, while the star and vignette passes change a picture that already exists. Space
 * pictures run the star pass last, because the pixel loop assigns every pixel and would wipe out
 * stars drawn earlier. All variation comes from the seeds, so equal arguments give equal pictures.
 */
#include "textures/sky_painters.h"

#include <cmath>

#include "datagen/image/noise.h"

namespace datagen::textures {

using image::Clamp01;
using image::Color;
using image::Image;

namespace {

// Both axes are scaled by the width, so lattice cells stay square whatever the height. With width
// 1024 and 4 cells, x = 1024 lands on lattice position 4, which the wrap makes equal to 0.
float Noise(float x, float y, int width, int cells, int octaves, uint32_t seed, bool wrap_x) {
    // A lattice of `cells` across the width. With wrap_x the lattice repeats after `cells`
    // (on both axes, so pictures taller than wide would repeat downwards too).
    const float k = static_cast<float>(cells) / static_cast<float>(width);
    return image::Fbm(x * k, y * k, octaves, wrap_x ? cells : 0, seed);
}

}  // namespace

void AddStars(Image& img, float density, uint32_t seed, float top, float bottom) {
    image::Random rng(seed);
    // One star per 900 pixels at density 1: a 1024 x 512 picture gets 582.
    const int count =
        static_cast<int>(density * static_cast<float>(img.Width() * img.Height()) / 900.0f);
    for (int i = 0; i < count; ++i) {
        // Each star takes four random numbers in a fixed order; adding or moving a draw changes
        // the whole star field of every seed.
        const float x = rng.Range(0, static_cast<float>(img.Width()));
        const float y = rng.Range(top, bottom) * static_cast<float>(img.Height());
        // The power keeps most stars dim: 0.5 becomes about 0.18, and only draws above about 0.89
        // pass the glint threshold below.
        const float bright = std::pow(rng.Uniform(), 2.5f);
        const float tint = rng.Uniform();
        const Color c = tint < 0.3f   ? Color{1.0f, 0.85f, 0.7f, 1}
                        : tint < 0.6f ? Color{0.75f, 0.85f, 1.0f, 1}
                                      : Color{1, 1, 1, 1};
        const float r = 0.8f + bright * 2.2f;
        image::AddGlow(img, {x, y}, r * 2.0f, image::WithAlpha(c, 0.35f + 0.65f * bright), 2.5f);
        if (bright > 0.75f) {
            // Glint: a faint cross on the brightest stars.
            image::Image& d = img;
            // At full brightness r is 3, so each arm reaches 12 pixels and fades to nothing at its
            // tip.
            for (int k = -static_cast<int>(r * 4); k <= static_cast<int>(r * 4); ++k) {
                const float f = 1.0f - std::fabs(static_cast<float>(k)) / (r * 4);
                d.Add(static_cast<int>(x) + k, static_cast<int>(y), c, 0.35f * f * f);
                d.Add(static_cast<int>(x), static_cast<int>(y) + k, c, 0.35f * f * f);
            }
        }
    }
}

Image PaintSpace(int width, int height, const SpaceLook& look, bool wrap_x) {
    Image img(width, height);
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row reach exactly 1, so the height must be at
        // least 2.
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        const Color base = image::Lerp(look.top, look.bottom, t);
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            const float n1 = Noise(fx, fy, width, 4, 6, look.seed, wrap_x);
            // The shift and the other seed keep the second cloud colour from following the shapes
            // of the first.
            const float n2 = Noise(fx + 300, fy, width, 6, 5, look.seed + 17, wrap_x);
            const float a = image::SmoothStep(0.45f, 0.85f, n1) * look.nebula;
            const float b = image::SmoothStep(0.5f, 0.9f, n2) * look.nebula;
            Color c = base;
            // Cloud light is added to the gradient, so channels may pass 1 here; they are clamped
            // only after the dust has darkened them.
            c.r += look.nebula_a.r * a + look.nebula_b.r * b;
            c.g += look.nebula_a.g * a + look.nebula_b.g * b;
            c.b += look.nebula_a.b * a + look.nebula_b.b * b;
            // Dark dust lanes in the brighter clouds.
            const float dust = image::SmoothStep(
                0.55f, 0.75f, Noise(fx, fy + 500, width, 8, 4, look.seed + 5, wrap_x));
            // Scaling by a + b leaves bare sky untouched. At nebula 0.6 the sum is at most 1.2, so
            // dust lowers a pixel to 0.58 of its colour at the darkest.
            c = image::Scale(c, 1.0f - 0.35f * dust * (a + b));
            img.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), 1};
        }
    }
    AddStars(img, look.stars, look.seed * 7 + 3);
    return img;
}

Image PaintSky(int width, int height, const SkyLook& look, bool wrap_x) {
    Image img(width, height);
    for (int y = 0; y < height; ++y) {
        // t drives the gradient and the cloud band. With the default limits the band rises from t
        // = 0.2 to 0.35, stays full to 0.75 and is gone at 0.9.
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        const Color base = look.gradient.At(t);
        // Clouds thin out at the edges of their band.
        const float band =
            image::SmoothStep(look.cloud_top, look.cloud_top + 0.15f, t) *
            (1.0f - image::SmoothStep(look.cloud_bottom - 0.15f, look.cloud_bottom, t));
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x);
            // Clouds are stretched sideways, like banks seen from afar.
            const float fy = static_cast<float>(y) * 2.2f;
            const float n = Noise(fx, fy, width, 5, 6, look.seed, wrap_x);
            // More coverage lowers both thresholds: at 0.5 cloud starts at noise 0.5 and is solid
            // at 0.75, while at 0 it starts only at 1.
            const float cover =
                image::SmoothStep(1.0f - look.clouds, 1.05f - look.clouds * 0.6f, n) * band;
            // Samples the same noise field about 5 rows higher (12 / 2.2), so seed, cells and
            // octaves must match n. Denser cloud above gives the shaded colour, thinner cloud the
            // lit one, and equal values an even mix.
            const float shade = Noise(fx, fy - 12, width, 5, 6, look.seed, wrap_x);
            const Color cloud =
                image::Lerp(look.cloud_lit, look.cloud_shade, Clamp01((shade - n) * 6 + 0.5f));
            img.At(x, y) = image::WithAlpha(image::Lerp(base, cloud, cover), 1);
        }
    }
    return img;
}

void Vignette(Image& img, float strength) {
    const float cx = static_cast<float>(img.Width()) * 0.5f;
    const float cy = static_cast<float>(img.Height()) * 0.5f;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const float dx = (static_cast<float>(x) - cx) / cx;
            const float dy = (static_cast<float>(y) - cy) / cy;
            // The squared distance is 1 at the middle of an edge and 2 in a corner, so the corners
            // get the full strength and the centre none.
            const float k = 1.0f - strength * image::SmoothStep(0.4f, 1.5f, dx * dx + dy * dy);
            img.At(x, y) = image::Scale(img.At(x, y), k);
        }
    }
}

}  // namespace datagen::textures
