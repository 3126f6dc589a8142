#pragma once
// Skies shared by the menu, loading, splash and backdrop pictures.

#include <cstdint>

#include "datagen/image/image.h"
#include "datagen/image/shapes.h"

namespace datagen::textures {

// Deep space: a vertical gradient, nebula clouds of two colours and stars. wrap_x makes the
// noise repeat across the width (sky spheres).
struct SpaceLook {
    image::Color top, bottom;         // background gradient
    image::Color nebula_a, nebula_b;  // cloud colours
    float nebula = 0.6f;              // nebula strength
    float stars = 1.0f;               // star density factor
    uint32_t seed = 1;
};
image::Image PaintSpace(int width, int height, const SpaceLook& look, bool wrap_x = false);

// Daylight or dusk sky: a gradient from zenith to horizon with soft cloud banks.
struct SkyLook {
    image::Gradient gradient;  // t = 0 at the top, 1 at the bottom
    image::Color cloud_lit, cloud_shade;
    float clouds = 0.5f;                          // coverage 0..1
    float cloud_top = 0.2f, cloud_bottom = 0.9f;  // band of the picture holding clouds
    uint32_t seed = 1;
};
image::Image PaintSky(int width, int height, const SkyLook& look, bool wrap_x = false);

// Adds stars (small soft dots, a few with glints) over a picture.
void AddStars(image::Image& img, float density, uint32_t seed, float top = 0.0f,
              float bottom = 1.0f);

// A dark vignette towards the corners.
void Vignette(image::Image& img, float strength);

}  // namespace datagen::textures
