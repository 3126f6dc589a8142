#pragma once
// The volume a camera sees, as six planes in world space (from the view x projection matrix).
// Whatever lies wholly beyond one of them is clipped away entirely and can be left undrawn.

#include <array>

#include "platform/math/matrix.h"

// A box along a mesh's own axes.
struct BoundingBox {
    math::Vec3 centre{};
    math::Vec3 halfSize{};
};

class ViewFrustum {
public:
    // viewProjection maps row vectors of world space to D3D clip space (x and y within -w..w,
    // z within 0..w).
    explicit ViewFrustum(const math::Matrix& viewProjection);

    // The whole sphere lies inside every plane (by the same margin).
    bool SphereInside(const math::Vec3& centre, float radius) const;
    // The whole sphere lies beyond the near plane: nothing of it is cut open there.
    bool SphereBeyondNearPlane(const math::Vec3& centre, float radius) const;
    // The box, placed by an affine world matrix without scaling, lies wholly beyond one of the
    // planes (by a small margin for rounding, so a box touching the edge counts as seen).
    bool BoxOutside(const BoundingBox& box, const math::Matrix& world) const;

private:
    struct Plane {
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;  // inside where a x + b y + c z + d >= 0
    };
    static constexpr int kNear = 4;
    std::array<Plane, 6> m_Planes{};  // left, right, bottom, top, near, far
};
