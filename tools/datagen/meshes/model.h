#pragma once
// A generated model: its mesh, its material list (one material per subset, in subset order)
// and the file it is written to.

#include <cstdint>
#include <string>
#include <vector>

#include "meshes/mesh_builder.h"

namespace datagen::meshes {

struct Material {
    float r = 1, g = 1, b = 1, a = 1;
    float power = 20;
    float sr = 0.3f, sg = 0.3f, sb = 0.3f;
    float er = 0, eg = 0, eb = 0;
};

// Diffuse from an ARGB colour with a grey specular of the given level.
Material Colour(std::uint32_t argb, float specular = 0.3f, float power = 20);

struct Model {
    std::string path;  // relative to graphics/models/, e.g. "blocks/block_1.x"
    Mesh mesh;
    std::vector<Material> materials;
    // Atlas-drawn models keep their texture coordinates off the cell borders (0.01 to 0.99);
    // models with repeating textures keep theirs as built.
    bool insetUv = true;
};

// Every model family appends its models in the order the game loads them.
void AddBlockModels(std::vector<Model>& out);
void AddMachineModels(std::vector<Model>& out);
void AddSceneModels(std::vector<Model>& out);
void AddBonusModels(std::vector<Model>& out);
void AddMixerModels(std::vector<Model>& out);

}  // namespace datagen::meshes
