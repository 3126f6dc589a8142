// x-info FILE: loads a ".x" mesh with the game's reader and prints what the game will draw:
// vertex, face and subset counts, each subset's faces and material, and the bounding box.
// A file the reader refuses prints "rejected: " and the reason on stderr, exit status 1.

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/xfile/xfile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x-info FILE\n");
        return 2;
    }
    const auto result = xfile::LoadXFile(argv[1]);
    if (!result.ok()) {
        std::fprintf(stderr, "rejected: %s\n", result.error().c_str());
        return 1;
    }
    const xfile::Mesh& mesh = result.value();
    std::printf("vertices: %zu\n", mesh.vertices.size());
    std::printf("faces: %u\n", mesh.FaceCount());
    std::printf("subsets: %zu\n", mesh.subsets.size());
    std::printf("normals: %s\n", mesh.hasNormals ? "yes" : "no");
    std::printf("texture coordinates: %s\n", mesh.hasTexCoords ? "yes" : "no");
    for (size_t i = 0; i < mesh.subsets.size(); ++i) {
        const xfile::Subset& s = mesh.subsets[i];
        const xfile::Material& m = mesh.materials[i];
        std::printf(
            "subset %zu: %u faces, %u vertices; diffuse %g %g %g %g, power %g, specular %g %g %g, "
            "emissive %g %g %g",
            i, s.faceCount, s.vertexCount, m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3],
            m.power, m.specular[0], m.specular[1], m.specular[2], m.emissive[0], m.emissive[1],
            m.emissive[2]);
        if (!m.textureFile.empty()) std::printf(", texture \"%s\"", m.textureFile.c_str());
        std::printf("\n");
    }
    float lo[3], hi[3];
    std::fill(lo, lo + 3, std::numeric_limits<float>::max());
    std::fill(hi, hi + 3, std::numeric_limits<float>::lowest());
    for (const xfile::Vertex& v : mesh.vertices) {
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], v.position[c]);
            hi[c] = std::max(hi[c], v.position[c]);
        }
    }
    std::printf("bounds: min %g %g %g, max %g %g %g\n", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    std::printf("size: %g %g %g\n", hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
    return 0;
}
