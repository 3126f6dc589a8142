#pragma once
// Mesh parts made into the mesh the game draws: merged, fanned, grouped by material, vertices
// split and compacted per group. Throws ParseError.

#include <vector>

#include "platform/xfile/mesh_part.h"
#include "platform/xfile/xfile.h"

namespace xfile {

Mesh BuildMesh(const std::vector<MeshPart>& parts);

}  // namespace xfile
