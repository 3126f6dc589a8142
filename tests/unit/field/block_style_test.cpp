/*
 * Checks the table that gives each block style code its kind, rotation and half size, and the
 * functions built on it. The first tests walk all codes for rules that hold across the table, then
 * a spot table compares single rows with fixed values. The transform test runs a CBlock through
 * GetBlockStyleTransform, which fills kind, rotation and passes from style and hits. The last test
 * covers the points for a removal. Nothing here needs a field or a loaded level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "field/block.h"
#include "field/block_style.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

TEST(BlockStyleTable, EveryCodeHasExactlyOneKindAndEveryKindIsUsed) {
    std::set<int> kinds;
    for (int code = 0; code < kBlockStyleCount; ++code) {
        const BlockStyle* style = FindBlockStyle(code);
        ASSERT_NE(style, nullptr) << code;
        // -1: the code has no row; -2: it is listed twice.
        ASSERT_GE(style->kind, 0) << "code " << code;
        ASSERT_LT(style->kind, kBlockKindCount) << "code " << code;
        // With each kind in the range 0 to kBlockKindCount - 1, a set of that size proves that no
        // kind is left unused.
        kinds.insert(style->kind);
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kBlockKindCount));
    EXPECT_EQ(FindBlockStyle(-1), nullptr);
    // 311 is the last code, so -1 and 312 are the nearest ones outside the table.
    EXPECT_EQ(FindBlockStyle(312), nullptr);
}

TEST(BlockStyleTable, HalfSizesAreWholeCellsAndAnglesQuarterTurnsExceptTheFiveEighthTurns) {
    const std::set<int> eighthTurns = {295, 297, 299, 301, 303};
    for (int code = 0; code < kBlockStyleCount; ++code) {
        SCOPED_TRACE(code);
        const BlockStyle& s = *FindBlockStyle(code);
        // A cell is 12 x 6 x 6, so the half sizes grow by 6 per column and by 3 per row or layer.
        // Style 142 with {6, 12, 9} covers 1 column, 4 rows and 3 layers.
        EXPECT_EQ(std::fmod(s.halfSize[0], 6.0f), 0.0f);
        EXPECT_EQ(std::fmod(s.halfSize[1], 3.0f), 0.0f);
        EXPECT_EQ(std::fmod(s.halfSize[2], 3.0f), 0.0f);
        // A half size of 0 would pass the remainder tests above, so at least one cell is asked for
        // separately.
        EXPECT_GE(s.halfSize[0], 6.0f);
        EXPECT_GE(s.halfSize[1], 3.0f);
        EXPECT_GE(s.halfSize[2], 3.0f);
        for (int axis = 0; axis < 3; ++axis) {
            const float quarters = s.rotation[axis] / (kPi / 2);
            const bool eighth = eighthTurns.count(code) != 0 && axis == 2;
            if (eighth) {
                EXPECT_FLOAT_EQ(s.rotation[axis], -kPi / 4);
            } else {
                // The angle is compared as a number of quarter turns: 3 * pi / 2 gives 3, and the
                // tolerance takes up the float rounding.
                EXPECT_NEAR(quarters, std::round(quarters), 1e-5f) << "axis " << axis;
            }
        }
    }
}

struct SpotCase {
    int code, kind;
    math::Vec3 rotation, halfSize;
};

TEST(BlockStyleTable, SpotTable) {
    // A quarter and a half turn; -P / 2 / 2 in the row of code 303 is the eighth turn.
    const float H = kPi / 2, P = kPi;
    const SpotCase cases[] = {
        {0, 0, {0, 0, 0}, {6, 3, 3}},       {13, 13, {0, 0, 0}, {6, 3, 3}},
        {58, 13, {0, 0, 0}, {6, 3, 3}},  // an emitter on the mesh of style 13
        {18, 1, {P, 0, P}, {6, 3, 3}},      {63, 22, {0, 0, 0}, {6, 3, 3}},
        {66, 24, {0, -H, 0}, {6, 3, 3}},    {84, 34, {P, -H, 0}, {6, 3, 3}},
        {91, 37, {0, 0, 3 * H}, {6, 6, 6}}, {121, 7, {0, 0, H}, {6, 6, 3}},
        {142, 31, {-H, 0, H}, {6, 12, 9}},  {164, 68, {0, -H, 0}, {6, 6, 3}},
        {165, 69, {0, 0, 0}, {18, 9, 3}},   {166, 69, {0, -H, 0}, {18, 3, 9}},
        {215, 79, {-H, P, -H}, {6, 6, 6}},  {237, 83, {0, 0, 0}, {6, 6, 6}},
        {238, 26, {-H, 0, -H}, {6, 6, 6}},  {303, 95, {0, 0, -P / 2 / 2}, {6, 6, 3}},
        {310, 98, {-H, 0, H}, {6, 12, 12}}, {311, 99, {0, 0, 0}, {6, 3, 3}},
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(c.code);
        const BlockStyle& s = *FindBlockStyle(c.code);
        EXPECT_EQ(s.kind, c.kind);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(s.rotation[axis], c.rotation[axis]) << "axis " << axis;
        EXPECT_EQ(s.halfSize, c.halfSize);
        EXPECT_EQ(BlockStyleHalfSize(c.code), c.halfSize);
    }
    EXPECT_EQ(BlockStyleHalfSize(400), (math::Vec3{6, 3, 3})) << "a code without a row is one cell";
}

TEST(BlockStyleTransform, PassesFollowHitsExceptTheWobblerTheStripAndTheTableTwoPassStyles) {
    struct Case {
        int style, hits, passes;
    };
    // Normally the passes equal the hits. Styles 15, 88, 91, 298 and 303 have two whatever the
    // hits, and 63 has one despite 50 hits. Style 97 gets one here, while a block of that style
    // loaded from a file has two.
    const Case cases[] = {
        {0, 1, 1},   {6, 2, 2},  {59, 3, 3},  {15, 1, 2},  {15, 5, 2}, {63, 50, 1},
        {88, 1, 2},  {91, 3, 2}, {298, 1, 2}, {303, 1, 2}, {97, 1, 1},  // 97: the reader's rule
        {400, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CBlock block;
        block.m_Style = c.style;
        block.m_Hits = c.hits;
        // A rotation that no row holds, so a transform that leaves it untouched shows up, also for
        // code 400, where it has to become zero.
        block.m_Rotation = {1, 2, 3};
        GetBlockStyleTransform(&block);
        EXPECT_EQ(block.m_Passes, c.passes);
        if (c.style < kBlockStyleCount) {
            EXPECT_EQ(block.m_Kind, FindBlockStyle(c.style)->kind);
            EXPECT_EQ(block.m_Rotation, FindBlockStyle(c.style)->rotation);
        } else {
            EXPECT_EQ(block.m_Kind, -1) << "no kind, so no mesh";
            EXPECT_EQ(block.m_Rotation, (math::Vec3{0, 0, 0}));
        }
    }
}

TEST(BlockStyleTable, RemovalPoints) {
    struct Case {
        int style, points;
    };
    // The points do not follow the hits: style 66 loads with 3 hits and style 80 with 50, yet both
    // give 100.
    const Case cases[] = {{0, 100},  {6, 200},   {29, 200}, {59, 300}, {60, 300},
                          {63, 500}, {164, 500}, {80, 100}, {66, 100}, {311, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(BlockRemovalPoints(c.style, FindBlockStyle(c.style)->kind), c.points);
    }
}

}  // namespace
