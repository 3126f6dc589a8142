#pragma once
// One Mesh data object as the file gives it, in the coordinates of the file's root (frame
// transforms already applied). Indices are checked against their arrays when parsed.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/xfile/xfile.h"

namespace xfile {

struct MeshPart {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;  // MeshNormals' own array (indexed separately)
    std::vector<std::array<float, 2>> uvs;      // one per position, or empty
    std::vector<uint32_t> faceStart;            // face f has corners faceStart[f]..faceStart[f+1]-1
    std::vector<uint32_t> corners;              // position index of each corner
    std::vector<uint32_t> cornerNormals;        // normal index of each corner, or empty
    std::vector<uint32_t> faceMaterial;         // one per face when there is a material list
    std::vector<Material> materials;
    bool hasMaterialList = false;

    size_t FaceCount() const { return faceStart.empty() ? 0 : faceStart.size() - 1; }
};

}  // namespace xfile
