#pragma once
// Writes a model as a text DirectX ".x" file: Mesh with MeshNormals, MeshTextureCoords and
// MeshMaterialList. Numbers are printed with a fixed precision and trailing zeros dropped, so
// the same model always gives the same bytes.

#include <filesystem>
#include <string>

#include "meshes/model.h"

namespace datagen::meshes {

std::string FormatX(const Model& model);
bool WriteX(const std::filesystem::path& file, const Model& model);

}  // namespace datagen::meshes
