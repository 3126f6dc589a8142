// Writes every model of graphics/models/: the 100 block meshes, the machine and scene models,
// the bonus figures and the mixers.

#include <cstdio>
#include <vector>

#include "datagen.h"
#include "meshes/model.h"
#include "meshes/x_writer.h"

namespace datagen {

bool WriteMeshes(const Context& ctx) {
    std::vector<meshes::Model> models;
    meshes::AddBlockModels(models);
    meshes::AddMachineModels(models);
    meshes::AddSceneModels(models);
    meshes::AddBonusModels(models);
    meshes::AddMixerModels(models);
    const std::filesystem::path root = ctx.out / "graphics" / "models";
    for (meshes::Model& model : models) {
        model.mesh.Compact();
        if (model.mesh.vertices.size() > 65535) {
            std::fprintf(stderr, "datagen: %s has too many vertices\n", model.path.c_str());
            return false;
        }
        if (!meshes::WriteX(root / model.path, model)) return false;
    }
    return true;
}

}  // namespace datagen
