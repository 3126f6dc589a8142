#include "meshes/shapes.h"

#include <algorithm>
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
    for (const Vec2& p : zy)
        o.push_back({-p.x, p.y});
    return Mapped(Extrude(o, x0, x1, bevel).Apply(RotY(kPi / 2)));
}

Mesh PrismY(const std::vector<Vec2>& xz, float y0, float y1, float bevel) {
    // Extruded along z, then turned so that z becomes y: RotX(-90) maps y to z and z to -y.
    std::vector<Vec2> o;
    for (const Vec2& p : xz)
        o.push_back({p.x, p.y});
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

Mesh FlatFrame(float hx, float hy, float t, float z0, float z1) {
    Mesh m;
    const float zc = (z0 + z1) / 2, hz = (z1 - z0) / 2;
    m.Add(BoxAt({0, hy - t / 2, zc}, {hx, t / 2, hz}, 0.1f));
    m.Add(BoxAt({0, -hy + t / 2, zc}, {hx, t / 2, hz}, 0.1f));
    m.Add(BoxAt({hx - t / 2, 0, zc}, {t / 2, hy - t, hz}, 0.1f));
    m.Add(BoxAt({-hx + t / 2, 0, zc}, {t / 2, hy - t, hz}, 0.1f));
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

Mesh Rod(Vec3 a, Vec3 b, float radius, int segments) {
    const Vec3 d = b - a;
    const float len = Length(d);
    const Vec3 y = Normalize(d);
    const Vec3 t = std::fabs(y.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 z = Normalize(Cross(t, y));
    const Vec3 x = Cross(y, z);
    Xform basis;
    basis.m[0][0] = x.x, basis.m[0][1] = x.y, basis.m[0][2] = x.z;
    basis.m[1][0] = y.x, basis.m[1][1] = y.y, basis.m[1][2] = y.z;
    basis.m[2][0] = z.x, basis.m[2][1] = z.y, basis.m[2][2] = z.z;
    return Cylinder(radius, radius, 0, len, segments).Apply(basis * Translate(a));
}

Mesh TorusArc(float major, float minor, float a0, float a1, int segments, int sides) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        profile.push_back({major + minor * std::sin(a), minor * std::cos(a)});
    }
    Mesh m = Lathe(profile, segments, 60, a0, a1);
    // The tube's ends are closed flat (hidden in the round ends), so the arc is a solid whose
    // inside never shows through a gap between the tube and its end spheres.
    profile.pop_back();  // the closing point repeats the first
    for (int end = 0; end < 2; ++end) {
        const float a = end == 0 ? a0 : a1;
        Mesh cap = Flat(profile, 0, false);  // faces -z: the start of an arc growing toward +z
        if (end == 1) cap.FlipInside();
        m.Add(cap.Apply(RotY(-a)));
        m.Add(Sphere(minor, 10, 6).Apply(Translate(major * std::cos(a), 0, major * std::sin(a))));
    }
    return m;
}

namespace {

// Flat half-disc side of a sector at angle a, facing away from the sector.
Mesh SectorSide(float radius, float a, bool start) {
    std::vector<Vec2> half;
    for (int i = 0; i <= 12; ++i) {
        const float t = kPi * static_cast<float>(i) / 12 - kPi / 2;
        half.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    // The outline lies in the x-y plane with x >= 0: facing -z it is the side at angle 0 of a
    // sector that grows toward +z; the end side faces the other way.
    Mesh m = Flat(half, 0, false);
    if (!start) m.FlipInside();
    return m.Apply(RotY(-a));
}

}  // namespace

Mesh SphereSector(float radius, float a0, float a1, int segments, int rings) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    Mesh m = Lathe(profile, segments, 90, a0, a1);
    m.Add(SectorSide(radius, a0, true));
    m.Add(SectorSide(radius, a1, false));
    return m;
}

Mesh SphereZone(float radius, float yTop, float yBottom, int segments, int rings) {
    std::vector<Vec2> profile;
    const float t0 = std::acos(std::clamp(yTop / radius, -1.0f, 1.0f));
    const float t1 = std::acos(std::clamp(yBottom / radius, -1.0f, 1.0f));
    profile.push_back({0, yTop});
    for (int i = 0; i <= rings; ++i) {
        const float t = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(t), radius * std::cos(t)});
    }
    profile.push_back({0, yBottom});
    return Lathe(profile, segments, 50);
}

std::vector<Vec2> StarOutline(int points, float outer, float inner, float phase) {
    std::vector<Vec2> o;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = phase + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

Mesh Cone(float r, float y0, float y1, int segments) {
    if (y1 > y0) return Lathe({{0, y1}, {r, y0}, {0, y0}}, segments, 30);
    return Lathe({{0, y0}, {r, y0}, {0, y1}}, segments, 30);
}

}  // namespace datagen::meshes
