#pragma once

#include "platform/gfx/device.h"
// What the block drawing needs besides the block field: the materials of its later passes and
// the mesh files of the block kinds.

#include <cstdint>
#include <string>

// Materials of the second and third passes (the machine's materials 11, 10, 17 and 14).
inline constexpr uint32_t kPistonPassColour = 0xFFDDDDDD;   // kind 32, pass 1
inline constexpr uint32_t kYellowPassColour = 0xFFFFFF00;   // styles 100 and 151, pass 1
inline constexpr uint32_t kDefaultPassColour = 0xFFBBBBFF;  // other blocks, pass 1
inline constexpr uint32_t kThirdPassColour = 0xFF00FF00;    // pass 2

inline constexpr int kBlockMeshCount = 100;
// The file of block mesh `id` (0..99) under "graphics\models\blocks\".
std::string BlockMeshFile(int id);

// The states every block pass starts from (the game's field and the editor's): culling,
// blending, stage 0 texture x diffuse with the diffuse alpha, filtering and addressing.
void SetBlockPassStates(gfx::Device& device);
