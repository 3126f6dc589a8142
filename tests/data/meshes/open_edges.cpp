#include "data/meshes/open_edges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace meshtest {

namespace {

// Gives every position an id, points closer than kWeld sharing one. Positions are bucketed on a
// grid larger than kWeld and looked up in the neighbouring buckets too, so two copies of one
// point never miss each other across a bucket border.
class PointWelder {
public:
    std::uint32_t Id(const float p[3]) {
        const std::array<long, 3> cell = Cell(p);
        for (long dx = -1; dx <= 1; ++dx) {
            for (long dy = -1; dy <= 1; ++dy) {
                for (long dz = -1; dz <= 1; ++dz) {
                    const auto it = m_Buckets.find({cell[0] + dx, cell[1] + dy, cell[2] + dz});
                    if (it == m_Buckets.end()) continue;
                    for (std::uint32_t id : it->second) {
                        const auto& q = m_Points[id];
                        if (std::fabs(q[0] - p[0]) <= kWeld && std::fabs(q[1] - p[1]) <= kWeld &&
                            std::fabs(q[2] - p[2]) <= kWeld)
                            return id;
                    }
                }
            }
        }
        const auto id = static_cast<std::uint32_t>(m_Points.size());
        m_Points.push_back({p[0], p[1], p[2]});
        m_Buckets[cell].push_back(id);
        return id;
    }

private:
    static constexpr float kWeld = 2e-4f;
    static constexpr float kCell = 1e-3f;

    static std::array<long, 3> Cell(const float p[3]) {
        return {std::lround(p[0] / kCell), std::lround(p[1] / kCell), std::lround(p[2] / kCell)};
    }

    std::vector<std::array<float, 3>> m_Points;
    std::map<std::array<long, 3>, std::vector<std::uint32_t>> m_Buckets;
};

using Tri = std::array<std::uint32_t, 3>;

// The triangle turned so its smallest id comes first: the same face however its fan started.
Tri Canonical(Tri t) {
    const auto first = std::min_element(t.begin(), t.end()) - t.begin();
    std::rotate(t.begin(), t.begin() + first, t.end());
    return t;
}

}  // namespace

OpenEdges FindOpenEdges(const xfile::Mesh& mesh) {
    PointWelder welder;
    std::vector<Tri> tris;
    std::vector<std::size_t> source;  // the mesh's face number of each kept triangle
    for (std::uint32_t f = 0; f < mesh.FaceCount(); ++f) {
        Tri t{};
        for (int k = 0; k < 3; ++k)
            t[k] = welder.Id(mesh.vertices[mesh.indices[3 * f + k]].position);
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;  // no area
        tris.push_back(t);
        source.push_back(f);
    }
    OpenEdges out;
    out.faces = tris.size();

    // A face with a reversed twin at the same place is seen from both sides.
    std::map<Tri, int> faceCount;
    for (const Tri& t : tris)
        ++faceCount[Canonical(t)];
    std::vector<bool> twoSided(tris.size(), false);
    for (std::size_t i = 0; i < tris.size(); ++i) {
        const Tri& t = tris[i];
        twoSided[i] = faceCount.contains(Canonical({t[0], t[2], t[1]}));
    }

    // The one-sided faces must close up: every edge run once each way.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i < tris.size(); ++i) {
        if (twoSided[i]) {
            ++out.twoSidedFaces;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            ++edges[{tris[i][k], tris[i][(k + 1) % 3]}];
    }
    for (std::size_t i = 0; i < tris.size(); ++i) {
        if (twoSided[i]) continue;
        bool open = false;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = tris[i][k], b = tris[i][(k + 1) % 3];
            const auto fwd = edges.find({a, b});
            const auto rev = edges.find({b, a});
            if (rev == edges.end() || rev->second < fwd->second) {
                ++out.unmatchedEdges;
                open = true;
            }
        }
        if (open && out.sampleFaces.size() < 4) out.sampleFaces.push_back(source[i]);
    }
    return out;
}

}  // namespace meshtest
