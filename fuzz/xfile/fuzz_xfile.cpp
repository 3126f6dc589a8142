// libFuzzer entry for the ".x" reader: any input must give a mesh or an error text, and a mesh
// must hold only indices inside its vertices and subsets inside its faces.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/xfile/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = xfile::ParseXFile(std::span<const uint8_t>(data, size));
    if (!result.ok()) {
        if (result.error().empty()) std::abort();
        return 0;
    }
    const xfile::Mesh& mesh = result.value();
    if (mesh.vertices.size() > xfile::kMaxVertices || mesh.indices.size() % 3 != 0 ||
        mesh.subsets.size() != mesh.materials.size()) {
        std::abort();
    }
    for (const xfile::Subset& s : mesh.subsets) {
        if (uint64_t{s.faceStart} + s.faceCount > mesh.FaceCount()) std::abort();
        for (uint64_t i = 3ull * s.faceStart; i < 3ull * (s.faceStart + s.faceCount); ++i) {
            const uint16_t index = mesh.indices[i];
            if (index < s.vertexStart || index >= s.vertexStart + s.vertexCount) std::abort();
        }
    }
    return 0;
}
