#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

void AddMixerModels(std::vector<Model>&) {}

}  // namespace datagen::meshes
