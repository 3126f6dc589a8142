#pragma once
// The one look of the generated pictures: a clean sci-fi arcade style of deep blue and indigo
// plates with bevelled edges, cyan and amber accents and soft glows. The day set is bright
// sky blue with cyan light; the night set deep indigo and violet with amber light.

#include <memory>
#include <string>

#include "datagen/image/image.h"
#include "datagen/image/shapes.h"
#include "datagen/image/text.h"

namespace datagen::textures {

using image::Color;
using image::Image;

struct Theme {
    Color plate_top;  // plate gradient
    Color plate_bottom;
    Color edge;    // bright bevel rim and frame lines
    Color glow;    // soft outer glow
    Color accent;  // second accent (lettering highlights, lights)
};

enum class DaySet { kDay, kNight };

// Plates in the two hues the panel pairs alternate between (the night set swaps them).
Theme BlueTheme();
Theme AmberTheme();
// The look of a day or night picture.
Theme SetTheme(DaySet set);
const char* SetFolder(DaySet set);  // "day" or "night"

// Fonts for lettering: a heavy display face and a plain one.
const image::Font& DisplayFont();
const image::Font& PlainFont();

// A bevelled plate: rounded rectangle with a vertical gradient, a light rim along the upper
// left, a shade along the lower right, a thin bright edge line and a soft outer glow.
struct PlateStyle {
    float radius = 8;
    float bevel = 4;
    float edge_width = 1.5f;
    float glow_radius = 0;  // 0: no glow (the picture keeps its margin transparent)
    float gloss = 0.35f;    // strength of the glassy highlight on the upper half
};
void DrawPlate(Image& img, image::Rect box, const Theme& theme, const PlateStyle& style);

// Lettering: the text mask filled with a vertical gradient, a dark outline and a glow, drawn
// centred on (cx, baseline y).
struct LetteringStyle {
    float size = 40;
    float tracking = 0;
    float x_scale = 1;
    Color top{1, 1, 1, 1};
    Color bottom{0.7f, 0.85f, 1, 1};
    Color outline{0.03f, 0.05f, 0.15f, 1};
    float outline_width = 2;
    Color glow{0.3f, 0.9f, 1, 0.8f};
    float glow_radius = 6;
};
// Draws text and returns its width in pixels.
float DrawLettering(Image& img, const image::Font& font, const std::string& utf8, float cx,
                    float baseline, const LetteringStyle& style);

// Tileable fractal noise sampled at pixel (x, y) of a picture `size` pixels wide whose noise
// lattice has `cells` cells across.
float TileNoise(int x, int y, int size, int cells, int octaves, uint32_t seed);

}  // namespace datagen::textures
