#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

void AddMachineModels(std::vector<Model>&) {}

}  // namespace datagen::meshes
