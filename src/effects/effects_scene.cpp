/*
 * Holds the two scene callbacks in one function-local static, built on first use, so a call made
 * before SetEffectsScene finds them empty and gets the identity matrix or draws nothing.
 */
#include "effects/effects_scene.h"

#include <utility>

#include "framework/graphics_app.h"

namespace {
CEffectsScene& Scene() {
    static CEffectsScene scene;
    return scene;
}
}  // namespace

void SetEffectsScene(CEffectsScene scene) {
    Scene() = std::move(scene);
}

math::Matrix EffectsSceneRotation() {
    return Scene().sceneRotation ? Scene().sceneRotation() : math::MatrixIdentity();
}

void DrawMachineModel(int32_t id, uint32_t subset) {
    if (Scene().drawMachineModel) Scene().drawMachineModel(id, subset);
}

gfx::Device* EffectsDevice() {
    return g_pActiveApp != nullptr ? g_pActiveApp->m_pDevice : nullptr;
}
