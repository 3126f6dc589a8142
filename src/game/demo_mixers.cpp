/*
 * Fills g_DemoMixers from a fixed table of places and hooks its update and drawing into the
 * overlay scene, with the device looked up at each call.
 */
#include "game/demo_mixers.h"

#include "game/overlays.h"
#include "game/scene_camera.h"
#include "machine/mixer_manager.h"

void PlaceDemoMixers() {
    struct Place {
        float x, y, z;
    };
    // Indexed by kind: 0 to 2 stand at z 34, 3 to 5 at y -18 and z 46.
    static constexpr Place kPlaces[CMixerManager::kKindCount] = {
        {20.0f, 0.0f, 34.0f},   {38.5f, 0.0f, 34.0f},   {62.0f, 0.0f, 34.0f},
        {20.0f, -18.0f, 46.0f}, {38.5f, -18.0f, 46.0f}, {62.0f, -18.0f, 46.0f},
    };
    for (int kind = 0; kind < CMixerManager::kKindCount; ++kind) {
        const Place& p = kPlaces[kind];
        g_DemoMixers.Spawn(kind, 0.0f, 0.0f, 0.0f, p.x, p.y, p.z, true);
    }
}

void InstallDemoMixerScene() {
    COverlayScene& scene = OverlayScene();
    scene.updateDemoMixers = [](float frameTime) {
        g_DemoMixers.Update(SceneDevice(), frameTime, false);
    };
    scene.drawDemoMixers = [] { g_DemoMixers.Draw(SceneDevice()); };
}
