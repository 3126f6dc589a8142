#pragma once
// The data objects of a ".x" token stream turned into mesh parts. Throws ParseError.

#include <vector>

#include "platform/xfile/mesh_part.h"
#include "platform/xfile/tokenizer.h"

namespace xfile {

std::vector<MeshPart> ParseMeshParts(Tokenizer& tokens);

}  // namespace xfile
