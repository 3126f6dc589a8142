#pragma once
// What the menu actions reach in parts of the game that are still being written: the scene's
// camera angles and distance, and the camera kept while a game is paused. The owners'
// definitions replace the stand-ins of pending_links.cpp when they are linked in.

extern float g_SceneYaw;
extern float g_ScenePitch;
extern float g_SceneRoll;
extern float g_CameraDistance;
extern float g_CameraTargetDistance;

// Scene yaw, pitch, roll and camera distance, saved when a game is paused.
extern float g_SavedCamera[4];
