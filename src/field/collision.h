#pragma once
// The contact tests every moving thing of the field shares: a sphere against a wall edge, a
// sphere against the sides of a rectangle or of a one-cell block, and two circles in the screen
// plane. They only answer whether, or on which side, two things touch; callers decide what a
// touch does. All comparisons are inclusive.

#include "platform/math/matrix.h"

namespace field {

// The tested body: a ball, a mixer or a flying object.
struct Sphere {
    float x = 0, y = 0, z = 0, r = 0;
};

// A wall edge: its middle point, its axis (1 along x, 2 along y) and half length. The sign of
// the half length is ignored.
struct Edge {
    float x = 0, y = 0, z = 0;
    int axis = 0;
    float halfLength = 0;
};

// A rectangle in the screen plane: centre, half width, half height (the machine).
struct Rect {
    float x = 0, y = 0, z = 0, halfWidth = 0, halfHeight = 0;
};

enum RectSide { kSideNone = -1, kSideTop = 0, kSideBottom = 1, kSideRight = 2, kSideLeft = 3 };

// The z band of a body: 3 for r <= 4.5, else 6.
float DefaultBand(float r);

bool BallTouchesEdge(const Sphere& s, const Edge& e);
bool BallTouchesEdgeInBand(const Sphere& s, const Edge& e, float band);
// The z test is replaced by: edge z <= body z.
bool BallTouchesEdgeAbove(const Sphere& s, const Edge& e);

// (a.x - b.x)^2 + (a.y - b.y)^2 <= (a.r + b.r)^2; z is ignored.
bool CirclesOverlapXY(const Sphere& a, const Sphere& b);

// The first touched side in the order top, bottom, right, left, or kSideNone.
int FindTouchedRectSide(const Sphere& s, const Rect& rect);
// The same around the 12 x 6 box of a block's first cell (its centre), whatever the block's
// real size.
int FindTouchedBlockSide(const Sphere& s, const math::Vec3& block);
int FindTouchedBlockSideInBand(const Sphere& s, const math::Vec3& block, float band);
int FindTouchedBlockSideAbove(const Sphere& s, const math::Vec3& block);

}  // namespace field
