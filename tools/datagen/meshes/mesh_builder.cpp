/*
 * Builds triangle meshes for the model generators: an outline or a profile goes into a shape
 * function, which emits vertices and faces through the helpers for flat polygons, caps, bands or
 * lathed rows. Each face has one entry in a parallel material list, new faces start with material
 * 0, and Mesh::Add assigns the final slot when parts are merged. Faces are wound so that the cross
 * product of their first two edges points out of the solid, and transforms, texture mapping and
 * mirroring all depend on that. Texture coordinates are normally set while a shape is still in its
 * own space, so moving or turning it later leaves them unchanged.
 */
#include "meshes/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace datagen::meshes {

Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Length(Vec3 a) {
    return std::sqrt(Dot(a, a));
}
// A vector too short to have a direction becomes zero instead of being divided by its length, so
// degenerate triangles yield a zero normal and not NaN.
Vec3 Normalize(Vec3 a) {
    const float l = Length(a);
    return l > 1e-12f ? a * (1.0f / l) : Vec3{0, 0, 0};
}

// ---- Transforms ----------------------------------------------------------------------------

Vec3 Xform::Point(Vec3 p) const {
    // Points are row vectors multiplied from the left: rows 0 to 2 are the images of the x, y and
    // z axes, and row 3 is the translation.
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// Leaves out the translation row, since a direction has no position. Apply also relies on this
// when it passes normals through a matrix whose last row it never fills.
Vec3 Xform::Direction(Vec3 d) const {
    return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0],
            d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
            d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

// Covers the 3x3 part alone. A negative result means that the transform mirrors, which Apply uses
// to decide whether to reverse the winding.
float Xform::Determinant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The product applies a first and b second, so chains read left to right. Translate(1, 0, 0) *
// Scale(2) sends the origin to x = 2, while the opposite order sends it to x = 1.
Xform operator*(const Xform& a, const Xform& b) {
    Xform r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The fourth column is implied as 0, 0, 0, 1, so b's translation is added only to the
            // last row. Adding it to the other rows would skew the axes.
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        (i == 3 ? b.m[3][j] : 0.0f);
        }
    }
    return r;
}

// Like the builders below, this writes only the entries that differ from identity and depends on a
// default Xform being the identity.
Xform Translate(float x, float y, float z) {
    Xform r;
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}
Xform Translate(Vec3 t) {
    return Translate(t.x, t.y, t.z);
}
Xform Scale(float x, float y, float z) {
    Xform r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}
Xform Scale(float s) {
    return Scale(s, s, s);
}
// A positive quarter turn takes +y to +z and +z to -y.
Xform RotX(float a) {
    Xform r;
    const float c = std::cos(a), s = std::sin(a);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}
// A positive quarter turn takes +z to +x and +x to -z.
Xform RotY(float a) {
    Xform r;
    const float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}
// A positive quarter turn takes +x to +y and +y to -x.
Xform RotZ(float a) {
    Xform r;
    const float c = std::cos(a), s = std::sin(a);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}
// Because the left factor acts first, the model rolls about z, then pitches about x, and yaws
// about y last.
Xform YawPitchRoll(float yaw, float pitch, float roll) {
    return RotZ(roll) * RotX(pitch) * RotY(yaw);
}

// ---- Mesh ------------------------------------------------------------------------------------

Mesh& Mesh::Add(const Mesh& part, int material) {
    // The vertex count is taken before the insert, because the part's indices start at 0 and must
    // be shifted past the vertices already here. The part has to be a different mesh, as a vector
    // cannot insert a range of itself.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    for (std::size_t i = 0; i < part.faces.size(); ++i) {
        const auto& f = part.faces[i];
        faces.push_back({f[0] + base, f[1] + base, f[2] + base});
        // A slot of 0 or more overrides every material of the part. A negative one keeps the
        // part's own slots, which is how an already assembled mesh is merged unchanged.
        materials.push_back(material >= 0 ? material : part.materials[i]);
    }
    return *this;
}

Mesh& Mesh::SetMaterial(int material) {
    std::fill(materials.begin(), materials.end(), material);
    return *this;
}

Mesh& Mesh::Apply(const Xform& x) {
    // Normals go through the cofactor matrix (the inverse transpose up to scale).
    const float(&m)[4][3] = x.m;
    // Using the cofactors avoids dividing by the determinant, and they keep normals perpendicular
    // under uneven scaling. Scale(1, 1, 2) gives the diagonal 2, 2, 1, so a slanted normal tips
    // away from z as the surface stretches along it.
    Xform c;
    c.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    c.m[0][1] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    c.m[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    c.m[1][0] = m[2][1] * m[0][2] - m[2][2] * m[0][1];
    c.m[1][1] = m[2][2] * m[0][0] - m[2][0] * m[0][2];
    c.m[1][2] = m[2][0] * m[0][1] - m[2][1] * m[0][0];
    c.m[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    c.m[2][1] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    c.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const float det = x.Determinant();
    for (Vertex& v : vertices) {
        v.p = x.Point(v.p);
        Vec3 n = c.Direction(v.n);
        // The cofactor matrix is the inverse transpose times the determinant, so a mirror leaves
        // the sign reversed. With Scale(-1, 1, 1) the diagonal is 1, -1, -1: normal +x comes out
        // as +x and must be negated to -x.
        if (det < 0) n = n * -1.0f;
        v.n = Normalize(n);
    }
    // Mirroring also reverses the apparent winding, so two corners are swapped to keep each face's
    // front on the side of its normals.
    if (det < 0) {
        for (auto& f : faces)
            std::swap(f[1], f[2]);
    }
    return *this;
}

// Turns the surface inside out. Normals and winding change together, otherwise lighting and face
// culling would disagree about which side is the front.
Mesh& Mesh::FlipInside() {
    for (Vertex& v : vertices)
        v.n = v.n * -1.0f;
    for (auto& f : faces)
        std::swap(f[1], f[2]);
    return *this;
}

void Mesh::Bounds(Vec3& lo, Vec3& hi) const {
    // The limits start inverted, so the first vertex replaces both. An empty mesh leaves lo at
    // 1e30 and hi at -1e30, which a caller can recognise by lo being greater than hi.
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (const Vertex& v : vertices) {
        lo = {std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z)};
        hi = {std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z)};
    }
}

// Drops vertices that no face uses and renumbers the rest in order of first use. If the first face
// is (7, 2, 9), it becomes (0, 1, 2). Face order is kept, so the material list still matches.
Mesh& Mesh::Compact() {
    std::vector<std::uint32_t> remap(vertices.size(), UINT32_MAX);
    std::vector<Vertex> kept;
    kept.reserve(vertices.size());
    for (auto& f : faces) {
        for (auto& i : f) {
            // UINT32_MAX marks a vertex not yet copied. Later uses find the stored new index, so
            // shared vertices stay shared.
            if (remap[i] == UINT32_MAX) {
                remap[i] = static_cast<std::uint32_t>(kept.size());
                kept.push_back(vertices[i]);
            }
            i = remap[i];
        }
    }
    vertices = std::move(kept);
    return *this;
}

Mesh Transformed(Mesh m, const Xform& x) {
    m.Apply(x);
    return m;
}

// ---- Texture coordinates ---------------------------------------------------------------------

namespace {

// Gives every face its own three vertices so per-face mapping cannot conflict.
void Unshare(Mesh& m) {
    std::vector<Vertex> v;
    v.reserve(m.faces.size() * 3);
    for (auto& f : m.faces) {
        for (auto& i : f) {
            // The old vertex must be read before its index is overwritten. Afterwards face k owns
            // vertices 3k to 3k + 2, with positions and normals copied, so smooth shading survives
            // the split.
            v.push_back(m.vertices[i]);
            i = static_cast<std::uint32_t>(v.size() - 1);
        }
    }
    m.vertices = std::move(v);
}

float Unit(float value, float lo, float hi) {
    const float span = hi - lo;
    // A flat extent has no range to divide by, so each point maps to the middle of the texture.
    if (span < 1e-6f) return 0.5f;
    return std::clamp((value - lo) / span, 0.0f, 1.0f);
}

}  // namespace

void BoxMapUv(Mesh& m, Vec3 lo, Vec3 hi) {
    Unshare(m);
    for (auto& f : m.faces) {
        Vertex& a = m.vertices[f[0]];
        Vertex& b = m.vertices[f[1]];
        Vertex& c = m.vertices[f[2]];
        // The projection follows the triangle's own plane and not its vertex normals, which may be
        // smoothed and differ between corners. The length does not matter because only the
        // components are compared.
        const Vec3 n = Cross(b.p - a.p, c.p - a.p);
        const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        for (Vertex* v : {&a, &b, &c}) {
            const Vec3 p = v->p;
            // Ties go to z first, then x, so a 45 degree bevel between a z face and a side is
            // mapped with the z face.
            if (az >= ax && az >= ay) {
                const float u = Unit(p.x, lo.x, hi.x);
                // The side facing +z runs u backwards so that the picture is not mirrored when
                // seen from there. With x from -2 to 2, a point at x = 1 gets u = 0.75 on the -z
                // side and 0.25 on the +z side. The top edge has v = 0.
                v->uv = {n.z < 0 ? u : 1 - u, 1 - Unit(p.y, lo.y, hi.y)};
            } else if (ax >= ay) {
                const float u = Unit(p.z, lo.z, hi.z);
                v->uv = {n.x > 0 ? u : 1 - u, 1 - Unit(p.y, lo.y, hi.y)};
            } else {
                const float v2 = Unit(p.z, lo.z, hi.z);
                v->uv = {Unit(p.x, lo.x, hi.x), n.y > 0 ? 1 - v2 : v2};
            }
        }
    }
}

// Uses the mesh's own extent, so the texture fills the shape exactly once along each axis.
void BoxMapUv(Mesh& m) {
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    BoxMapUv(m, lo, hi);
}

void PlanarMapUv(Mesh& m) {
    // Ignores depth and facing, so vertices can stay shared and both sides of a flat shape get the
    // same coordinates. The picture reads correctly from -z and appears mirrored from +z.
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    for (Vertex& v : m.vertices)
        v.uv = {Unit(v.p.x, lo.x, hi.x), 1 - Unit(v.p.y, lo.y, hi.y)};
}

// ---- Primitives ------------------------------------------------------------------------------

namespace {

// Adds a flat convex polygon, fanned, wound to face along `outward`.
void AddPoly(Mesh& m, const std::vector<Vec3>& pts, Vec3 outward) {
    // The outward vector may have any length. The points must follow the perimeter of a convex
    // polygon, in either direction: the winding is corrected below, but a crossed order is not.
    const Vec3 n = Normalize(outward);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : pts)
        m.vertices.push_back({p, n, {0, 0}});
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) {
        std::array<std::uint32_t, 3> f{base, base + i, base + i + 1};
        if (Dot(Cross(pts[i] - pts[0], pts[i + 1] - pts[0]), n) < 0) std::swap(f[1], f[2]);
        m.faces.push_back(f);
        m.materials.push_back(0);
    }
}

float Cross2(Vec2 a, Vec2 b, Vec2 c) {
    // Twice the signed area of the triangle: positive when a, b, c turn counter-clockwise, zero
    // when they lie on a line.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Ear clipping of a simple counter-clockwise polygon; triangles come out counter-clockwise.
// A point on the edge of a candidate ear blocks it only in the first, strict pass.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vec2>& poly) {
    // Holds the corners not yet cut off, as indices into poly, so the returned triangles can
    // address the caller's vertices directly.
    std::vector<int> idx(poly.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<int>(i);
    std::vector<std::array<int, 3>> tris;
    auto blocked = [&](int ia, int ib, int ic, bool strict) {
        const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
        for (int j : idx) {
            if (j == ia || j == ib || j == ic) continue;
            const Vec2 p = poly[j];
            // In the strict pass a point exactly on an edge gives 0 and blocks. In the second pass
            // it must lie inside by a margin, which lets outlines with touching or repeated points
            // be cut when no strict ear is left.
            const float e = strict ? 0.0f : 1e-5f;
            if (Cross2(a, b, p) >= e && Cross2(b, c, p) >= e && Cross2(c, a, p) >= e) return true;
        }
        return false;
    };
    while (idx.size() > 3) {
        bool clipped = false;
        for (int pass = 0; pass < 2 && !clipped; ++pass) {
            const std::size_t n = idx.size();
            for (std::size_t i = 0; i < n; ++i) {
                const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
                // Reflex and straight corners cannot be ears: cutting one would cover area outside
                // the polygon or give an empty triangle.
                if (Cross2(poly[ia], poly[ib], poly[ic]) <= 1e-9f) continue;
                if (blocked(ia, ib, ic, pass == 0)) continue;
                tris.push_back({ia, ib, ic});
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                // The scan restarts after each cut because erasing a corner changes its
                // neighbours, and corners that were blocked may now be free.
                break;
            }
        }
        if (!clipped) break;  // degenerate rest: fan it below
    }
    // This also emits the last triangle in the normal case. A square loses one ear, (3, 0, 1), and
    // the remaining (1, 2, 3) comes from here. Fewer than three points give nothing.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) {
        std::array<int, 3> t{idx[0], idx[i], idx[i + 1]};
        if (Cross2(poly[t[0]], poly[t[1]], poly[t[2]]) < 0) std::swap(t[1], t[2]);
        tris.push_back(t);
    }
    return tris;
}

float SignedArea(const std::vector<Vec2>& poly) {
    // The shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
    // The last point connects back to the first, so outlines do not repeat their starting point.
    float a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// Cap polygon at z: facing -z when front, else +z.
void AddCap(Mesh& m, const std::vector<Vec2>& poly, float z, bool front) {
    // The polygon has to be counter-clockwise, as Triangulate expects. Its vertices are added in
    // the same order, so triangle indices need only the base offset.
    const Vec3 n{0, 0, front ? -1.0f : 1.0f};
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec2& p : poly)
        m.vertices.push_back({{p.x, p.y, z}, n, {0, 0}});
    for (const auto& t : Triangulate(poly)) {
        std::array<std::uint32_t, 3> f{base + t[0], base + t[1], base + t[2]};
        // Counter-clockwise triangles in the xy plane face +z, so the front cap reverses them to
        // match its normal.
        if (front) std::swap(f[1], f[2]);
        m.faces.push_back(f);
        m.materials.push_back(0);
    }
}

// Band between two closed rings of equal size; ring a lies on the -z (or start) side. Faces
// point to the outside of a counter-clockwise ring. Normals are smoothed across edges whose
// quads meet at less than smoothAngle.
void AddBand(Mesh& m, const std::vector<Vec3>& a, const std::vector<Vec3>& b, bool closed,
             float smoothAngleDeg) {
    // An open band has one quad fewer than points, as nothing joins the last point to the first.
    const std::size_t n = a.size();
    const std::size_t quads = closed ? n : n - 1;
    std::vector<Vec3> qn(quads);
    for (std::size_t i = 0; i < quads; ++i) {
        const std::size_t j = (i + 1) % n;
        Vec3 c = Cross(a[j] - a[i], b[j] - a[i]);
        // When the edge on ring a has shrunk to a point, the first triangle has no area, so the
        // normal comes from the quad's other triangle.
        if (Length(c) < 1e-9f) c = Cross(b[j] - a[i], b[i] - a[i]);
        qn[i] = Normalize(c);
    }
    const float cosLimit = std::cos(smoothAngleDeg * kPi / 180.0f);
    auto blend = [&](std::size_t q, std::size_t other) {
        // Both quads at a shared edge compute the same average, so the shading is continuous there
        // even though they share no vertices. A sharper turn keeps each quad's own normal and
        // shows a crease.
        if (Dot(qn[q], qn[other]) >= cosLimit) return Normalize(qn[q] + qn[other]);
        return qn[q];
    };
    for (std::size_t i = 0; i < quads; ++i) {
        const std::size_t j = (i + 1) % n;
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < quads;
        const Vec3 ni = hasPrev ? blend(i, (i + quads - 1) % quads) : qn[i];
        const Vec3 nj = hasNext ? blend(i, (i + 1) % quads) : qn[i];
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // The smoothing runs around the ring only. Separate bands never look at each other's
        // normals, so the line between a bevel and a side wall stays crisp.
        m.vertices.push_back({a[i], ni, {0, 0}});
        m.vertices.push_back({a[j], nj, {0, 0}});
        m.vertices.push_back({b[j], nj, {0, 0}});
        m.vertices.push_back({b[i], ni, {0, 0}});
        m.faces.push_back({base, base + 1, base + 2});
        m.faces.push_back({base, base + 2, base + 3});
        m.materials.push_back(0);
        m.materials.push_back(0);
    }
}

// Moves each edge of a counter-clockwise outline inward by d and keeps the number and order of
// points, which AddBand needs to pair the two rings. The distance must stay small for the
// outline's width, or the result crosses itself.
std::vector<Vec2> Inset(const std::vector<Vec2>& poly, float d) {
    const std::size_t n = poly.size();
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = poly[(i + n - 1) % n], c = poly[i], q = poly[(i + 1) % n];
        auto normal = [](Vec2 from, Vec2 to) {
            const float dx = to.x - from.x, dy = to.y - from.y;
            const float l = std::sqrt(dx * dx + dy * dy);
            // The right-hand side of the edge is outside for a counter-clockwise outline. A
            // repeated point has no edge direction and adds nothing, leaving the other edge to
            // decide.
            return l > 1e-9f ? Vec2{dy / l, -dx / l} : Vec2{0, 0};
        };
        const Vec2 n1 = normal(p, c), n2 = normal(c, q);
        // Dividing by 1 plus the cosine gives the mitre point. At a square corner the normals (1,
        // 0) and (0, 1) give k = 1, so (1, 1) moves to (1 - d, 1 - d). The floor of 0.35 keeps a
        // sharp tip from moving further than about 2.4 d.
        const float k = std::max(0.35f, 1 + n1.x * n2.x + n1.y * n2.y);
        out[i] = {c.x - d * (n1.x + n2.x) / k, c.y - d * (n1.y + n2.y) / k};
    }
    return out;
}

std::vector<Vec3> AtZ(const std::vector<Vec2>& poly, float z) {
    std::vector<Vec3> r;
    r.reserve(poly.size());
    for (const Vec2& p : poly)
        r.push_back({p.x, p.y, z});
    return r;
}

}  // namespace

// Takes half extents, so the box spans -h to h. A bevelled box consists of 6 faces, 12 edge strips
// and 8 corner triangles, 44 triangles in total.
Mesh Box(Vec3 h, float b) {
    Mesh m;
    // The cap keeps each flat face from vanishing. Half extents of 2, 1 and 0.4 with a bevel of
    // 0.5 give 0.18, so the inner sizes are 1.82, 0.82 and 0.22.
    b = std::min({b, h.x * 0.45f, h.y * 0.45f, h.z * 0.45f});
    const float e[3] = {h.x, h.y, h.z};
    const float in[3] = {h.x - b, h.y - b, h.z - b};
    // Places three values on the axes named by k0, k1 and k2, so one loop body can serve all three
    // orientations.
    auto vec = [](float c0, float c1, float c2, int k0, int k1, int k2) {
        float v[3];
        v[k0] = c0;
        v[k1] = c1;
        v[k2] = c2;
        return Vec3{v[0], v[1], v[2]};
    };
    // Faces.
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::vector<Vec3> p;
            // The corners go round the rectangle because AddPoly fans them from the first one.
            for (auto [u, w] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                p.push_back(vec(s * e[k], u * in[k1], w * in[k2], k, k1, k2));
            }
            AddPoly(m, p, vec(s, 0, 0, k, k1, k2));
        }
    }
    // Without a bevel the six faces already meet, and edge strips or corners would have no area.
    if (b <= 0) {
        BoxMapUv(m, h * -1.0f, h);
        return m;
    }
    // Edges: along axis k, between the faces of axes k1 and k2.
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        for (float s1 : {-1.0f, 1.0f}) {
            for (float s2 : {-1.0f, 1.0f}) {
                std::vector<Vec3> p{vec(-in[k], s1 * e[k1], s2 * in[k2], k, k1, k2),
                                    vec(in[k], s1 * e[k1], s2 * in[k2], k, k1, k2),
                                    vec(in[k], s1 * in[k1], s2 * e[k2], k, k1, k2),
                                    vec(-in[k], s1 * in[k1], s2 * e[k2], k, k1, k2)};
                // The bevel is the same size along both axes, so the strip lies at exactly 45
                // degrees and (s1, s2) is its true normal.
                AddPoly(m, p, vec(0, s1, s2, k, k1, k2));
            }
        }
    }
    // Corners.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                std::vector<Vec3> p{{sx * e[0], sy * in[1], sz * in[2]},
                                    {sx * in[0], sy * e[1], sz * in[2]},
                                    {sx * in[0], sy * in[1], sz * e[2]}};
                AddPoly(m, p, {sx, sy, sz});
            }
        }
    }
    BoxMapUv(m, h * -1.0f, h);
    return m;
}

Mesh BoxAt(Vec3 centre, Vec3 half, float bevel) {
    // The box is mapped around its own centre before the move, so boxes of equal size and bevel
    // carry equal texture coordinates wherever they stand.
    return Box(half, bevel).Apply(Translate(centre));
}

Mesh Extrude(const std::vector<Vec2>& outlineIn, float z0, float z1, float bevel,
             float smoothAngleDeg) {
    std::vector<Vec2> outline = outlineIn;
    // The caps, the inset and the band direction all assume counter-clockwise order, so an outline
    // given clockwise is reversed first.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    Mesh m;
    // At least a tenth of the depth is left for the straight wall. A depth of 0.5 with a bevel of
    // 0.3 is cut to 0.225, leaving 0.05. z0 must be below z1, as the cap at z0 faces -z.
    bevel = std::min(bevel, (z1 - z0) * 0.45f);
    if (bevel > 0) {
        const std::vector<Vec2> inner = Inset(outline, bevel);
        AddCap(m, inner, z0, true);
        AddCap(m, inner, z1, false);
        // The bands run from front to back, each with its lower z ring first, which makes their
        // faces point outward. The outline has its full size only between the bevels; the caps use
        // the inset ring.
        AddBand(m, AtZ(inner, z0), AtZ(outline, z0 + bevel), true, smoothAngleDeg);
        AddBand(m, AtZ(outline, z0 + bevel), AtZ(outline, z1 - bevel), true, smoothAngleDeg);
        AddBand(m, AtZ(outline, z1 - bevel), AtZ(inner, z1), true, smoothAngleDeg);
    } else {
        AddCap(m, outline, z0, true);
        AddCap(m, outline, z1, false);
        AddBand(m, AtZ(outline, z0), AtZ(outline, z1), true, smoothAngleDeg);
    }
    BoxMapUv(m);
    return m;
}

// Turns a profile of (radius, height) points about the y axis from angle a0 to a1. A profile
// running down on the outside faces outward, and the same points reversed face inward. u follows
// the angle and v the distance along the profile.
Mesh Lathe(const std::vector<Vec2>& profile, int segments, float smoothAngleDeg, float a0,
           float a1) {
    Mesh m;
    const std::size_t rows = profile.size();
    if (rows < 2 || segments < 1) return m;
    // Profile normals (in the r-y plane) per edge, blended at gentle joints.
    std::vector<Vec2> en(rows - 1);
    std::vector<float> len(rows, 0);
    for (std::size_t i = 0; i + 1 < rows; ++i) {
        const float dr = profile[i + 1].x - profile[i].x, dy = profile[i + 1].y - profile[i].y;
        const float l = std::sqrt(dr * dr + dy * dy);
        // The profile runs downward on the outside: its outward normal is (-dy, dr) rotated.
        en[i] = l > 1e-9f ? Vec2{-dy / l, dr / l} : Vec2{1, 0};
        len[i + 1] = len[i] + l;
    }
    const float total = len[rows - 1] > 0 ? len[rows - 1] : 1;
    const float cosLimit = std::cos(smoothAngleDeg * kPi / 180.0f);
    for (std::size_t i = 0; i + 1 < rows; ++i) {
        auto nAt = [&](std::size_t row, std::size_t edge) {
            Vec2 n = en[edge];
            // The top row of an edge borders the edge before it, the bottom row the edge after it.
            // At the ends this index is invalid, so it is used only after the exists test.
            const std::size_t other = row == edge ? edge - 1 : edge + 1;
            const bool exists = row == edge ? edge > 0 : edge + 1 < en.size();
            if (exists && en[edge].x * en[other].x + en[edge].y * en[other].y >= cosLimit) {
                n = {en[edge].x + en[other].x, en[edge].y + en[other].y};
            }
            return n;
        };
        const Vec2 nTop = nAt(i, i), nBottom = nAt(i + 1, i);
        // Each profile edge gets its own two rows of vertices. Neighbouring edges can then have
        // different normals at their common row, which is what keeps creases sharp.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // One more column than segments: on a full turn the last column repeats the first position
        // but carries u = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(segments);
            const float a = a0 + (a1 - a0) * t;
            const float c = std::cos(a), sn = std::sin(a);
            for (int k = 0; k < 2; ++k) {
                const Vec2 p = profile[i + k];
                const Vec2 n = k == 0 ? nTop : nBottom;
                m.vertices.push_back({{p.x * c, p.y, p.x * sn},
                                      Normalize({n.x * c, n.y, n.x * sn}),
                                      {t, len[i + k] / total}});
            }
        }
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t tl = base + static_cast<std::uint32_t>(2 * s);
            const std::uint32_t bl = tl + 1, tr = tl + 2, br = tl + 3;
            const Vec3 pa = m.vertices[tl].p, pb = m.vertices[tr].p, pc = m.vertices[br].p;
            const Vec3 pd = m.vertices[bl].p;
            // On the axis a radius of 0 puts two corners in one place, and the quad is really a
            // triangle. The half without area is left out.
            if (Length(Cross(pb - pa, pc - pa)) > 1e-10f) {
                m.faces.push_back({tl, tr, br});
                m.materials.push_back(0);
            }
            if (Length(Cross(pc - pa, pd - pa)) > 1e-10f) {
                m.faces.push_back({tl, br, bl});
                m.materials.push_back(0);
            }
        }
    }
    return m;
}

Mesh Sphere(float radius, int segments, int rings) {
    // The profile goes from the top pole to the bottom one, as Lathe needs for an outward surface.
    // With 6 rings neighbouring edges turn by 30 degrees, well below the limit, so the shading is
    // smooth.
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(a), radius * std::cos(a)});
    }
    return Lathe(profile, segments, 90);
}

Mesh Cylinder(float r0, float r1, float y0, float y1, int segments) {
    // r0 belongs to y0 and r1 to y1. The caps are part of the profile, and the 30 degree limit
    // keeps their right-angled rims sharp. For radius 1 and height 2 the profile length is 4, so
    // the side covers v from 0.25 to 0.75.
    return Lathe({{0, y1}, {r1, y1}, {r0, y0}, {0, y0}}, segments, 30);
}

Mesh Torus(float major, float minor, int segments, int sides) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        // Starts at the top of the tube and goes down its outer side and up the inner one, so the
        // whole tube faces away from its core. The last point repeats the first to close it.
        profile.push_back({major + minor * std::sin(a), minor * std::cos(a)});
    }
    return Lathe(profile, segments, 60);
}

Mesh Ring(float inner, float outer, int segments, bool twoSided) {
    // A flat lathe about y (facing +y), turned to face -z.
    Mesh m = Lathe({{inner, 0}, {outer, 0}}, segments, 10);
    // The reversed profile faces the other way. It is a second surface with its own normals, so
    // both sides are lit correctly.
    if (twoSided) m.Add(Lathe({{outer, 0}, {inner, 0}}, segments, 10));
    m.Apply(RotX(-kPi / 2));
    PlanarMapUv(m);
    return m;
}

Mesh Disc(float radius, int segments, bool twoSided) {
    // An inner radius of 0 makes the quads collapse to triangles at the centre, where Lathe drops
    // the empty halves.
    return Ring(0, radius, segments, twoSided);
}

Mesh Panel(float hx, float hy, bool twoSided) {
    Mesh m;
    AddPoly(m, {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}}, {0, 0, -1});
    // AddPoly takes the winding from the outward vector, so the same four points serve for the
    // back.
    if (twoSided) AddPoly(m, {{-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}}, {0, 0, 1});
    PlanarMapUv(m);
    return m;
}

Mesh Flat(const std::vector<Vec2>& outlineIn, float z, bool twoSided) {
    std::vector<Vec2> outline = outlineIn;
    // AddCap needs counter-clockwise points, so the caller may give the outline in either
    // direction.
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    Mesh m;
    AddCap(m, outline, z, true);
    if (twoSided) AddCap(m, outline, z, false);
    PlanarMapUv(m);
    return m;
}

std::vector<Vec2> CircleOutline(float radius, int segments, float phase) {
    std::vector<Vec2> r;
    for (int i = 0; i < segments; ++i) {
        // Counter-clockwise from the phase angle. The end point is not repeated, because users of
        // outlines close them themselves.
        const float a = phase + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        r.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return r;
}

std::vector<Vec2> RoundedRect(float hx, float hy, float radius, int cornerSegments) {
    std::vector<Vec2> r;
    const Vec2 centres[4] = {{hx - radius, -hy + radius},
                             {hx - radius, hy - radius},
                             {-hx + radius, hy - radius},
                             {-hx + radius, -hy + radius}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= cornerSegments; ++i) {
            // Corner c sweeps from (c - 1) * 90 degrees through a quarter turn, starting at the
            // lower right. With hx = 3, hy = 2 and radius 0.5 it goes from (2.5, -2) to (3, -1.5).
            // Each corner gives cornerSegments + 1 points, and cornerSegments must be at least 1
            // as it is a divisor.
            const float a = (static_cast<float>(c) - 1 +
                             static_cast<float>(i) / static_cast<float>(cornerSegments)) *
                            kPi / 2;
            r.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
        }
    }
    return r;
}

// Extrude and Flat restore counter-clockwise order themselves, so reversing an outline does not
// change what they build. It matters where the order itself carries meaning, as in a Lathe
// profile.
std::vector<Vec2> Reversed(std::vector<Vec2> outline) {
    std::reverse(outline.begin(), outline.end());
    return outline;
}

}  // namespace datagen::meshes
