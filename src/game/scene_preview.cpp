#include "game/scene_preview.h"

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "field/backdrop.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"

ScenePreviewObjects::ScenePreviewObjects() {
    g_GameBlockFieldObject.Construct();
    g_GameFilesObject.Construct();
    g_FieldObject.Construct();
    g_TowersObject.Construct();
    g_MachineObject.Construct();
    g_EditorObject.Construct();
    g_BallSetObject.Construct();
    g_MixersObject.Construct();
    g_BonusesObject.Construct();
    g_DebrisObject.Construct();
    g_ExplosionsObject.Construct();
    g_GameProgressObject.Construct();
    g_FontObject.Construct();
}

ScenePreviewObjects::~ScenePreviewObjects() {
    g_GameBlockField.Clear();
    g_FontObject.Destroy();
    g_GameProgressObject.Destroy();
    g_ExplosionsObject.Destroy();
    g_DebrisObject.Destroy();
    g_BonusesObject.Destroy();
    g_MixersObject.Destroy();
    g_BallSetObject.Destroy();
    g_EditorObject.Destroy();
    g_MachineObject.Destroy();
    g_TowersObject.Destroy();
    g_FieldObject.Destroy();
    g_GameFilesObject.Destroy();
    g_GameBlockFieldObject.Destroy();
}

bool LoadScenePreviewResources() {
    CFontContext context;
    context.device = [] { return SceneDevice(); };
    g_Font.SetContext(std::move(context));
    bool ok = g_Font.LoadAll(false);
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
