/*
 * Feeds X files to the parser and checks the mesh that comes out. The input is either a tree of
 * nodes, which the xfile_test helpers encode as text, binary or compressed bytes, or a text
 * literal where the exact wording matters. MustParse unwraps the result, Triangles turns the mesh
 * into plain corner values that can be compared, and ExpectSubsetsConsistent checks how subsets,
 * materials, faces and vertices fit together. The tests share no changing state, and one of them
 * goes through a file on disk.
 */
#include "platform/xfile/xfile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "xfile_test_writer.h"

namespace {

using xfile::Mesh;
using xfile_test::Bytes;
using xfile_test::Node;

// A fatal ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
// and an empty mesh handed back. The caller's own size checks then fail instead of value() being
// called on an error.
Mesh MustParse(const std::vector<uint8_t>& bytes) {
    auto result = xfile::ParseXFile(bytes);
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? std::move(result).value() : Mesh{};
}

// Text literals arrive here too, through the conversion to std::string.
Mesh MustParse(const std::string& text) {
    return MustParse(Bytes(text));
}

// Every triangle as its three corners' (position, normal, uv), so meshes compare by what they
// draw, independent of vertex numbering.
using Corner = std::array<float, 8>;
// A corner holds the position at 0 to 2, the normal at 3 to 5 and the uv at 6 and 7; tests below
// index it by these numbers.
std::vector<std::array<Corner, 3>> Triangles(const Mesh& mesh) {
    std::vector<std::array<Corner, 3>> out;
    // Written as i + 2 < size so that an empty index list does not wrap around, as size() - 2
    // would.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::array<Corner, 3> tri;
        for (int k = 0; k < 3; ++k) {
            // at() throws on an index past the vertices, so a bad index fails the test rather than
            // reading beyond the array.
            const xfile::Vertex& v = mesh.vertices.at(mesh.indices[i + k]);
            tri[k] = {v.position[0], v.position[1], v.position[2], v.normal[0],
                      v.normal[1],   v.normal[2],   v.uv[0],       v.uv[1]};
        }
        out.push_back(tri);
    }
    return out;
}

// Each subset's indices stay inside its own vertex range.
void ExpectSubsetsConsistent(const Mesh& mesh) {
    // There is one subset for each material, including materials without faces. The ASSERT leaves
    // this helper, not the test that called it.
    ASSERT_EQ(mesh.subsets.size(), mesh.materials.size());
    // Running total of faces: a subset must start where the one before it ended. Counts of 2, 3
    // and 0 need starts of 0, 2 and 5, and the total of 5 must equal the mesh's face count, so no
    // face is missed or drawn twice.
    uint32_t face = 0;
    for (const xfile::Subset& s : mesh.subsets) {
        EXPECT_EQ(s.faceStart, face);
        face += s.faceCount;
        // Ranges are counted in faces and a face has three indices: start 2 with 3 faces covers
        // indices 6 to 14.
        for (uint32_t i = 3 * s.faceStart; i < 3 * (s.faceStart + s.faceCount); ++i) {
            EXPECT_GE(mesh.indices[i], s.vertexStart);
            EXPECT_LT(mesh.indices[i], s.vertexStart + s.vertexCount);
        }
    }
    EXPECT_EQ(face, mesh.FaceCount());
}

TEST(XFileTest, CubeLoadsTheSameFromEveryEncoding) {
    const std::vector<Node> cube{xfile_test::CubeMesh()};
    const std::vector<uint8_t> text = xfile_test::EncodeText(cube);
    const std::vector<uint8_t> binary = xfile_test::EncodeBinary(cube);
    const Mesh reference = MustParse(text);

    ASSERT_EQ(reference.vertices.size(), 24u);  // 8 positions split by 6 face normals
    ASSERT_EQ(reference.FaceCount(), 12u);      // 6 quads fanned
    ASSERT_EQ(reference.subsets.size(), 1u);
    EXPECT_TRUE(reference.hasNormals);
    EXPECT_TRUE(reference.hasTexCoords);
    ExpectSubsetsConsistent(reference);

    // The small block sizes make values lie across block edges: a 4-byte number does not always
    // fit in what is left of a 7-byte block. The parser must therefore join the unpacked blocks
    // before it reads them.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } encodings[] = {
        {"binary 32", binary},
        {"binary 64", xfile_test::EncodeBinary(cube, 64)},
        {"tzip", xfile_test::CompressMsZip(text)},
        {"bzip", xfile_test::CompressMsZip(binary)},
        {"tzip in 40-byte blocks", xfile_test::CompressMsZip(text, 40)},
        {"bzip in 7-byte blocks", xfile_test::CompressMsZip(binary, 7)},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.name);
        const Mesh mesh = MustParse(e.bytes);
        // Stricter than comparing triangles: the vertex numbering must not depend on the encoding
        // either.
        EXPECT_EQ(mesh.indices, reference.indices);
        ASSERT_EQ(mesh.vertices.size(), reference.vertices.size());
        EXPECT_EQ(Triangles(mesh), Triangles(reference));
        EXPECT_EQ(mesh.materials.size(), 1u);
    }
}

TEST(XFileTest, CubeVerticesCarryTheirFaceNormalAndUv) {
    const Mesh mesh = MustParse(xfile_test::EncodeText({xfile_test::CubeMesh()}));
    for (const auto& tri : Triangles(mesh)) {
        for (const Corner& c : tri) {
            // The face normal points away from the centre along the axis where |p| = 0.5.
            int axis = -1;
            // A cube normal has one component that is not zero, and its index is the axis. For the
            // normal (0, 0, -1) the axis is 2, and z must be 0.5 * -1 = -0.5. Corners merged
            // across faces would carry a wrong normal and fail here.
            for (int a = 0; a < 3; ++a) {
                if (c[3 + a] != 0) axis = a;
            }
            ASSERT_NE(axis, -1);
            EXPECT_FLOAT_EQ(c[axis], 0.5f * c[3 + axis]);
        }
    }
    // Front face (-z), first triangle: positions 0, 1, 2 with their own uvs.
    const auto first = Triangles(mesh).front();
    EXPECT_EQ(first[0], (Corner{-0.5f, -0.5f, -0.5f, 0, 0, -1, 0, 1}));
    EXPECT_EQ(first[1], (Corner{-0.5f, 0.5f, -0.5f, 0, 0, -1, 0, 0}));
    EXPECT_EQ(first[2], (Corner{0.5f, 0.5f, -0.5f, 0, 0, -1, 1, 0}));
}

TEST(XFileTest, LargeMeshSurvivesFullSizeCompressedBlocks) {
    const std::vector<Node> grid{xfile_test::GridMesh(60)};
    const std::vector<uint8_t> text = xfile_test::EncodeText(grid);
    // An MSZIP block holds at most 32768 unpacked bytes, so more than three times that needs at
    // least four blocks.
    ASSERT_GT(text.size(), 3u * 32768);  // several blocks, each using the one before
    const Mesh plain = MustParse(text);
    // 60 cells a side have 61 points a side, and neighbouring cells share them: 3721 vertices for
    // 7200 triangles.
    EXPECT_EQ(plain.vertices.size(), 61u * 61u);
    EXPECT_EQ(plain.FaceCount(), 2u * 60 * 60);
    const Mesh packed = MustParse(xfile_test::CompressMsZip(text));
    EXPECT_EQ(packed.indices, plain.indices);
    EXPECT_EQ(Triangles(packed), Triangles(plain));
}

// The text form as a mesh author writes it.
const char* const kTwoMaterials = R"(xof 0303txt 0032
// two quads and a triangle; materials given out of face order
Material Blue {
  0.0; 0.0; 1.0; 0.5;;
  8.0;
  0.1; 0.2; 0.3;;
  0.4; 0.5; 0.6;;
  TextureFilename { "graphics\\models\\blue.png"; }
}
Mesh Panel {
  7;
  0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 1.0; 0.0;, 1.0; 0.0; 0.0;,
  2.0; 1.0; 0.0;, 2.0; 0.0; 0.0;, 3.0; 0.0; 0.0;;
  3;
  4; 0, 1, 2, 3;,
  4; 3, 2, 4, 5;,
  3; 5, 4, 6;;
  MeshMaterialList {
    3;
    3;
    1, 0, 1;;
    Material {
      1.0; 0.0; 0.0; 1.0;;
      20.0;
      1.0; 1.0; 1.0;;
      0.0; 0.0; 0.0;;
    }
    { Blue }
    Material Unused { 0; 1; 0; 1;; 0; 0; 0; 0;; 0; 0; 0;; }
  }
}
)";

TEST(XFileTest, SubsetsFollowMaterialOrder) {
    const Mesh mesh = MustParse(kTwoMaterials);
    ASSERT_EQ(mesh.subsets.size(), 3u);
    ExpectSubsetsConsistent(mesh);
    // Material 0 has the second quad (2 triangles), material 1 the first quad and the triangle.
    EXPECT_EQ(mesh.subsets[0].faceCount, 2u);
    EXPECT_EQ(mesh.subsets[1].faceCount, 3u);
    // The unused material keeps its empty subset; dropping it would break the pairing of subsets
    // and materials by index.
    EXPECT_EQ(mesh.subsets[2].faceCount, 0u);
    EXPECT_EQ(mesh.subsets[2].vertexCount, 0u);
    // Vertices 3 and 2 are used by both groups: each group has its own copies.
    EXPECT_EQ(mesh.subsets[0].vertexCount, 4u);
    // The first quad brings vertices 0 to 3 and the triangle 5, 4 and 6, with none in common: 4 +
    // 3 = 7. With the other group's 4 copies the mesh has 11, although the file lists 7.
    EXPECT_EQ(mesh.subsets[1].vertexCount, 7u);
    EXPECT_EQ(mesh.vertices.size(), 11u);
    // Subset 0 is the quad 3, 2, 4, 5 whose first corner is (1, 0, 0).
    const auto tris = Triangles(mesh);
    // The indices are triangle, corner, component: this is the first corner's x, and the next line
    // is the second corner's y, from vertex 2 at (1, 1, 0).
    EXPECT_EQ(tris[0][0][0], 1.0f);
    EXPECT_EQ(tris[0][1][1], 1.0f);
    EXPECT_FALSE(mesh.hasNormals);
    EXPECT_FALSE(mesh.hasTexCoords);

    const xfile::Material& red = mesh.materials[0];
    EXPECT_EQ(red.diffuse, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(red.power, 20.0f);
    EXPECT_TRUE(red.textureFile.empty());
    // The list names this material by reference, and its place in the list decides its index, not
    // its earlier place in the file.
    const xfile::Material& blue = mesh.materials[1];
    EXPECT_EQ(blue.diffuse, (std::array<float, 4>{0, 0, 1, 0.5f}));
    EXPECT_EQ(blue.power, 8.0f);
    EXPECT_EQ(blue.specular, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(blue.emissive, (std::array<float, 3>{0.4f, 0.5f, 0.6f}));
    // The raw literal above keeps both backslashes of each pair, and here each one has to be
    // escaped, hence four.
    EXPECT_EQ(blue.textureFile, "graphics\\\\models\\\\blue.png");  // as written, no escapes
    EXPECT_EQ(mesh.materials[2].diffuse, (std::array<float, 4>{0, 1, 0, 1}));
}

TEST(XFileTest, PentagonIsFannedFromItsFirstCorner) {
    const Mesh mesh = MustParse(R"(xof 0303txt 0032
Mesh {
  5;
  0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 2.0; 0.0;, 2.0; 1.0; 0.0;, 2.0; 0.0; 0.0;;
  1;
  5; 0, 1, 2, 3, 4;;
}
)");
    ASSERT_EQ(mesh.FaceCount(), 3u);
    // A face with n corners gives n - 2 triangles, each made of corner 0 and two neighbouring
    // corners: 5 corners give 3.
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    ASSERT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.vertices[2].position[0], 1.0f);
    EXPECT_EQ(mesh.vertices[2].position[1], 2.0f);
    // No material list: one default material, one subset.
    ASSERT_EQ(mesh.subsets.size(), 1u);
    EXPECT_EQ(mesh.subsets[0].faceCount, 3u);
    EXPECT_EQ(mesh.materials[0].diffuse, (std::array<float, 4>{1, 1, 1, 1}));
}

// A triangle at (0,0,0) (1,0,0) (0,1,0) with normal -z inside two frames: the outer one moves
// by (10, 0, 0), the inner one rotates 90 degrees about y (x -> -z, z -> x) and scales by 2.
// The transform of the inner frame stands after its mesh: it still applies.
const char* const kFrames = R"(xof 0303txt 0032
Frame Outer {
  FrameTransformMatrix {
    1.0, 0.0, 0.0, 0.0,
    0.0, 1.0, 0.0, 0.0,
    0.0, 0.0, 1.0, 0.0,
    10.0, 0.0, 0.0, 1.0;;
  }
  Frame Inner {
    Mesh {
      3; 0; 0; 0;, 1; 0; 0;, 0; 1; 0;;
      1; 3; 0, 1, 2;;
      MeshNormals { 1; 0; 0; -1;; 1; 3; 0, 0, 0;; }
    }
    FrameTransformMatrix {
      0.0, 0.0, -2.0, 0.0,
      0.0, 2.0, 0.0, 0.0,
      2.0, 0.0, 0.0, 0.0,
      0.0, 0.0, 0.0, 1.0;;
    }
  }
}
Mesh Loose {
  3; 5; 5; 5;, 6; 5; 5;, 5; 6; 5;;
  1; 3; 0, 1, 2;;
}
)";

TEST(XFileTest, FrameTransformsApplyToPositionsAndNormalsAndNest) {
    const Mesh mesh = MustParse(kFrames);
    ASSERT_EQ(mesh.vertices.size(), 6u);
    const auto tris = Triangles(mesh);
    ASSERT_EQ(tris.size(), 2u);
    // The third row of the inner matrix, (2, 0, 0), takes the normal (0, 0, -1) to (-2, 0, 0), so
    // -1 comes out only if the scale is removed again. The outer move must not reach normals, or x
    // would be shifted by 10. For positions the inner matrix applies first: the other order would
    // scale the 10 too.
    const Corner expected[3] = {
        {10, 0, 0, -1, 0, 0, 0, 0},   // (0,0,0) -> moved by 10; normal -z -> -x, length kept
        {10, 0, -2, -1, 0, 0, 0, 0},  // (1,0,0) -> (0,0,-2) -> (10,0,-2)
        {10, 2, 0, -1, 0, 0, 0, 0},   // (0,1,0) -> (0,2,0) -> (10,2,0)
    };
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 8; ++c)
            EXPECT_NEAR(tris[0][k][c], expected[k][c], 1e-6) << k << c;
    }
    // The mesh outside any frame stays where it is; it has no normals in a file that has some.
    EXPECT_EQ(tris[1][0], (Corner{5, 5, 5, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(mesh.hasNormals);
    // Two meshes, no material lists: two default materials, one subset each.
    ASSERT_EQ(mesh.subsets.size(), 2u);
    EXPECT_EQ(mesh.subsets[1].faceStart, 1u);
    ExpectSubsetsConsistent(mesh);
}

TEST(XFileTest, MeshesOfOneFileMergeWithMaterialsAppended) {
    Node first = xfile_test::CubeMesh();
    // The face list {1, 3, 0, 1, 2} is one face with the 3 corners 0, 1, 2. The material list {2,
    // 1, 1} is two materials, one face entry, and material 1 for that face.
    Node second{
        "Mesh",
        "Tri",
        {xfile_test::Ints{{3}}, xfile_test::Floats{{0, 0, 0, 0, 1, 0, 1, 0, 0}},
         xfile_test::Ints{{1, 3, 0, 1, 2}},
         Node{"MeshMaterialList",
              "",
              {xfile_test::Ints{{2, 1, 1}},
               Node{"Material", "A", {xfile_test::Floats{{0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0}}}},
               Node{"Material", "", {xfile_test::Floats{{0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0}}}}}}}};
    // Puts the second mesh one level down and adds a node that holds no mesh data, which the
    // parser has to pass over.
    Node frame{"Frame", "Root", {second, Node{"AnimationKey", "", {xfile_test::Ints{{1, 2, 3}}}}}};
    for (const auto& bytes :
         {xfile_test::EncodeText({first, frame}), xfile_test::EncodeBinary({first, frame})}) {
        const Mesh mesh = MustParse(bytes);
        ASSERT_EQ(mesh.materials.size(), 3u);
        EXPECT_EQ(mesh.materials[0].diffuse[0], 1.0f);  // the cube's red
        EXPECT_EQ(mesh.materials[2].power, 2.0f);
        ASSERT_EQ(mesh.subsets.size(), 3u);
        EXPECT_EQ(mesh.subsets[0].faceCount, 12u);
        EXPECT_EQ(mesh.subsets[1].faceCount, 0u);
        // The triangle's own material 1 moves up by the cube's one material to 2. Its material 0
        // becomes 1, which has no faces.
        EXPECT_EQ(mesh.subsets[2].faceCount, 1u);
        EXPECT_EQ(mesh.vertices.size(), 27u);
        ExpectSubsetsConsistent(mesh);
    }
}

TEST(XFileTest, ShortMaterialIndexListRepeatsItsLastEntry) {
    const Mesh mesh = MustParse(R"(xof 0303txt 0032
Mesh {
  4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;;
  2; 3; 0,1,2;, 3; 0,2,3;;
  MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
                                Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
  VertexDuplicationIndices { 4; 4; 0, 1, 2, 3;; }
}
)");
    ASSERT_EQ(mesh.subsets.size(), 2u);
    EXPECT_EQ(mesh.subsets[0].faceCount, 0u);
    // The list gives one entry, material 1, for two faces; the second face takes the same entry,
    // so material 0 is left without faces.
    EXPECT_EQ(mesh.subsets[1].faceCount, 2u);
}

TEST(XFileTest, VertexLimitIsSixtyFiveThousandFiveHundredThirtyFive) {
    // Three vertices a triangle: 21845 * 3 = 65535 just fits, and one triangle more makes 65538.
    // The limit goes with the 16-bit indices of the mesh.
    const Mesh full = MustParse(xfile_test::EncodeBinary({xfile_test::SeparateTriangles(21845)}));
    EXPECT_EQ(full.vertices.size(), 65535u);
    auto over = xfile::ParseXFile(xfile_test::EncodeBinary({xfile_test::SeparateTriangles(21846)}));
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().find("65535"), std::string::npos) << over.error();
}

TEST(XFileTest, UnusedVerticesAreDropped) {
    const Mesh mesh = MustParse(R"(xof 0303txt 0032
Mesh {
  5; 9;9;9;, 0;0;0;, 0;1;0;, 9;9;9;, 1;0;0;;
  1; 3; 1,2,4;;
}
)");
    // The face uses positions 1, 2 and 4. The two it leaves out, 0 and 3, are set to 9 so that
    // they can be recognised if they were kept.
    ASSERT_EQ(mesh.vertices.size(), 3u);
    for (const xfile::Vertex& v : mesh.vertices)
        EXPECT_NE(v.position[0], 9.0f);
}

TEST(XFileTest, LoadXFileReadsAFileAndReportsAMissingOne) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("zl_xfile_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "cube.x").string();
    {
        const auto bytes = xfile_test::EncodeBinary({xfile_test::CubeMesh()});
        // The unnamed stream is flushed and closed at the end of this statement, before LoadXFile
        // opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    auto loaded = xfile::LoadXFile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value().vertices.size(), 24u);
    auto missing = xfile::LoadXFile((dir / "nope.x").string());
    ASSERT_FALSE(missing.ok());
    // The message must name the file, so that a failed load can be traced to it.
    EXPECT_NE(missing.error().find("nope.x"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
