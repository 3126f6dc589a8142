/*
 * Shapes are described by signed distances, negative inside, and drawn by handing FillShape a
 * bounding box and a distance function; it clips the box and turns distance into edge coverage.
 * The box must therefore contain the whole shape plus its soft edge, or the shape is cut off.
 * AddGlow works differently and adds light directly by distance from the centre. Gradient and
 * ApplyLight supply colours, and ShadowOf turns an image's alpha into a blurred mask.
 */
#include "datagen/image/shapes.h"

namespace datagen::image {

float SdCircle(float px, float py, float cx, float cy, float radius) {
    return std::hypot(px - cx, py - cy) - radius;
}

float SdRoundedBox(float px, float py, float cx, float cy, float hw, float hh, float radius) {
    // A corner cannot be rounder than the shorter half side. With hw 10, hh 5 and radius 2, a
    // point 13 to the right of the centre gives qx 5 and qy -3, hence 5 + 0 - 2 = 3 pixels
    // outside.
    radius = std::min({radius, hw, hh});
    const float qx = std::fabs(px - cx) - hw + radius;
    const float qy = std::fabs(py - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

float SdSegment(float px, float py, Vec2 a, Vec2 b) {
    const float bx = b.x - a.x;
    const float by = b.y - a.y;
    const float qx = px - a.x;
    const float qy = py - a.y;
    const float len2 = bx * bx + by * by;
    // Clamping the projection makes the ends round; a segment of zero length is treated as the
    // point a.
    const float t = len2 > 0.0f ? Clamp01((qx * bx + qy * by) / len2) : 0.0f;
    return std::hypot(qx - bx * t, qy - by * t);
}

float SdPolygon(float px, float py, const std::vector<Vec2>& v) {
    const size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, SdSegment(px, py, v[j], v[i]));
        // Even-odd test with a ray to the right. Comparing both ends with the same strict test
        // counts a shared vertex once and skips horizontal edges, so the division never meets a
        // zero height.
        if ((v[i].y > py) != (v[j].y > py) &&
            px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

std::vector<Vec2> StarPoints(Vec2 centre, int points, float outer, float inner, float angle) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = angle + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        // With angle 0 the first outer point is straight up, because y grows downwards. Five
        // points give ten vertices, 36 degrees apart.
        v.push_back({centre.x + r * std::sin(a), centre.y - r * std::cos(a)});
    }
    return v;
}

Color Gradient::At(float t) const {
    if (m_Stops.empty()) return {};
    if (t <= m_Stops.front().first) return m_Stops.front().second;
    for (size_t i = 1; i < m_Stops.size(); ++i) {
        // Relies on stops in ascending order. Between stops at 0.2 and 0.6, t = 0.3 gives k =
        // 0.25; two stops at the same position make a hard step.
        if (t <= m_Stops[i].first) {
            const float span = m_Stops[i].first - m_Stops[i - 1].first;
            const float k = span > 0.0f ? (t - m_Stops[i - 1].first) / span : 1.0f;
            return Lerp(m_Stops[i - 1].second, m_Stops[i].second, k);
        }
    }
    return m_Stops.back().second;
}

Color ApplyLight(const Color& c, float light, float strength) {
    const float k = Clamp01(std::fabs(light) * strength);
    const Color target = light > 0.0f ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Lerp(c, target, k);
}

Image ShadowOf(const Image& img, float radius, const Color& color) {
    Image mask(img.Width(), img.Height());
    for (size_t i = 0; i < img.Pixels().size(); ++i) {
        // Only alpha varies between pixels, so the blur has no other colour to mix into the soft
        // edge.
        mask.Pixels()[i] = {color.r, color.g, color.b, img.Pixels()[i].a * color.a};
    }
    return Blur(mask, radius);
}

void DrawLine(Image& img, Vec2 a, Vec2 b, float thickness, const Color& c) {
    // Leaves room for half the thickness, the antialiased edge and the rounding of the box to
    // whole pixels.
    const float pad = thickness + 2.0f;
    const Rect box{static_cast<int>(std::floor(std::min(a.x, b.x) - pad)),
                   static_cast<int>(std::floor(std::min(a.y, b.y) - pad)),
                   static_cast<int>(std::fabs(a.x - b.x) + 2 * pad + 2),
                   static_cast<int>(std::fabs(a.y - b.y) + 2 * pad + 2)};
    FillShape(
        img, box, [&](float x, float y) { return SdSegment(x, y, a, b) - thickness * 0.5f; }, c);
}

void DrawCircle(Image& img, Vec2 centre, float radius, const Color& c) {
    const int r = static_cast<int>(radius) + 2;
    FillShape(
        img, {static_cast<int>(centre.x) - r, static_cast<int>(centre.y) - r, 2 * r + 2, 2 * r + 2},
        [&](float x, float y) { return SdCircle(x, y, centre.x, centre.y, radius); }, c);
}

void DrawRing(Image& img, Vec2 centre, float radius, float thickness, const Color& c) {
    const int r = static_cast<int>(radius + thickness) + 2;
    FillShape(
        img, {static_cast<int>(centre.x) - r, static_cast<int>(centre.y) - r, 2 * r + 2, 2 * r + 2},
        [&](float x, float y) {
            // The absolute value turns the disc's distance into distance from its outline: radius
            // 10 and thickness 4 fill the band from 8 to 12.
            return std::fabs(SdCircle(x, y, centre.x, centre.y, radius)) - thickness * 0.5f;
        },
        c);
}

void AddGlow(Image& img, Vec2 centre, float radius, const Color& c, float falloff) {
    const int r = static_cast<int>(radius) + 1;
    for (int y = static_cast<int>(centre.y) - r; y <= static_cast<int>(centre.y) + r; ++y) {
        for (int x = static_cast<int>(centre.x) - r; x <= static_cast<int>(centre.x) + r; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x,
                                       static_cast<float>(y) + 0.5f - centre.y) /
                            radius;
            // Also keeps the base of pow positive, since a negative base with a fractional falloff
            // gives NaN.
            if (d >= 1.0f) continue;
            img.Add(x, y, c, std::pow(1.0f - d, falloff));
        }
    }
}

}  // namespace datagen::image
