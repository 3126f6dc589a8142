/*
 * Checks the touch tests between a ball and the straight edges, circles, rectangles and blocks of
 * the field. They are plain functions of their arguments, so each case is one call with values
 * chosen at or just beyond a limit. Most work in x and y and treat z as a separate condition: a
 * band that depends on the radius, a band passed in, or the rule that the ball is not below the
 * other body.
 */
#include "field/collision.h"

#include <gtest/gtest.h>

namespace {

using namespace field;

struct EdgeCase {
    const char* what;
    Sphere ball;
    Edge edge;
    bool touches;
};

TEST(Collision, EdgeTouchTable) {
    // An edge is x, y, z, axis and half length: the top one runs along x at y 56 and reaches 62 to
    // both sides, the right one along y at x 62.
    const Edge top{0, 56, 0, 1, 62};
    const Edge right{62, 0, 0, 2, 56};
    // Across the edge the limit is the radius and still touches: 56 - 2.5 = 53.5 does, 53.49 does
    // not. Past the ends the axes differ: with radius 2.5 the top edge touches 1.4 beyond its end
    // but not 1.5, the right edge 2.4 but not 2.5.
    const EdgeCase cases[] = {
        {"z exactly 3 away, r 2.8", {0, 56, 3, 2.8f}, top, true},
        {"z 3.01 away, r 2.8", {0, 56, 3.01f, 2.8f}, top, false},
        {"r 3.6 has the same band", {0, 56, 3.01f, 3.6f}, top, false},
        {"r 4.6 has band 6", {0, 56, 6, 4.6f}, top, true},
        {"r 4.6 beyond band 6", {0, 56, 6.01f, 4.6f}, top, false},
        {"top: lowest y", {0, 53.5f, 0, 2.5f}, top, true},
        {"top: below", {0, 53.49f, 0, 2.5f}, top, false},
        {"top: highest y", {0, 58.5f, 0, 2.5f}, top, true},
        {"top: left end", {-63.4f, 56, 0, 2.5f}, top, true},
        {"top: past the left end", {-63.5f, 56, 0, 2.5f}, top, false},
        {"top: right end", {63.4f, 56, 0, 2.5f}, top, true},
        {"right: nearest x", {59.5f, 0, 0, 2.5f}, right, true},
        {"right: too far in", {59.49f, 0, 0, 2.5f}, right, false},
        {"right: farthest x", {64.5f, 0, 0, 2.5f}, right, true},
        {"right: upper end", {62, 58.4f, 0, 2.5f}, right, true},
        {"right: past the upper end", {62, 58.5f, 0, 2.5f}, right, false},
        {"right: lower end", {62, -58.4f, 0, 2.5f}, right, true},
        {"negative half length counts as positive", {0, 56, 0, 2.5f}, {0, 56, 0, 1, -62}, true},
        {"unknown axis", {0, 56, 0, 2.5f}, {0, 56, 0, 3, 62}, false},
    };
    for (const EdgeCase& c : cases)
        EXPECT_EQ(BallTouchesEdge(c.ball, c.edge), c.touches) << c.what;
}

TEST(Collision, BandAndAboveVariants) {
    // The edge lies 6 below the first ball: outside the band for radius 2, exactly on the limit of
    // the explicit band 6.
    const Edge edge{0, 0, -6, 1, 10};
    EXPECT_FALSE(BallTouchesEdge({0, 0, 0, 2}, edge));
    EXPECT_TRUE(BallTouchesEdgeInBand({0, 0, 0, 2}, edge, 6));
    EXPECT_TRUE(BallTouchesEdgeAbove({0, 0, 0, 2}, edge)) << "edge z -6 <= body z 0";
    // Only 1 apart in z, but the ball is below the edge.
    EXPECT_FALSE(BallTouchesEdgeAbove({0, 0, -7, 2}, edge));
}

TEST(Collision, CirclesOverlapAtExactDistanceAndIgnoreZ) {
    // A 3-4-5 triangle: the distance 5 equals the radii 1 + 4 and still counts, though z differs
    // by 100.
    EXPECT_TRUE(CirclesOverlapXY({0, 0, 0, 1}, {3, 4, 100, 4}));
    EXPECT_FALSE(CirclesOverlapXY({0, 0, 0, 1}, {3, 4.01f, 0, 4}));
}

TEST(Collision, RectSidesInOrderTopBottomRightLeft) {
    const Rect machine{0, 0, 0, 10, 2};
    EXPECT_EQ(FindTouchedRectSide({0, 3, 0, 1.5f}, machine), kSideTop);
    EXPECT_EQ(FindTouchedRectSide({0, -3, 0, 1.5f}, machine), kSideBottom);
    EXPECT_EQ(FindTouchedRectSide({11, 0, 0, 1.5f}, machine), kSideRight);
    EXPECT_EQ(FindTouchedRectSide({-11, 0, 0, 1.5f}, machine), kSideLeft);
    // The ball reaches both the top side at y 2 and the right side at x 10, so only the order of
    // the tests decides.
    EXPECT_EQ(FindTouchedRectSide({10.2f, 2.5f, 0, 1.5f}, machine), kSideTop) << "corner: top wins";
    EXPECT_EQ(FindTouchedRectSide({0, 0, 10, 1.5f}, machine), kSideNone);
}

TEST(Collision, BlockSidesUseTheFirstCellOnly) {
    const math::Vec3 block{0, 0, 0};
    EXPECT_EQ(FindTouchedBlockSide({0, 4, 0, 1.5f}, block), kSideTop);
    // A ball at the second row of a two-row block is not reported: only the 12 x 6 box counts.
    EXPECT_EQ(FindTouchedBlockSide({0, -6, 0, 1.5f}, block), kSideNone);
    // The ball is 5 away in z, so the same place touches with band 6 and not with band 3.
    EXPECT_EQ(FindTouchedBlockSideInBand({0, 4, 5, 1.5f}, block, 6), kSideTop);
    EXPECT_EQ(FindTouchedBlockSideInBand({0, 4, 5, 1.5f}, block, 3), kSideNone);
    EXPECT_EQ(FindTouchedBlockSideAbove({0, 4, 5, 1.5f}, block), kSideTop);
    EXPECT_EQ(FindTouchedBlockSideAbove({0, 4, -5, 1.5f}, block), kSideNone);
}

}  // namespace
