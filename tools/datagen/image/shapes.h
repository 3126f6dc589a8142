#pragma once
// Antialiased shapes from signed distance functions (pixels, negative inside), with bevel
// shading, gradients and soft shadows. Coordinates are pixel centres: pixel (x, y) covers
// [x, x + 1) and is sampled at (x + 0.5, y + 0.5).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "datagen/image/image.h"

namespace datagen::image {

struct Vec2 {
    float x = 0, y = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

float SdCircle(float px, float py, float cx, float cy, float radius);
// Box centred on (cx, cy) with half sizes (hw, hh) and corner radius.
float SdRoundedBox(float px, float py, float cx, float cy, float hw, float hh, float radius);
float SdSegment(float px, float py, Vec2 a, Vec2 b);  // distance to the segment (>= 0)
float SdPolygon(float px, float py, const std::vector<Vec2>& points);
// A star of n points with outer and inner radius, rotated by angle (radians).
std::vector<Vec2> StarPoints(Vec2 centre, int points, float outer, float inner, float angle);

// One-pixel antialiased coverage of a signed distance.
inline float Coverage(float d) {
    return Clamp01(0.5f - d);
}

// Colour stops along 0..1.
class Gradient {
public:
    Gradient(std::initializer_list<std::pair<float, Color>> stops) : m_Stops(stops) {}
    Color At(float t) const;

private:
    std::vector<std::pair<float, Color>> m_Stops;
};

// Blends paint(x, y, d) with the shape's coverage over every pixel of bounds (clipped);
// d is the signed distance at the pixel centre.
template <class Sdf, class Paint>
void FillShape(Image& img, Rect bounds, Sdf sdf, Paint paint) {
    const int x0 = std::max(0, bounds.x);
    const int y0 = std::max(0, bounds.y);
    const int x1 = std::min(img.Width(), bounds.x + bounds.w);
    const int y1 = std::min(img.Height(), bounds.y + bounds.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = sdf(px, py);
            const float cover = Coverage(d);
            if (cover <= 0.0f) continue;
            img.Blend(x, y, paint(px, py, d), cover);
        }
    }
}

template <class Sdf>
void FillShape(Image& img, Rect bounds, Sdf sdf, const Color& c) {
    FillShape(img, bounds, sdf, [&](float, float, float) { return c; });
}

// Light factor of a bevel of the given width along the inside edge of a shape: about +1 on
// edges facing the light (up and left), -1 on edges facing away, 0 on the flat top.
template <class Sdf>
float BevelLight(Sdf sdf, float px, float py, float width) {
    const float d = sdf(px, py);
    if (d < -width || d > 1.0f) return 0.0f;
    const float e = 0.5f;
    const float gx = sdf(px + e, py) - sdf(px - e, py);
    const float gy = sdf(px, py + e) - sdf(px, py - e);
    const float len = std::hypot(gx, gy);
    if (len < 1e-5f) return 0.0f;
    // The outward normal; light comes from the upper left.
    const float facing = -(gx / len * -0.6f + gy / len * -0.8f);
    const float ramp = 1.0f - Clamp01(-d / width);
    return -facing * ramp;
}

// Shades c by a bevel light factor: lighter towards white, darker towards black.
Color ApplyLight(const Color& c, float light, float strength);

// A blurred, tinted copy of img's alpha, for drop shadows and glows.
Image ShadowOf(const Image& img, float radius, const Color& color);

void DrawLine(Image& img, Vec2 a, Vec2 b, float thickness, const Color& c);
void DrawCircle(Image& img, Vec2 centre, float radius, const Color& c);
void DrawRing(Image& img, Vec2 centre, float radius, float thickness, const Color& c);
// Additive soft dot: a radial glow of the given radius and falloff.
void AddGlow(Image& img, Vec2 centre, float radius, const Color& c, float falloff = 2.0f);

}  // namespace datagen::image
