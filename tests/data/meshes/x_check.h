#pragma once
// A light reader of the text ".x" files that datagen writes, for the data tests: one Mesh with
// MeshNormals, MeshTextureCoords and MeshMaterialList. It is deliberately small and kept in one
// place so the tests can switch to the game's own reader in one step.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace meshtest {

struct V3 {
    float x = 0, y = 0, z = 0;
};

struct LoadedMesh {
    std::vector<V3> positions;
    std::vector<V3> normals;  // one per vertex (the files index normals like positions)
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<std::uint32_t, 3>> faces;  // polygons fanned into triangles
    std::vector<int> faceMaterial;
    int materialCount = 0;
    std::vector<std::array<float, 4>> materialColours;  // diffuse r, g, b, a
};

// Returns false with a message in `error` when the file is missing or malformed.
bool LoadXForTest(const std::string& path, LoadedMesh& out, std::string& error);

}  // namespace meshtest
