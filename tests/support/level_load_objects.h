#pragma once
// The game objects a level load writes to (block field, level files, field, machine, editor,
// explosions, progress, audio), alive for the life of the object.

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/audio.h"
#include "game/game_progress.h"
#include "machine/machine.h"

namespace testsupport {

class LevelLoadObjects {
public:
    LevelLoadObjects() {
        g_GameBlockFieldObject.Construct();
        g_GameFilesObject.Construct();
        g_FieldObject.Construct();
        g_MachineObject.Construct();
        g_EditorObject.Construct();
        g_ExplosionsObject.Construct();
        g_GameProgressObject.Construct();
        g_AudioObject.Construct();
    }
    ~LevelLoadObjects() {
        g_AudioObject.Destroy();
        g_GameProgressObject.Destroy();
        g_ExplosionsObject.Destroy();
        g_EditorObject.Destroy();
        g_MachineObject.Destroy();
        g_FieldObject.Destroy();
        g_GameFilesObject.Destroy();
        g_GameBlockFieldObject.Destroy();
    }
    LevelLoadObjects(const LevelLoadObjects&) = delete;
    LevelLoadObjects& operator=(const LevelLoadObjects&) = delete;
};

}  // namespace testsupport
