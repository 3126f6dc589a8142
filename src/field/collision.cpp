/*
 * Answers the rectangle and block questions by reducing them to a sphere against edges. A block
 * becomes a 12 x 6 rectangle, the rectangle becomes four edges, and the first edge that passes the
 * chosen test names the side. The variants differ only in their z test; the test in the plane is
 * shared.
 */
#include "field/collision.h"

#include <cmath>

namespace field {
namespace {

constexpr float kBlockHalfWidth = 6.0f;
constexpr float kBlockHalfHeight = 3.0f;
// An edge reaches r beyond its ends, shortened by these amounts.
constexpr float kShortenAlongX = 1.0f + 0.1f;
// For a radius of 1.5, a top edge of half length 6 reaches 6 + 1.5 - 1.1 = 6.4 from its middle,
// and a side edge of half length 3 reaches 3 + 1.5 - 0.1 = 4.4.
constexpr float kShortenAlongY = 0.1f;

enum class ZTest { Band, Above };

bool TouchesInPlane(const Sphere& s, const Edge& e) {
    const float hl = std::fabs(e.halfLength);
    switch (e.axis) {
        case 1:
            return std::fabs(e.y - s.y) <= s.r && e.x - hl - s.r + kShortenAlongX <= s.x &&
                   s.x <= e.x + hl + s.r - kShortenAlongX;
        case 2:
            return std::fabs(e.x - s.x) <= s.r && e.y - hl - s.r + kShortenAlongY <= s.y &&
                   s.y <= e.y + hl + s.r - kShortenAlongY;
        default:
            // An edge with an axis other than 1 or 2 touches nothing.
            return false;
    }
}

template <typename EdgeTest>
int FindSide(const Rect& rect, EdgeTest touches) {
    // The order must match the RectSide values, because the index is returned as the side. Where
    // top and right both touch at a corner, top wins.
    const Edge edges[4] = {
        {rect.x, rect.y + rect.halfHeight, rect.z, 1, rect.halfWidth},
        {rect.x, rect.y - rect.halfHeight, rect.z, 1, rect.halfWidth},
        {rect.x + rect.halfWidth, rect.y, rect.z, 2, rect.halfHeight},
        {rect.x - rect.halfWidth, rect.y, rect.z, 2, rect.halfHeight},
    };
    for (int side = 0; side < 4; ++side) {
        if (touches(edges[side])) return side;
    }
    return kSideNone;
}

Rect BlockRect(const math::Vec3& b) {
    return {b.x, b.y, b.z, kBlockHalfWidth, kBlockHalfHeight};
}

}  // namespace

float DefaultBand(float r) {
    return r <= 4.5f ? 3.0f : 6.0f;
}

bool BallTouchesEdgeInBand(const Sphere& s, const Edge& e, float band) {
    return std::fabs(s.z - e.z) <= band && TouchesInPlane(s, e);
}

bool BallTouchesEdge(const Sphere& s, const Edge& e) {
    return BallTouchesEdgeInBand(s, e, DefaultBand(s.r));
}

bool BallTouchesEdgeAbove(const Sphere& s, const Edge& e) {
    return e.z <= s.z && TouchesInPlane(s, e);
}

bool CirclesOverlapXY(const Sphere& a, const Sphere& b) {
    // Squares are compared, so no root is needed; radii 3 and 2 still touch at a distance of
    // exactly 5.
    const float dx = a.x - b.x, dy = a.y - b.y, rr = a.r + b.r;
    return dx * dx + dy * dy <= rr * rr;
}

int FindTouchedRectSide(const Sphere& s, const Rect& rect) {
    return FindSide(rect, [&](const Edge& e) { return BallTouchesEdge(s, e); });
}

int FindTouchedBlockSide(const Sphere& s, const math::Vec3& block) {
    return FindTouchedRectSide(s, BlockRect(block));
}

int FindTouchedBlockSideInBand(const Sphere& s, const math::Vec3& block, float band) {
    return FindSide(BlockRect(block),
                    [&](const Edge& e) { return BallTouchesEdgeInBand(s, e, band); });
}

int FindTouchedBlockSideAbove(const Sphere& s, const math::Vec3& block) {
    return FindSide(BlockRect(block), [&](const Edge& e) { return BallTouchesEdgeAbove(s, e); });
}

}  // namespace field
