#pragma once
// The volume a camera sees, as six planes in world space (from the view x projection matrix).
// Whatever lies wholly beyond one of them is clipped away entirely and can be left undrawn.

#include <algorithm>
#include <array>
#include <cstddef>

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

    // The whole sphere lies inside every plane (by the same margin). Asked of every block in
    // every frame: all six planes at once, without a branch.
    bool SphereInside(const math::Vec3& centre, float radius) const {
        float nearest = m_Planes[0].Distance(centre);
        for (std::size_t i = 1; i < m_Planes.size(); ++i)
            nearest = std::min(nearest, m_Planes[i].Distance(centre));
        return nearest >= radius + kMargin;
    }
    // The whole sphere lies beyond the near plane: nothing of it is cut open there.
    bool SphereBeyondNearPlane(const math::Vec3& centre, float radius) const {
        return m_Planes[kNear].Distance(centre) >= radius + kMargin;
    }
    // The whole box (along this space's axes) lies beyond the near plane.
    bool BoxBeyondNearPlane(const BoundingBox& box) const;
    // The box, placed by an affine world matrix without scaling, lies wholly beyond one of the
    // planes (by a small margin for rounding, so a box touching the edge counts as seen).
    bool BoxOutside(const BoundingBox& box, const math::Matrix& world) const;

private:
    struct Plane {
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;  // inside where a x + b y + c z + d >= 0
        float Distance(const math::Vec3& v) const { return a * v.x + b * v.y + c * v.z + d; }
    };
    // World units: far more than the rounding of any coordinate of the field, far less than a
    // pixel's worth of a block.
    static constexpr float kMargin = 0.05f;
    static constexpr int kNear = 4;
    std::array<Plane, 6> m_Planes{};  // left, right, bottom, top, near, far
};
