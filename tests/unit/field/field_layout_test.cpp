/*
 * Checks where CField puts its walls and cell centres, first as constructed and then after
 * LayoutFromSize for several level sizes. The expected half sizes follow from the cell size, the
 * border and the extra rows below the blocks; walls, scales and centres are then derived from
 * them. The field is a local object in each test, so no global state is involved.
 */
#include <gtest/gtest.h>

#include "field/field.h"

namespace {

TEST(FieldLayout, ConstructorWallsEnclosePlus63WithTheBottomWallRaised) {
    const CField field;
    struct Expected {
        int wall;
        math::Vec3 position, normal;
        int axis;
    };
    // The normals point into the field. Axis 1 is a wall along x, axis 2 one along y. The bottom
    // wall is raised by the margin: -63 + 5.5 = -57.5.
    const Expected walls[] = {
        {CField::WALL_TOP, {0, 63, 0}, {0, -1, 0}, 1},
        {CField::WALL_BOTTOM, {0, -57.5f, 0}, {0, 1, 0}, 1},
        {CField::WALL_RIGHT, {63, 0, 0}, {-1, 0, 0}, 2},
        {CField::WALL_LEFT, {-63, 0, 0}, {1, 0, 0}, 2},
    };
    for (const Expected& e : walls) {
        SCOPED_TRACE(e.wall);
        EXPECT_EQ(field.m_Walls[e.wall].m_Position, e.position);
        EXPECT_EQ(field.m_Walls[e.wall].m_Normal, e.normal);
        EXPECT_EQ(field.m_Walls[e.wall].m_Axis, e.axis);
        EXPECT_FLOAT_EQ(field.m_Walls[e.wall].m_HalfLength, 63.0f);
    }
    EXPECT_EQ(field.m_ExtraRows, 8);
    EXPECT_FLOAT_EQ(field.m_Border, 2.0f);
    EXPECT_FLOAT_EQ(field.m_BottomMargin, 5.5f);
}

// Half width is 6 per column plus the border of 2: 10 columns give 62. Half height is 3 per row,
// counting the 8 extra rows, plus the border: (10 + 8) * 3 + 2 = 56.
struct LayoutCase {
    int columns, rows;
    float halfWidth, halfHeight;
    // Two cells and their expected centres.
    math::Vec3 cellA, centreA, cellB, centreB;
};

class FieldLayoutFromSize : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FieldLayoutFromSize, GivesHalfSizesScalesWallsAndCellCentres) {
    const LayoutCase& c = GetParam();
    CField field;
    field.LayoutFromSize(c.columns, c.rows);
    const float w = c.halfWidth, h = c.halfHeight;
    EXPECT_FLOAT_EQ(field.m_HalfWidth, w);
    EXPECT_FLOAT_EQ(field.m_HalfHeight, h);
    // The scales are relative to the constructed size of 63, so 10 columns give 62 / 63.
    EXPECT_FLOAT_EQ(field.m_ScaleX, w / 63.0f);
    EXPECT_FLOAT_EQ(field.m_ScaleY, h / 63.0f);

    EXPECT_EQ(field.m_Walls[CField::WALL_TOP].m_Position, (math::Vec3{0, h, 0}));
    EXPECT_EQ(field.m_Walls[CField::WALL_BOTTOM].m_Position, (math::Vec3{0, 5.5f - h, 0}));
    EXPECT_EQ(field.m_Walls[CField::WALL_RIGHT].m_Position, (math::Vec3{w, 0, 0}));
    EXPECT_EQ(field.m_Walls[CField::WALL_LEFT].m_Position, (math::Vec3{-w, 0, 0}));
    // A wall's half length comes from the other direction: top and bottom span the width, right
    // and left the height.
    EXPECT_FLOAT_EQ(field.m_Walls[CField::WALL_TOP].m_HalfLength, w);
    EXPECT_FLOAT_EQ(field.m_Walls[CField::WALL_BOTTOM].m_HalfLength, w);
    EXPECT_FLOAT_EQ(field.m_Walls[CField::WALL_RIGHT].m_HalfLength, h);
    EXPECT_FLOAT_EQ(field.m_Walls[CField::WALL_LEFT].m_HalfLength, h);
    // Normals and axes never change.
    EXPECT_EQ(field.m_Walls[CField::WALL_BOTTOM].m_Normal, (math::Vec3{0, 1, 0}));
    EXPECT_EQ(field.m_Walls[CField::WALL_LEFT].m_Axis, CFieldWall::kAlongY);

    // Cell 0, 0, 0 is the top left one. With 10 x 10 its centre is x = -62 + 2 + 6 = -54 and y =
    // 56 - 2 - 3 = 51; each column adds 12 to x, each row takes 6 from y and each layer 6 from z.
    EXPECT_EQ(field.CellCentre(c.cellA[0], c.cellA[1], c.cellA[2]), c.centreA);
    EXPECT_EQ(field.CellCentre(c.cellB[0], c.cellB[1], c.cellB[2]), c.centreB);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FieldLayoutFromSize,
    ::testing::Values(
        // 10 x 10: the top wall at 56, the bottom wall at -50.5, the sides at +-62.
        LayoutCase{10, 10, 62, 56, {0, 0, 0}, {-54, 51, 0}, {9, 9, 2}, {54, -3, -12}},
        // 20 x 20: the last cell sits one border in from the right wall.
        LayoutCase{20, 20, 122, 86, {0, 0, 0}, {-114, 81, 0}, {19, 19, 19}, {114, -33, -114}},
        // Columns and rows are independent.
        LayoutCase{20, 10, 122, 56, {19, 0, 0}, {114, 51, 0}, {0, 9, 0}, {-114, -3, 0}}));

}  // namespace
