#pragma once
// The ids of the machine's list of 32 models (g_Machine.m_Models, loaded by CMachine::LoadModels):
// the machine's own parts, and the balls, the backdrop's sky boxes, the field plane, the towers,
// the flying objects, the parachute and the splinters that other drawing code takes by id.

#include <cstdint>

enum SceneModelId : int32_t {
    MODEL_ROCKET = 0,  // the machine's bar
    MODEL_PAD = 1,     // the pad under the bar with its wings
    MODEL_LAUNCHER = 2,
    MODEL_GUN = 3,
    MODEL_MACHINE_GUN = 4,
    MODEL_ION_CANNON = 5,
    MODEL_BLADE = 6,
    MODEL_BALL_1 = 7,
    MODEL_BALL_2 = 8,
    MODEL_SKYBOX_CUBE = 9,
    MODEL_SKYBOX_SPHERE = 10,
    MODEL_PLANE = 11,
    MODEL_BALL_3 = 12,
    MODEL_DOT = 13,
    MODEL_TOWER = 14,
    MODEL_TOWER_BASE = 15,
    MODEL_SINGLE_MISSILE = 16,
    MODEL_SHELL = 17,
    MODEL_BULLET = 18,
    MODEL_MILL = 19,
    MODEL_AIRPLANE = 20,
    MODEL_BOMB = 21,
    MODEL_LINE = 22,
    MODEL_AIRPLANE_1 = 23,
    MODEL_PARACHUTE = 24,
    MODEL_SPLINTER_1 = 25,  // .. 28
    MODEL_TARGET_LINE = 29,
    MODEL_BEAM = 30,
    MODEL_RINGS = 31,
    kSceneModelCount = 32,
};

// The files of the machine's model list in id order.
extern const char* const kSceneModelFiles[kSceneModelCount];
