#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

void AddBonusModels(std::vector<Model>&) {}

}  // namespace datagen::meshes
