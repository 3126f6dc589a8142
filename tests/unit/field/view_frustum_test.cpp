// What the camera takes in: boxes placed by turned and moved world matrices, against a camera
// 100 units in front of the origin (45 degrees, square, planes 10 .. 1000). At z = 0 the view
// reaches 41.4 units from the axis, at z = 3 42.7.
#include "field/view_frustum.h"

#include <gtest/gtest.h>

#include "support/matrix_support.h"

namespace {

using namespace testsupport::matrices;
using math::Matrix;

ViewFrustum Camera() {
    Matrix view, projection;
    const math::Vec3 eye{0.0f, 0.0f, -100.0f}, at{}, up{0.0f, 1.0f, 0.0f};
    math::MatrixLookAtLH(&view, &eye, &at, &up);
    math::MatrixPerspectiveFovLH(&projection, math::kPi / 4.0f, 1.0f, 10.0f, 1000.0f);
    return ViewFrustum(view * projection);
}

TEST(ViewFrustum, BoxesPlacedByTheirWorldMatrix) {
    const BoundingBox brick{{}, {6.0f, 3.0f, 3.0f}};  // a 12 x 6 x 6 brick
    const BoundingBox offCentre{{20.0f, 0.0f, 0.0f}, {6.0f, 3.0f, 3.0f}};
    const struct {
        const char* what;
        BoundingBox box;
        Matrix world;
        bool outside;
    } cases[] = {
        {"in the middle", brick, Tr(0, 0, 0), false},
        {"wholly right of the view", brick, Tr(50, 0, 0), true},
        {"across the right edge", brick, Tr(45, 0, 0), false},
        {"wholly below", brick, Tr(0, -46, 0), true},
        {"turned on end, it reaches down into the view", brick, Rz(math::kPi / 2) * Tr(0, -46, 0),
         false},
        {"turned about y, narrower across, it no longer reaches the view", brick,
         Ypr(math::kPi / 2, 0, 0) * Tr(47.5f, 0, 0), true},
        {"behind the eye", brick, Tr(0, 0, -200), true},
        {"nearer than the near plane", brick, Tr(0, 0, -95), true},
        {"beyond the far plane", brick, Tr(0, 0, 910), true},
        {"its centre turned with it", offCentre, Rz(math::kPi) * Tr(60, 0, 0), false},
        {"its centre moved with it", offCentre, Tr(30, 0, 0), true},
    };
    const ViewFrustum camera = Camera();
    for (const auto& c : cases)
        EXPECT_EQ(camera.BoxOutside(c.box, c.world), c.outside) << c.what;
}

TEST(ViewFrustum, SpheresWhollyInsideAndBeyondTheNearPlane) {
    const ViewFrustum camera = Camera();
    EXPECT_TRUE(camera.SphereInside({0, 0, 0}, 7.0f));
    EXPECT_FALSE(camera.SphereInside({38, 0, 0}, 7.0f));    // across the right edge
    EXPECT_FALSE(camera.SphereInside({0, 0, -200}, 1.0f));  // behind the eye
    EXPECT_TRUE(camera.SphereBeyondNearPlane({0, 0, -85}, 4.0f));
    EXPECT_FALSE(camera.SphereBeyondNearPlane({0, 0, -87}, 4.0f));
    // Far to the side the near plane still lies behind it.
    EXPECT_TRUE(camera.SphereBeyondNearPlane({500, 0, 0}, 4.0f));
}

}  // namespace
