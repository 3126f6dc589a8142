#include "platform/xfile/builder.h"

#include <string>
#include <unordered_map>

#include "platform/xfile/parse_error.h"

namespace xfile {
namespace {

// A triangle of the merged mesh before grouping: its part and its three corner slots.
struct Triangle {
    // The corner slots index this part's own corner arrays, so they mean nothing without it.
    uint32_t part;
    uint32_t corner[3];
};

}  // namespace

Mesh BuildMesh(const std::vector<MeshPart>& parts) {
    if (parts.empty()) throw ParseError("the file holds no Mesh");

    Mesh mesh;
    // Materials of all parts in file order; a part without a list gets one default material.
    std::vector<uint32_t> materialBase(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        const MeshPart& part = parts[p];
        materialBase[p] = static_cast<uint32_t>(mesh.materials.size());
        if (part.hasMaterialList) {
            mesh.materials.insert(mesh.materials.end(), part.materials.begin(),
                                  part.materials.end());
        } else {
            mesh.materials.emplace_back();
        }
        mesh.hasNormals = mesh.hasNormals || !part.cornerNormals.empty();
        mesh.hasTexCoords = mesh.hasTexCoords || !part.uvs.empty();
    }

    if (mesh.materials.size() > kMaxMaterials) {
        throw ParseError("the file has " + std::to_string(mesh.materials.size()) +
                         " materials; at most " + std::to_string(kMaxMaterials));
    }

    // Fan every polygon and bucket the triangles by material, keeping file order in a bucket.
    std::vector<std::vector<Triangle>> byMaterial(mesh.materials.size());
    size_t triangleCount = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        const MeshPart& part = parts[p];
        for (size_t f = 0; f < part.FaceCount(); ++f) {
            const uint32_t material =
                materialBase[p] + (part.hasMaterialList ? part.faceMaterial[f] : 0);
            const uint32_t first = part.faceStart[f];
            for (uint32_t k = first + 1; k + 1 < part.faceStart[f + 1]; ++k) {
                byMaterial[material].push_back({static_cast<uint32_t>(p), {first, k, k + 1}});
                ++triangleCount;
            }
        }
    }
    if (triangleCount == 0) throw ParseError("the file holds no faces");

    // One vertex per distinct (position index, normal index) pair within a subset, numbered by
    // first use; a subset's vertices are its own, so every subset has one compact range.
    mesh.indices.reserve(triangleCount * 3);
    std::unordered_map<uint64_t, uint16_t> slot;
    for (const std::vector<Triangle>& triangles : byMaterial) {
        Subset subset;
        subset.faceStart = static_cast<uint32_t>(mesh.indices.size() / 3);
        subset.vertexStart = static_cast<uint32_t>(mesh.vertices.size());
        slot.clear();
        for (const Triangle& tri : triangles) {
            const MeshPart& part = parts[tri.part];
            for (uint32_t corner : tri.corner) {
                const uint32_t v = part.corners[corner];
                const uint32_t n = part.cornerNormals.empty() ? 0 : part.cornerNormals[corner];
                const uint64_t key = static_cast<uint64_t>(v) << 32 | n;
                auto [it, added] = slot.try_emplace(key, 0);
                if (added) {
                    if (mesh.vertices.size() >= kMaxVertices) {
                        throw ParseError("the mesh needs more than " +
                                         std::to_string(kMaxVertices) +
                                         " vertices once split by normal and material");
                    }
                    Vertex vertex{};
                    for (int c = 0; c < 3; ++c)
                        vertex.position[c] = part.positions[v][c];
                    if (!part.cornerNormals.empty()) {
                        for (int c = 0; c < 3; ++c)
                            vertex.normal[c] = part.normals[n][c];
                    }
                    if (!part.uvs.empty()) {
                        vertex.uv[0] = part.uvs[v][0];
                        vertex.uv[1] = part.uvs[v][1];
                    }
                    it->second = static_cast<uint16_t>(mesh.vertices.size());
                    mesh.vertices.push_back(vertex);
                }
                mesh.indices.push_back(it->second);
            }
        }
        subset.faceCount = static_cast<uint32_t>(triangles.size());
        subset.vertexCount = static_cast<uint32_t>(mesh.vertices.size()) - subset.vertexStart;
        mesh.subsets.push_back(subset);
    }
    // The mesh lives as long as its model: the growth room of the vertex list would too.
    mesh.vertices.shrink_to_fit();
    return mesh;
}

}  // namespace xfile
