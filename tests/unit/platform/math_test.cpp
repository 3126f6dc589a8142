// Matrix and vector functions against values worked out by hand (row vectors, left-handed).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/matrix.h"

namespace {

using namespace math;

constexpr float kEps = 1e-5f;

void ExpectVec(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

Vec3 Apply(const Matrix& m, Vec3 v) {
    Vec3 r;
    Vec3TransformCoord(&r, &v, &m);
    return r;
}

TEST(Math, MultiplyAppliesLeftMatrixFirst) {
    Matrix t, s, ts, st;
    MatrixTranslation(&t, 1, 0, 0);
    MatrixScaling(&s, 2, 3, 4);
    MatrixMultiply(&ts, &t, &s);
    MatrixMultiply(&st, &s, &t);
    ExpectVec(Apply(ts, {0, 0, 0}), {2, 0, 0});  // moved to x = 1, then scaled
    ExpectVec(Apply(st, {1, 1, 1}), {3, 3, 4});  // scaled, then moved
    // The output may be one of the inputs.
    MatrixMultiply(&t, &t, &s);
    EXPECT_EQ(t, ts);
}

struct RotationCase {
    const char* name;
    Matrix (*make)(float);
    Vec3 in;
    Vec3 out;  // after a quarter turn
};

Matrix RotX(float a) {
    Matrix m;
    return *MatrixRotationX(&m, a);
}
Matrix RotY(float a) {
    Matrix m;
    return *MatrixRotationY(&m, a);
}
Matrix RotZ(float a) {
    Matrix m;
    return *MatrixRotationZ(&m, a);
}

TEST(Math, QuarterTurnsAreLeftHanded) {
    const RotationCase cases[] = {
        {"x turns +y to +z", RotX, {0, 1, 0}, {0, 0, 1}},
        {"y turns +z to +x", RotY, {0, 0, 1}, {1, 0, 0}},
        {"z turns +x to +y", RotZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVec(Apply(c.make(kPi / 2), c.in), c.out);
    }
}

TEST(Math, RotationAxisNormalisesTheAxis) {
    const Vec3 axis{0, 0, 2};
    Matrix m;
    MatrixRotationAxis(&m, &axis, 0.7f);
    const Matrix z = RotZ(0.7f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.data()[i], z.data()[i], kEps);
    const Vec3 diagonal{1, 1, 1};
    MatrixRotationAxis(&m, &diagonal, 2 * kPi / 3);  // a third of a turn cycles the axes
    ExpectVec(Apply(m, {1, 0, 0}), {0, 1, 0});
}

TEST(Math, YawPitchRollAppliesRollThenPitchThenYaw) {
    Matrix m;
    // Roll turns +x to +y, pitch turns +y to +z, yaw turns +z to +x.
    MatrixRotationYawPitchRoll(&m, kPi / 2, kPi / 2, kPi / 2);
    ExpectVec(Apply(m, {1, 0, 0}), {1, 0, 0});
    MatrixRotationYawPitchRoll(&m, kPi / 2, kPi / 2, 0);
    ExpectVec(Apply(m, {0, 1, 0}), {1, 0, 0});  // yaw first would leave it at +z
    MatrixRotationYawPitchRoll(&m, 0, kPi / 2, kPi / 2);
    ExpectVec(Apply(m, {1, 0, 0}), {0, 0, 1});  // pitch first would give +y
    // Same as the product of the three.
    const Matrix expected = RotZ(0.3f) * RotX(-0.4f) * RotY(1.1f);
    MatrixRotationYawPitchRoll(&m, 1.1f, -0.4f, 0.3f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.data()[i], expected.data()[i], kEps);
}

TEST(Math, LookAtPutsTheTargetOnThePositiveZAxis) {
    Matrix view;
    const Vec3 eye{0, 0, -10}, at{0, 0, 0}, up{0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    ExpectVec(Apply(view, {0, 0, 0}), {0, 0, 10});
    ExpectVec(Apply(view, {1, 2, 0}), {1, 2, 10});
    // From +x looking at the origin: world +z is to the right.
    const Vec3 side{10, 0, 0};
    MatrixLookAtLH(&view, &side, &at, &up);
    ExpectVec(Apply(view, {0, 0, 1}), {1, 0, 10});
    ExpectVec(Apply(view, {0, 1, 0}), {0, 1, 10});
}

TEST(Math, PerspectiveMapsNearToZeroAndFarToOne) {
    Matrix proj;
    MatrixPerspectiveFovLH(&proj, kPi / 2, 2.0f, 1.0f, 101.0f);
    ExpectVec(Apply(proj, {0, 0, 1}), {0, 0, 0});
    ExpectVec(Apply(proj, {0, 0, 101}), {0, 0, 1});
    // tan(fov / 2) = 1: at distance 10 the edge of the view is at y = 10 and x = 20.
    ExpectVec(Apply(proj, {20, 10, 10}), {1, 1, 1.0f * 101 / 100 * (1 - 1.0f / 10)});
    EXPECT_FLOAT_EQ(proj._34, 1.0f);
    EXPECT_FLOAT_EQ(proj._44, 0.0f);
}

TEST(Math, ProjectPutsThePointOnTheViewAxisAtTheViewportCentre) {
    Matrix view, proj, world;
    const Vec3 eye{0, 0, -168}, at{0, 0, 0}, up{0, 1, 0};
    MatrixLookAtLH(&view, &eye, &at, &up);
    MatrixPerspectiveFovLH(&proj, kPi / 4, 1024.0f / 768.0f, 50.0f, 5000.0f);
    MatrixIdentity(&world);
    const Viewport vp{100, 50, 800, 600, 0.0f, 1.0f};
    Vec3 p;
    const Vec3 onAxis{0, 0, 30};
    Vec3Project(&p, &onAxis, &vp, &proj, &view, &world);
    EXPECT_NEAR(p.x, 500.0f, 1e-3f);
    EXPECT_NEAR(p.y, 350.0f, 1e-3f);
    EXPECT_GT(p.z, 0.0f);
    EXPECT_LT(p.z, 1.0f);
    // Up in the world is up on the screen: a smaller y.
    const Vec3 above{0, 10, 0};
    Vec3Project(&p, &above, &vp, &proj, &view, nullptr);
    EXPECT_NEAR(p.x, 500.0f, 1e-3f);
    EXPECT_LT(p.y, 350.0f);
}

TEST(Math, NormaliseAndTransforms) {
    Vec3 r;
    const Vec3 zero{}, v{3, 4, 0};
    ExpectVec(*Vec3Normalize(&r, &zero), {0, 0, 0});
    ExpectVec(*Vec3Normalize(&r, &v), {0.6f, 0.8f, 0});

    Matrix m;
    MatrixTranslation(&m, 5, 6, 7);
    m._44 = 2.0f;  // the divide by w
    const Vec3 p{1, 2, 3};
    ExpectVec(*Vec3TransformCoord(&r, &p, &m), {3, 4, 5});
    ExpectVec(*Vec3TransformNormal(&r, &p, &m), {1, 2, 3});  // no translation
}

TEST(Math, InverseUndoesTheMatrix) {
    Matrix m, inv;
    MatrixRotationYawPitchRoll(&m, 0.3f, 0.2f, 0.1f);
    Matrix t;
    MatrixTranslation(&t, 4, -2, 9);
    m = m * t;
    float det = 0;
    ASSERT_NE(MatrixInverse(&inv, &det, &m), nullptr);
    EXPECT_NEAR(det, 1.0f, kEps);
    const Matrix id = m * inv;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.data()[i], (i % 5 == 0) ? 1.0f : 0.0f, kEps);
    Matrix singular;
    MatrixScaling(&singular, 1, 0, 1);
    EXPECT_EQ(MatrixInverse(&inv, nullptr, &singular), nullptr);
}

}  // namespace

namespace {

TEST(MatrixValues, BuildersPlaceTheirValuesAsTheD3dxForms) {
    const math::Matrix t = math::Translation(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(t._41, 1.0f);
    EXPECT_FLOAT_EQ(t._42, 2.0f);
    EXPECT_FLOAT_EQ(t._43, 3.0f);
    const math::Matrix s = math::Scaling(2.0f);
    EXPECT_FLOAT_EQ(s._11, 2.0f);
    EXPECT_FLOAT_EQ(s._33, 2.0f);
    EXPECT_FLOAT_EQ(s._44, 1.0f);
    // A quarter turn about z takes x to y (row vectors: the first row is the image of x).
    const math::Matrix z = math::RotationZ(math::kPi / 2.0f);
    EXPECT_NEAR(z._12, 1.0f, 1e-6f);
    const math::Matrix roll = math::YawPitchRoll(0.0f, 0.0f, math::kPi / 2.0f);
    EXPECT_NEAR(roll._12, 1.0f, 1e-6f) << "roll is the turn about z";
}

}  // namespace
