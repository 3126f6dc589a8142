#pragma once
// Finds the faces of a mesh that show their back: with back faces culled, a surface can only be
// seen from both sides when it is the skin of a closed solid (every edge runs once each way
// between two faces) or when each of its faces has a reversed twin at the same place. Edges are
// compared by position, since the reader splits vertices per subset and at every crease.

#include <cstddef>
#include <vector>

#include "platform/xfile/xfile.h"

namespace meshtest {

struct OpenEdges {
    std::size_t faces = 0;          // faces with area
    std::size_t twoSidedFaces = 0;  // faces with a reversed twin
    // Directed edges of the one-sided faces that no face runs back along: the border of a
    // one-sided sheet, or a crack in a solid.
    std::size_t unmatchedEdges = 0;
    // Faces that hold such an edge (first few), to point at in a failure message.
    std::vector<std::size_t> sampleFaces;
};

OpenEdges FindOpenEdges(const xfile::Mesh& mesh);

}  // namespace meshtest
