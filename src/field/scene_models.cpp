/*
 * Names the model files in id order and loads them as one set into a global mesh list. The table's
 * position is the sole link between a file and the id that drawing code uses, so LoadSceneModels
 * passes the files on in table order.
 */
#include "field/scene_models.h"

#include <iterator>
#include <string>
#include <vector>

// Index 14 is "tower.x", which MODEL_TOWER (14) draws. Inserting or moving a line shifts the ids
// after it, so the enum must change with it. A table shorter than kSceneModelCount would end in
// null pointers, which cannot be turned into strings below.
const char* const kSceneModelFiles[kSceneModelCount] = {
    "graphics\\models\\machine\\rocket.x",
    "graphics\\models\\machine\\pad.x",
    "graphics\\models\\machine\\upgrade_launcher.x",
    "graphics\\models\\machine\\upgrade_gun.x",
    "graphics\\models\\machine\\upgrade_machine_gun.x",
    "graphics\\models\\machine\\upgrade_ion_cannon.x",
    "graphics\\models\\machine\\blade.x",
    "graphics\\models\\scene\\ball_1.x",
    "graphics\\models\\scene\\ball_2.x",
    "graphics\\models\\scene\\skybox_cube.x",
    "graphics\\models\\scene\\skybox_sphere.x",
    "graphics\\models\\scene\\plane.x",
    "graphics\\models\\scene\\ball_3.x",
    "graphics\\models\\scene\\dot.x",
    "graphics\\models\\scene\\tower.x",
    "graphics\\models\\scene\\tower_base.x",
    "graphics\\models\\scene\\single_missile.x",
    "graphics\\models\\scene\\shell.x",
    "graphics\\models\\scene\\bullet.x",
    "graphics\\models\\scene\\mill.x",
    "graphics\\models\\scene\\airplane.x",
    "graphics\\models\\scene\\bomb.x",
    "graphics\\models\\scene\\line.x",
    "graphics\\models\\scene\\airplane_1.x",
    "graphics\\models\\scene\\parachute.x",
    "graphics\\models\\scene\\splinter_1.x",
    "graphics\\models\\scene\\splinter_2.x",
    "graphics\\models\\scene\\splinter_3.x",
    "graphics\\models\\scene\\splinter_4.x",
    "graphics\\models\\scene\\target_line.x",
    "graphics\\models\\scene\\beam.x",
    "graphics\\models\\scene\\rings.x",
};

CMeshList g_SceneModels;

bool LoadSceneModels() {
    // Emptied first, so a second load does not start from the models of the first.
    g_SceneModels.DestroyAll();
    const std::vector<std::string> files(std::begin(kSceneModelFiles), std::end(kSceneModelFiles));
    return g_SceneModels.LoadFiles(files, "Could't load the machine models");
}
