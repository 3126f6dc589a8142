#pragma once
// The scene models: the machine's list of 32 models, which also holds the balls, the backdrop's
// sky boxes, the field plane, the towers, the parachute and the splinters that other drawing
// code takes by id. Until the machine loads its own list, LoadSceneModels loads it in the same
// order into g_SceneModels.

#include <cstdint>

#include "framework/mesh_list.h"

enum SceneModelId : int32_t {
    MODEL_BALL_1 = 7,
    MODEL_BALL_2 = 8,
    MODEL_SKYBOX_CUBE = 9,
    MODEL_SKYBOX_SPHERE = 10,
    MODEL_PLANE = 11,
    MODEL_BALL_3 = 12,
    MODEL_PARACHUTE = 24,
    kSceneModelCount = 32,
};

// The files of the machine's model list in id order.
extern const char* const kSceneModelFiles[kSceneModelCount];

extern CMeshList g_SceneModels;

// Loads the 32 models in id order and makes their device copies. When files fail: the message
// "Could't load the machine models" with the failed files (game title, error icon) and false;
// the rest still load and draw.
bool LoadSceneModels();
