#pragma once
// Small text ".x" files for the mesh tests, and a scratch working directory to put them in
// (the media search looks in the working directory).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace meshtest {

// One triangle, one white material.
inline constexpr const char* kTriangle = R"(xof 0303txt 0032
Mesh Tri {
  3; 0;0;0;, 0;1;0;, 1;0;0;;
  1; 3; 0,1,2;;
}
)";

// A unit quad in z = 0 of two triangles: face 0 (upper left) has material 1 (green), face 1
// (lower right) material 0 (red). Normals face the camera at -z; the winding is clockwise
// seen from there.
inline constexpr const char* kTwoMaterialQuad = R"(xof 0303txt 0032
Mesh Quad {
  4; -1;-1;0;, -1;1;0;, 1;1;0;, 1;-1;0;;
  2; 3; 0,1,2;, 3; 0,2,3;;
  MeshNormals { 1; 0;0;-1;; 2; 3; 0,0,0;, 3; 0,0,0;; }
  MeshMaterialList { 2; 2; 1, 0;;
    Material { 1;0;0;1;; 20; 0.5;0.5;0.5;; 0;0;0.25;; }
    Material { 0;1;0;1;; 5; 0;0;0;; 0;0;0;; } }
}
)";

// A pentagon: three triangles when fanned, one material naming a texture.
inline std::string TexturedPentagon(const std::string& textureName) {
    return R"(xof 0303txt 0032
Mesh Penta {
  5; 0;1;0;, 1;0.3;0;, 0.6;-1;0;, -0.6;-1;0;, -1;0.3;0;;
  1; 5; 0,1,2,3,4;;
  MeshTextureCoords { 5; 0;0;, 1;0;, 1;1;, 0;1;, 0;0.5;; }
  MeshMaterialList { 1; 1; 0;;
    Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { ")" +
           textureName + R"("; } } }
}
)";
}

// Makes a fresh folder the working directory for the test and goes back afterwards.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& name)
        : m_Previous(std::filesystem::current_path()),
          m_Path(std::filesystem::path(ZL_TEST_OUTPUT_DIR) / "scratch" / name) {
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
        std::filesystem::current_path(m_Path);
    }
    ~ScratchDirectory() { std::filesystem::current_path(m_Previous); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Path;
};

// Writes `text` to `path` (relative to the working directory), making its folders.
inline void WriteFile(const std::string& path, const std::string& text) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace meshtest
