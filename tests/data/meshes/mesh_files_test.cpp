// Data tests of the generated meshes in the game folder: every file the model lists load reads
// with the game's own .x reader, has the subsets its drawing code uses, sane normals and texture
// coordinates, and the block meshes fit the boxes the game's style table gives their styles.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/meshes/contact_sheet.h"
#include "data/meshes/open_edges.h"
#include "data/meshes/style_passes.h"
#include "field/block_style.h"
#include "platform/xfile/xfile.h"

namespace {

struct V3 {
    float x = 0, y = 0, z = 0;
};

V3 Position(const xfile::Vertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}
V3 Normal(const xfile::Vertex& v) {
    return {v.normal[0], v.normal[1], v.normal[2]};
}

std::string ModelsDir() {
    return std::string(ZL_GAME_DIR) + "/graphics/models/";
}

// File of block mesh `kind`, in the block list's load order.
std::string BlockFile(int kind) {
    auto n = [](int i) { return std::to_string(i); };
    if (kind <= 25) return "blocks/block_" + n(kind + 1) + ".x";
    if (kind <= 31) return "blocks/panel_" + n(kind - 25) + ".x";
    if (kind <= 34) return "blocks/block_" + n(kind - 5) + ".x";
    if (kind <= 56) return "blocks/panel_" + n(kind - 28) + ".x";
    if (kind <= 60) return "blocks/block_" + n(kind - 27) + ".x";
    if (kind <= 81) return "blocks/panel_" + n(kind - 32) + ".x";
    if (kind == 82) return "blocks/block_34.x";
    if (kind == 83) return "blocks/box.x";
    if (kind <= 98) return "blocks/panel_" + n(kind - 34) + ".x";
    return "blocks/block_35.x";
}

struct ModelEntry {
    std::string file;
    int subsets;
    bool atlasUv;  // every subset is drawn through texture coordinates that must stay in [0, 1]
};

// Machine-and-scene list, bonus list and mixer list, with the subsets their drawing uses.
const std::vector<ModelEntry>& OtherModels() {
    static const std::vector<ModelEntry> entries = {
        {"machine/rocket.x", 3, true},
        {"machine/pad.x", 12, true},
        {"machine/upgrade_launcher.x", 4, true},
        {"machine/upgrade_gun.x", 12, true},
        {"machine/upgrade_machine_gun.x", 7, true},
        {"machine/upgrade_ion_cannon.x", 5, true},
        {"machine/blade.x", 1, true},
        {"scene/ball_1.x", 1, true},
        {"scene/ball_2.x", 3, true},
        {"scene/skybox_cube.x", 6, true},
        {"scene/skybox_sphere.x", 1, false},  // u runs 0 to 2 around the sky (mirrored)
        {"scene/plane.x", 3, false},          // the floor picture repeats
        {"scene/ball_3.x", 2, true},
        {"scene/dot.x", 4, true},
        {"scene/tower.x", 2, true},
        {"scene/tower_base.x", 1, true},
        {"scene/single_missile.x", 3, true},
        {"scene/shell.x", 1, true},
        {"scene/bullet.x", 1, true},
        {"scene/mill.x", 4, true},
        {"scene/airplane.x", 5, true},
        {"scene/bomb.x", 2, true},
        {"scene/line.x", 1, true},
        {"scene/airplane_1.x", 11, true},
        {"scene/parachute.x", 5, true},
        {"scene/splinter_1.x", 1, true},
        {"scene/splinter_2.x", 1, true},
        {"scene/splinter_3.x", 1, true},
        {"scene/splinter_4.x", 1, true},
        {"scene/target_line.x", 1, true},
        {"scene/beam.x", 2, true},
        {"scene/rings.x", 1, true},
        {"bonuses/magnet.x", 7, true},
        {"bonuses/rocket_launcher.x", 13, true},
        {"bonuses/triple.x", 16, true},
        {"bonuses/lamp.x", 4, true},
        {"bonuses/machine_gun.x", 7, true},
        {"bonuses/bak.x", 6, true},
        {"bonuses/normal.x", 5, true},
        {"bonuses/large_ball.x", 5, true},
        {"bonuses/increase.x", 6, true},
        {"bonuses/decrease.x", 6, true},
        {"bonuses/boots.x", 4, true},
        {"bonuses/snail.x", 4, true},
        {"bonuses/bomber.x", 7, true},
        {"bonuses/life.x", 4, true},
        {"bonuses/wave.x", 6, true},
        {"bonuses/radar.x", 6, true},
        {"bonuses/randomize.x", 4, true},
        {"bonuses/mill.x", 4, true},
        {"bonuses/score.x", 5, true},
        {"bonuses/cup.x", 3, true},
        {"scene/shadow.x", 1, true},
        {"bonuses/cold_lamp.x", 4, true},
        {"bonuses/top.x", 4, true},
        {"bonuses/shield.x", 4, true},
        {"bonuses/coin.x", 3, true},
        {"bonuses/coin_euro.x", 3, true},
        {"bonuses/double_ball.x", 8, true},
        {"bonuses/polyhedron.x", 3, true},
        {"bonuses/satellite.x", 6, true},
        {"bonuses/battery.x", 6, true},
        {"mixers/m_1.x", 4, true},
        {"mixers/m_2.x", 4, true},
        {"mixers/m_3.x", 10, true},
        {"mixers/m_4.x", 2, true},
        {"mixers/m_5.x", 3, true},
        {"mixers/m_6.x", 3, true},
    };
    return entries;
}

// Subsets each block kind needs: two or three for the kinds whose styles draw more than one
// pass (extra layers of multi-hit blocks, moving parts, overlays), one for every other kind.
int BlockSubsets(int kind) {
    static const std::map<int, int> multiPass = {{6, 2},  {15, 2}, {19, 3}, {24, 3}, {32, 2},
                                                 {34, 2}, {37, 2}, {42, 2}, {43, 2}, {45, 2},
                                                 {65, 2}, {67, 2}, {68, 2}, {93, 2}, {95, 2}};
    const auto it = multiPass.find(kind);
    return it != multiPass.end() ? it->second : 1;
}

std::vector<ModelEntry> AllModels() {
    std::vector<ModelEntry> all;
    for (int k = 0; k < kBlockKindCount; ++k)
        all.push_back({BlockFile(k), BlockSubsets(k), true});
    for (const auto& s : OtherModels())
        all.push_back(s);
    return all;
}

// Every model is read once, by the game's reader, and shared by the tests; a file the reader
// refuses fails the test and leaves an empty mesh.
const xfile::Mesh& Load(const std::string& file) {
    static std::map<std::string, xfile::Mesh> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        xfile::Result<xfile::Mesh> loaded = xfile::LoadXFile(ModelsDir() + file);
        if (!loaded) ADD_FAILURE() << file << ": " << loaded.error();
        it = cache.emplace(file, loaded ? std::move(loaded).value() : xfile::Mesh{}).first;
    }
    return it->second;
}

// The three vertices of triangle f.
std::array<const xfile::Vertex*, 3> Triangle(const xfile::Mesh& m, std::uint32_t f) {
    return {&m.vertices[m.indices[3 * f]], &m.vertices[m.indices[3 * f + 1]],
            &m.vertices[m.indices[3 * f + 2]]};
}

V3 Sub(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(MeshFiles, EveryModelHasItsSubsetsNormalsAndCoordinates) {
    for (const ModelEntry& entry : AllModels()) {
        SCOPED_TRACE(entry.file);
        const xfile::Mesh& m = Load(entry.file);
        ASSERT_FALSE(m.vertices.empty());
        EXPECT_LE(m.vertices.size(), xfile::kMaxVertices);
        // The reader gives one subset per material, empty ones included.
        ASSERT_EQ(m.subsets.size(), m.materials.size());
        EXPECT_EQ(static_cast<int>(m.subsets.size()), entry.subsets);
        for (std::size_t s = 0; s < m.subsets.size(); ++s) {
            EXPECT_GT(m.subsets[s].faceCount, 0u) << "subset " << s << " has no faces";
        }
        ASSERT_TRUE(m.hasNormals);
        ASSERT_TRUE(m.hasTexCoords);
        int badNormals = 0, badUv = 0, inverted = 0;
        for (const xfile::Vertex& v : m.vertices) {
            const V3 n = Normal(v);
            if (std::fabs(std::sqrt(Dot(n, n)) - 1.0f) > 1e-3f) ++badNormals;
        }
        for (std::uint32_t f = 0; f < m.FaceCount(); ++f) {
            const auto t = Triangle(m, f);
            const V3 p0 = Position(*t[0]);
            const V3 geo = Cross(Sub(Position(*t[1]), p0), Sub(Position(*t[2]), p0));
            const V3 n{t[0]->normal[0] + t[1]->normal[0] + t[2]->normal[0],
                       t[0]->normal[1] + t[1]->normal[1] + t[2]->normal[1],
                       t[0]->normal[2] + t[1]->normal[2] + t[2]->normal[2]};
            // Clockwise fronts: the winding's normal must agree with the stored normals.
            if (Dot(geo, geo) > 1e-12f && Dot(geo, n) <= 0) ++inverted;
            if (!entry.atlasUv) continue;
            for (const xfile::Vertex* v : t) {
                if (v->uv[0] < 0 || v->uv[0] > 1 || v->uv[1] < 0 || v->uv[1] > 1) ++badUv;
            }
        }
        EXPECT_EQ(badNormals, 0) << "normals that are not unit length";
        EXPECT_EQ(badUv, 0) << "texture coordinates outside [0, 1]";
        EXPECT_EQ(inverted, 0) << "faces wound against their normals";
    }
}

TEST(MeshFiles, BlockKindsHaveTheSubsetsTheirStylesDraw) {
    // The game's level loading decides each block's passes (subsets drawn): the most passes of
    // any style of a kind is the number of subsets its mesh must have.
    std::string error;
    const auto styles = meshtest::LoadStylePasses(error);
    ASSERT_TRUE(styles) << error;
    std::vector<int> mostPasses(kBlockKindCount, 0);
    for (const meshtest::StylePasses& st : *styles) {
        SCOPED_TRACE("style " + std::to_string(st.style));
        ASSERT_GE(st.kind, 0);
        ASSERT_LT(st.kind, kBlockKindCount);
        EXPECT_GE(st.passes, 1);
        auto& most = mostPasses[static_cast<std::size_t>(st.kind)];
        most = std::max(most, st.passes);
    }
    for (int kind = 0; kind < kBlockKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(mostPasses[static_cast<std::size_t>(kind)], BlockSubsets(kind));
        EXPECT_EQ(static_cast<int>(Load(BlockFile(kind)).subsets.size()),
                  mostPasses[static_cast<std::size_t>(kind)]);
    }
}

// Row-vector rotation: roll about z, then pitch about x, then yaw about y.
V3 Rotate(V3 p, float yaw, float pitch, float roll) {
    const float cr = std::cos(roll), sr = std::sin(roll);
    V3 a{p.x * cr - p.y * sr, p.x * sr + p.y * cr, p.z};
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    V3 b{a.x, a.y * cp - a.z * sp, a.y * sp + a.z * cp};
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};
}

TEST(MeshFiles, BlockMeshesFitTheBoxesOfTheirStyles) {
    // Styles that place the mesh in one half of their cube instead of centring it.
    const std::map<int, V3> offsets = {
        {156, {-3, 0, 0}}, {157, {3, 0, 0}}, {162, {-3, 0, 0}}, {163, {3, 0, 0}}};
    constexpr float kTolerance = 0.01f;
    for (int code = 0; code < kBlockStyleCount; ++code) {
        const BlockStyle* st = FindBlockStyle(code);
        ASSERT_NE(st, nullptr) << "style " << code;
        SCOPED_TRACE("style " + std::to_string(code) + " kind " + std::to_string(st->kind));
        ASSERT_GE(st->kind, 0);
        ASSERT_LT(st->kind, kBlockKindCount);
        const xfile::Mesh& m = Load(BlockFile(st->kind));
        ASSERT_FALSE(m.vertices.empty());
        const math::Vec3 half = BlockStyleHalfSize(code);
        V3 off{0, 0, 0};
        if (auto it = offsets.find(code); it != offsets.end()) off = it->second;
        V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const xfile::Vertex& v : m.vertices) {
            const V3 r = Rotate(Position(v), st->rotation[0], st->rotation[1], st->rotation[2]);
            lo = {std::min(lo.x, r.x + off.x), std::min(lo.y, r.y + off.y),
                  std::min(lo.z, r.z + off.z)};
            hi = {std::max(hi.x, r.x + off.x), std::max(hi.y, r.y + off.y),
                  std::max(hi.z, r.z + off.z)};
        }
        EXPECT_GE(lo.x, -half[0] - kTolerance);
        EXPECT_LE(hi.x, half[0] + kTolerance);
        EXPECT_GE(lo.y, -half[1] - kTolerance);
        EXPECT_LE(hi.y, half[1] + kTolerance);
        EXPECT_GE(lo.z, -half[2] - kTolerance);
        EXPECT_LE(hi.z, half[2] + kTolerance);
    }
}

TEST(MeshFiles, SpinningBlockPartsStayInsideTheirCircle) {
    // Parts that the drawing turns about a native axis: their outline across that axis must
    // stay within the radius the style's box allows. subset -1 is the whole mesh.
    struct Spin {
        int kind, subset;
        char axis;
        float radius;
    };
    const Spin spins[] = {
        {14, -1, 'x', 3},  // the spinner rolls about x in a one-cell box
        {45, 1, 'y', 3},   // style 100's yellow part
        {65, 1, 'z', 6},   // style 151's yellow part
        {67, 1, 'y', 6},   // styles 158 to 161
        {67, -1, 'y', 6},  // styles 162, 163 turn the whole mesh
        {68, 1, 'y', 6},   // the generator's rotor
    };
    for (const Spin& s : spins) {
        SCOPED_TRACE("kind " + std::to_string(s.kind));
        const xfile::Mesh& m = Load(BlockFile(s.kind));
        ASSERT_GT(m.subsets.size(), static_cast<std::size_t>(std::max(s.subset, 0)));
        float worst = 0;
        for (std::size_t sub = 0; sub < m.subsets.size(); ++sub) {
            if (s.subset >= 0 && sub != static_cast<std::size_t>(s.subset)) continue;
            const xfile::Subset& range = m.subsets[sub];
            for (std::uint32_t i = 0; i < 3 * range.faceCount; ++i) {
                const V3 p = Position(m.vertices[m.indices[3 * range.faceStart + i]]);
                const float r = s.axis == 'x'   ? std::hypot(p.y, p.z)
                                : s.axis == 'y' ? std::hypot(p.x, p.z)
                                                : std::hypot(p.x, p.y);
                worst = std::max(worst, r);
            }
        }
        EXPECT_LE(worst, s.radius + 0.01f);
    }
}

TEST(MeshFiles, SceneModelsHaveTheSizesTheirDrawingAssumes) {
    // Bounds the drawing code relies on: [lo, hi] per axis with a tolerance.
    struct Extent {
        const char* file;
        V3 lo, hi;
        float tolerance;
    };
    const Extent extents[] = {
        {"machine/rocket.x", {-15, -1.4f, -1.5f}, {15, 1.4f, 1.5f}, 0.3f},
        {"scene/ball_1.x", {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, 0.05f},
        {"scene/ball_2.x", {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, 0.05f},
        {"scene/ball_3.x", {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, 0.05f},
        {"scene/skybox_cube.x", {-4, -4, -4}, {4, 4, 4}, 0.01f},
        {"scene/skybox_sphere.x", {-50, -50, -50}, {50, 50, 50}, 0.01f},
        {"scene/plane.x", {-67, -67, 0}, {67, 67, 0}, 0.01f},  // floor of 63 and its rim
        {"scene/tower_base.x", {-4, -95.5f, -16.5f}, {4, 30.3f, 0}, 0.01f},
        {"scene/line.x", {-31.5f, -0.5f, -0.5f}, {31.5f, 0.5f, 0.5f}, 0.05f},
        {"scene/shadow.x", {-5, -5, 0}, {5, 5, 0}, 0.01f},
        {"scene/rings.x", {-1, -1, 0}, {1, 1, 0}, 0.1f},
    };
    for (const Extent& e : extents) {
        SCOPED_TRACE(e.file);
        const xfile::Mesh& m = Load(e.file);
        ASSERT_FALSE(m.vertices.empty());
        V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const xfile::Vertex& v : m.vertices) {
            const V3 p = Position(v);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        EXPECT_NEAR(lo.x, e.lo.x, e.tolerance);
        EXPECT_NEAR(lo.y, e.lo.y, e.tolerance);
        EXPECT_NEAR(lo.z, e.lo.z, e.tolerance);
        EXPECT_NEAR(hi.x, e.hi.x, e.tolerance);
        EXPECT_NEAR(hi.y, e.hi.y, e.tolerance);
        EXPECT_NEAR(hi.z, e.hi.z, e.tolerance);
    }
    // Enemies collide as circles of radius 5.5: about 11 across, centred.
    for (int i = 1; i <= 6; ++i) {
        const std::string file = "mixers/m_" + std::to_string(i) + ".x";
        SCOPED_TRACE(file);
        float r = 0;
        for (const xfile::Vertex& v : Load(file).vertices)
            r = std::max(r, std::hypot(v.position[0], v.position[1]));
        EXPECT_GT(r, 4.5f);
        EXPECT_LT(r, 7.0f);
    }
}

// A hand-made mesh of triangles over the given corners, for the checks of the edge finder.
xfile::Mesh Triangles(const std::vector<V3>& corners, const std::vector<std::array<int, 3>>& tris) {
    xfile::Mesh m;
    for (const V3& c : corners)
        m.vertices.push_back({{c.x, c.y, c.z}, {0, 0, 1}, {0, 0}});
    for (const auto& t : tris) {
        for (int i : t)
            m.indices.push_back(static_cast<std::uint16_t>(i));
    }
    return m;
}

TEST(MeshFiles, OpenEdgesAreFoundOnlyWhereABackCanShow) {
    const std::vector<V3> tetra{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<std::array<int, 3>> closed{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    // The same corner given twice, as the reader gives it for every subset and crease.
    const std::vector<V3> split{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0.00005f}};
    struct Case {
        const char* name;
        xfile::Mesh mesh;
        std::size_t unmatched;
    };
    const Case cases[] = {
        {"closed solid", Triangles(tetra, closed), 0},
        {"closed solid, split corner",
         Triangles(split, {{0, 2, 1}, {4, 1, 3}, {0, 3, 2}, {1, 2, 3}}), 0},
        {"solid with a face missing", Triangles(tetra, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}}), 3},
        {"solid with a face turned", Triangles(tetra, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 3, 2}}),
         6},
        {"one-sided sheet", Triangles(tetra, {{0, 1, 2}}), 3},
        {"two-sided sheet", Triangles(tetra, {{0, 1, 2}, {0, 2, 1}}), 0},
        {"sheet with a one-sided flap", Triangles(tetra, {{0, 1, 2}, {0, 2, 1}, {0, 3, 1}}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(meshtest::FindOpenEdges(c.mesh).unmatchedEdges, c.unmatched);
    }
}

TEST(MeshFiles, NoFaceShowsItsBack) {
    // The game culls back faces when it draws its models, so every surface that can be seen
    // from both sides must be the skin of a closed solid or two-sided. The exceptions are only
    // ever seen from their front: the sky box from inside, and flat sheets that face the
    // camera (-z), which must then face it everywhere.
    const std::map<std::string, bool> frontOnly = {
        {"scene/skybox_cube.x", false}, {"scene/plane.x", true},       {"scene/shadow.x", true},
        {"scene/rings.x", true},        {"scene/target_line.x", true},
    };
    for (const ModelEntry& entry : AllModels()) {
        SCOPED_TRACE(entry.file);
        const xfile::Mesh& m = Load(entry.file);
        if (const auto it = frontOnly.find(entry.file); it != frontOnly.end()) {
            if (!it->second) continue;
            int away = 0;
            for (const xfile::Vertex& v : m.vertices) {
                if (v.normal[2] > -0.99f || std::fabs(v.position[2]) > 1e-4f) ++away;
            }
            EXPECT_EQ(away, 0) << "vertices off the z = 0 plane or not facing -z";
            continue;
        }
        const meshtest::OpenEdges open = meshtest::FindOpenEdges(m);
        std::string where;
        for (std::size_t f : open.sampleFaces)
            where += " " + std::to_string(f);
        EXPECT_EQ(open.unmatchedEdges, 0u)
            << "one-sided faces that do not close up (their backs show), e.g. faces" << where;
    }
}

TEST(MeshFiles, SplintersAreCentredOnTheOrigin) {
    // The debris turns and shrinks every shard about its origin.
    for (int i = 1; i <= 4; ++i) {
        const std::string file = "scene/splinter_" + std::to_string(i) + ".x";
        SCOPED_TRACE(file);
        const xfile::Mesh& m = Load(file);
        ASSERT_FALSE(m.vertices.empty());
        V3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const xfile::Vertex& v : m.vertices) {
            const V3 p = Position(v);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        EXPECT_NEAR((lo.x + hi.x) / 2, 0, 0.05f);
        EXPECT_NEAR((lo.y + hi.y) / 2, 0, 0.05f);
        EXPECT_NEAR((lo.z + hi.z) / 2, 0, 0.05f);
    }
}

// Renders every model into contact sheets under the test output folder to be looked at.
TEST(MeshFiles, ContactSheets) {
    const std::vector<ModelEntry> all = AllModels();
    std::vector<meshtest::SheetEntry> blocks, others;
    std::ofstream index(std::string(ZL_TEST_OUTPUT_DIR) + "/mesh-contact-sheet.txt");
    for (std::size_t i = 0; i < all.size(); ++i) {
        meshtest::SheetEntry e;
        e.mesh = &Load(all[i].file);
        const bool isBlock = all[i].file.rfind("blocks/", 0) == 0;
        (isBlock ? blocks : others).push_back(e);
        index << (isBlock ? "blocks " : "models ") << (isBlock ? i : i - 100) << " " << all[i].file
              << "\n";
    }
    const std::string dir = ZL_TEST_OUTPUT_DIR;
    EXPECT_TRUE(
        meshtest::WriteContactSheet(dir + "/mesh-contact-sheet-blocks.png", blocks, 10, 128));
    EXPECT_TRUE(meshtest::WriteContactSheet(dir + "/mesh-contact-sheet.png", others, 9, 160));
    // ZL_MESH_FOCUS="scene/dot.x,blocks/box.x" draws a few models large, for a closer look.
    if (const char* focus = std::getenv("ZL_MESH_FOCUS")) {
        std::vector<meshtest::SheetEntry> picked;
        std::string list = focus;
        for (std::size_t start = 0; start < list.size();) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            meshtest::SheetEntry e;
            e.mesh = &Load(list.substr(start, end - start));
            picked.push_back(e);
            e.yaw = 2.5f;  // and from behind
            e.pitch = 0.5f;
            picked.push_back(e);
            start = end + 1;
        }
        EXPECT_TRUE(
            meshtest::WriteContactSheet(dir + "/mesh-contact-sheet-focus.png", picked, 4, 320));
    }
}

}  // namespace
