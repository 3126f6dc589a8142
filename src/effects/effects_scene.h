#pragma once
// What the effects take from the parts of the game that own the scene: the shared device, the
// scene rotation (the camera's three angles) and the machine's model list with the splinter
// models. The game application installs the last two at start-up; until then the scene is not
// turned and no splinter is drawn.

#include <cstdint>
#include <functional>

#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

struct CEffectsScene {
    // RotationYawPitchRoll of the scene angles (empty: identity).
    std::function<math::Matrix()> sceneRotation;
    // Draws a subset of a model of the machine's model list by id (empty: nothing).
    std::function<void(int32_t id, uint32_t subset)> drawMachineModel;
};

void SetEffectsScene(CEffectsScene scene);
math::Matrix EffectsSceneRotation();
void DrawMachineModel(int32_t id, uint32_t subset);

// The application's device, null before it exists: what the effects' callers pass.
gfx::Device* EffectsDevice();
