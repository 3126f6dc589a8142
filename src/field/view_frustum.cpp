#include "field/view_frustum.h"

#include <cmath>

ViewFrustum::ViewFrustum(const math::Matrix& m) {
    // Column j of the matrix gives clip coordinate j of a point; each bound of clip space is a
    // sum or difference of two columns.
    const auto column = [&m](int j) { return Plane{m.m(0, j), m.m(1, j), m.m(2, j), m.m(3, j)}; };
    const auto plus = [](Plane p, Plane q) {
        return Plane{p.a + q.a, p.b + q.b, p.c + q.c, p.d + q.d};
    };
    const auto minus = [](Plane p, Plane q) {
        return Plane{p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d};
    };
    const Plane x = column(0), y = column(1), z = column(2), w = column(3);
    m_Planes = {plus(w, x), minus(w, x), plus(w, y), minus(w, y), z, minus(w, z)};
    for (Plane& p : m_Planes) {
        // Normalised, the plane measures distances; a degenerate one rules nothing out.
        const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(p.d)) {
            p = Plane{0.0f, 0.0f, 0.0f, 1.0f};
            continue;
        }
        p = Plane{p.a / length, p.b / length, p.c / length, p.d / length};
    }
}

bool ViewFrustum::BoxBeyondNearPlane(const BoundingBox& box) const {
    const Plane& p = m_Planes[kNear];
    const float reach = box.halfSize.x * std::abs(p.a) + box.halfSize.y * std::abs(p.b) +
                        box.halfSize.z * std::abs(p.c);
    return p.Distance(box.centre) >= reach + kMargin;
}

bool ViewFrustum::BoxOutside(const BoundingBox& box, const math::Matrix& world) const {
    const math::Vec3& c = box.centre;
    const math::Vec3 centre{c.x * world._11 + c.y * world._21 + c.z * world._31 + world._41,
                            c.x * world._12 + c.y * world._22 + c.z * world._32 + world._42,
                            c.x * world._13 + c.y * world._23 + c.z * world._33 + world._43};
    for (const Plane& p : m_Planes) {
        // How far the box reaches toward the plane: its half sizes along the turned axes.
        const float reach =
            box.halfSize.x * std::abs(p.a * world._11 + p.b * world._12 + p.c * world._13) +
            box.halfSize.y * std::abs(p.a * world._21 + p.b * world._22 + p.c * world._23) +
            box.halfSize.z * std::abs(p.a * world._31 + p.b * world._32 + p.c * world._33);
        if (p.Distance(centre) < -(reach + kMargin)) return true;
    }
    return false;
}
