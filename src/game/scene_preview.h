#pragma once
// The playing scene's backdrop, floor, balls and blocks drawn in the playing frame's order, for
// the render tests, the frame benchmark and the tools, which draw a level without the rest of
// the game. The per-frame driver draws the same parts between the others.

#include <span>

#include "field/ball_drawing.h"
#include "platform/gfx/device.h"

// The game objects a level and its drawing need (level files, field, block field, machine,
// ball set, towers, effects, bonuses, mixers, editor, game progress, g_Font), constructed for the
// life of the holder in the game's order and destroyed in reverse.
class ScenePreviewObjects {
public:
    ScenePreviewObjects();
    ~ScenePreviewObjects();
    ScenePreviewObjects(const ScenePreviewObjects&) = delete;
    ScenePreviewObjects& operator=(const ScenePreviewObjects&) = delete;
};

// On the application's device: the texture set (g_Font, no splash), the scene models, the block
// meshes and the scene light. False when something failed to load (the message was shown).
bool LoadScenePreviewResources();
void ReleaseScenePreviewResources();

// One frame: clear, begin, light and camera, backdrop, floor, balls, blocks, end. Not presented.
void DrawScenePreview(float dt, std::span<const BallLook> balls);
