#pragma once
// Reader of DirectX ".x" mesh files: text ("txt "), binary ("bin ") and their MSZIP-compressed
// forms ("tzip", "bzip"), with 32- or 64-bit floats.
//
// The result is the mesh the game draws: every Mesh of the file (inside frames or not) merged
// into one, frame transforms applied, polygons fanned into triangles, faces grouped by material
// and vertices split and compacted per group. It is ready to copy into a vertex and an index
// buffer and to draw one subset at a time.
//
// What is read: Frame (any depth) with FrameTransformMatrix, Mesh, MeshNormals,
// MeshTextureCoords, MeshMaterialList with Material entries (nested or referenced by name as
// `{ name }`) and TextureFilename. Template declarations and every other data object are
// skipped. Every count and index is checked; a bad file gives an error text, never a crash.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xfile {

// One vertex as the game's vertex format has it: position, normal, one texture coordinate pair,
// 32 bytes, tightly packed (offsets 0, 12, 24), so `vertices.data()` can be uploaded as it is.
struct Vertex {
    float position[3];
    float normal[3];  // as in the file (not renormalised); 0,0,0 where the mesh has none
    float uv[2];      // u, v as in the file (v down the texture); 0,0 where the mesh has none
};
static_assert(sizeof(Vertex) == 32);

// One draw group. Subset i holds exactly the faces of material i, in file order:
//   triangles  faceStart .. faceStart + faceCount - 1
//   (indices   3 * faceStart .. 3 * (faceStart + faceCount) - 1)
//   vertices   vertexStart .. vertexStart + vertexCount - 1
// Every index of the subset lies in its own vertex range: vertices are never shared between
// subsets. A material without faces gives a subset with faceCount 0 and vertexCount 0.
struct Subset {
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
};

// A material as the file states it. Colours are 0..1 floats, not clamped.
struct Material {
    std::array<float, 4> diffuse{1.0f, 1.0f, 1.0f, 1.0f};  // face colour r, g, b, a
    float power = 0.0f;                                    // specular exponent
    std::array<float, 3> specular{0.0f, 0.0f, 0.0f};       // r, g, b
    std::array<float, 3> emissive{0.0f, 0.0f, 0.0f};       // r, g, b
    std::string textureFile;  // the TextureFilename text as written (may hold `\`); empty: none
};

// The loaded mesh.
//   - vertices: at most 65,535, so every index fits 16 bits. A vertex is one distinct
//     combination of the file's vertex index and normal index used by the faces of one
//     subset; file vertices no face uses are dropped.
//   - indices: three per triangle, in the file's winding (Direct3D: clockwise is the front).
//     A polygon v0 v1 ... vn-1 becomes the fan (v0 v1 v2), (v0 v2 v3), ...
//   - subsets and materials: always the same number of entries; subset i draws with
//     materials[i]. Several meshes in one file append their materials in file order. A mesh
//     without a MeshMaterialList adds one default material (white, power 0, no texture).
//   - hasNormals / hasTexCoords: some mesh of the file gave MeshNormals / MeshTextureCoords.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Subset> subsets;
    std::vector<Material> materials;
    bool hasNormals = false;
    bool hasTexCoords = false;

    uint32_t FaceCount() const { return static_cast<uint32_t>(indices.size() / 3); }
};

inline constexpr uint32_t kMaxVertices = 65535;
// More materials than this in one file are refused; no mesh of the game comes near it.
inline constexpr uint32_t kMaxMaterials = 65535;

// Either a value or the reason it could not be made.
template <class T>
class Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string reason) { return Result(std::nullopt, std::move(reason)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const std::string& error() const { return error_; }

private:
    Result(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

// Parses a whole file held in memory.
Result<Mesh> ParseXFile(std::span<const uint8_t> bytes);

// Reads and parses the file at `path` (taken as it stands; no search, no case folding).
Result<Mesh> LoadXFile(std::string_view path);

}  // namespace xfile
