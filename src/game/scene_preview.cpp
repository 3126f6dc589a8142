/*
 * Draws a still-playable scene without the game loop: one object's lifetime brackets the game's
 * static objects, a load and release pair handles their fonts, models and meshes, and a draw call
 * renders one frame from those globals. The objects must exist before loading, and release must
 * come before their destruction.
 */
#include "game/scene_preview.h"

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "field/backdrop.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/device_material.h"
#include "field/field.h"
#include "field/game_files.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "game/static_objects.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"

// The game's own objects, in their order.
ScenePreviewObjects::ScenePreviewObjects() {
    game::ConstructStaticObjects();
}

ScenePreviewObjects::~ScenePreviewObjects() {
    // The field is emptied while the static objects it may refer to still exist.
    g_GameBlockField.Clear();
    game::DestroyStaticObjects();
}

bool LoadScenePreviewResources() {
    CFontContext context;
    // Looks the device up on each call, so the font context stores no device pointer of its own.
    context.device = [] { return SceneDevice(); };
    g_Font.SetContext(std::move(context));
    bool ok = g_Font.LoadAll(false);
    // The load stands left of && so that it runs even after an earlier failure; one false result
    // still makes the total false.
    ok = g_Machine.LoadModels() && ok;
    ok = g_GameBlockField.LoadMeshes() && ok;
    ResetSceneLight();
    return ok;
}

void ReleaseScenePreviewResources() {
    g_GameBlockField.m_Meshes.DestroyAll();
    g_Machine.m_Models.DestroyAll();
    g_Font.ReleaseAll();
}

void DrawScenePreview(float dt, std::span<const BallLook> balls) {
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    device->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    UpdateSceneLight();
    // The default shake has count 0 and shake 0.
    UpdateCameraMatrices();
    device->SetRenderState(gfx::RenderState::ZEnable, 1);
    g_Backdrop.Render(device);
    g_Field.Render();
    BallSetLook set;
    set.material = field::MaterialFromArgb(0xFFFFFFFF, 1.0f);
    RenderBalls(device, set, balls, 0.0f, dt);
    g_GameBlockField.Render(dt);
    device->EndScene();
}
