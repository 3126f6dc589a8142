#include "meshes/shapes.h"

#include <cmath>

namespace datagen::meshes {

Mesh Mapped(Mesh m) {
    BoxMapUv(m);
    return m;
}

Mesh Cells(Vec3 half, int nx, int ny, int nz, float bevel, float gap) {
    Mesh m;
    const Vec3 size{2 * half.x / static_cast<float>(nx), 2 * half.y / static_cast<float>(ny),
                    2 * half.z / static_cast<float>(nz)};
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                // Outer faces stay flush with the box: only inner sides step back by the gap.
                Vec3 lo{-half.x + size.x * static_cast<float>(i),
                        -half.y + size.y * static_cast<float>(j),
                        -half.z + size.z * static_cast<float>(k)};
                Vec3 hi = lo + size;
                if (i > 0) lo.x += gap / 2;
                if (i + 1 < nx) hi.x -= gap / 2;
                if (j > 0) lo.y += gap / 2;
                if (j + 1 < ny) hi.y -= gap / 2;
                if (k > 0) lo.z += gap / 2;
                if (k + 1 < nz) hi.z -= gap / 2;
                m.Add(BoxAt((lo + hi) * 0.5f, (hi - lo) * 0.5f, bevel));
            }
        }
    }
    return m;
}

Mesh PrismX(const std::vector<Vec2>& zy, float x0, float x1, float bevel) {
    std::vector<Vec2> o;
    for (const Vec2& p : zy) o.push_back({-p.x, p.y});
    return Mapped(Extrude(o, x0, x1, bevel).Apply(RotY(kPi / 2)));
}

Mesh PrismY(const std::vector<Vec2>& xz, float y0, float y1, float bevel) {
    // Extruded along z, then turned so that z becomes y: RotX(-90) maps y to z and z to -y.
    std::vector<Vec2> o;
    for (const Vec2& p : xz) o.push_back({p.x, p.y});
    return Mapped(Extrude(o, -y1, -y0, bevel).Apply(RotX(kPi / 2)));
}

Mesh AlongX(Mesh m) {
    return m.Apply(RotZ(-kPi / 2));
}

Mesh AlongZ(Mesh m) {
    return m.Apply(RotX(kPi / 2));
}

Mesh Frame(Vec3 h, float t) {
    Mesh m;
    const float a = t / 2;
    for (float s1 : {-1.0f, 1.0f}) {
        for (float s2 : {-1.0f, 1.0f}) {
            m.Add(BoxAt({0, s1 * (h.y - a), s2 * (h.z - a)}, {h.x, a, a}, a * 0.4f));
            m.Add(BoxAt({s1 * (h.x - a), 0, s2 * (h.z - a)}, {a, h.y - t, a}, a * 0.4f));
            m.Add(BoxAt({s1 * (h.x - a), s2 * (h.y - a), 0}, {a, a, h.z - t}, a * 0.4f));
        }
    }
    return m;
}

Mesh Capsule(float radius, float y0, float y1, int segments) {
    std::vector<Vec2> profile;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        const float a = (kPi / 2) * static_cast<float>(i) / steps;
        profile.push_back({radius * std::sin(a), y1 + radius * std::cos(a) - radius});
    }
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi / 2 + (kPi / 2) * static_cast<float>(i) / steps;
        profile.push_back({radius * std::sin(a), y0 + radius * std::cos(a) + radius});
    }
    return Lathe(profile, segments, 50);
}

Mesh Round(const std::vector<Vec2>& profile, int segments) {
    return Lathe(profile, segments, 40);
}

}  // namespace datagen::meshes
