#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

void AddSceneModels(std::vector<Model>&) {}

}  // namespace datagen::meshes
