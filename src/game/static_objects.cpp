/*
 * Brings the long-lived global objects up and down from a single table. ConstructStaticObjects
 * walks kStaticObjects forwards and DestroyStaticObjects walks it backwards, so an object can rely
 * on those listed above it during both. Each finished step is reported through TraceStep. An
 * object's place in the table is therefore its place in the start-up order.
 */
#include "game/static_objects.h"

#include <iterator>
#include <string>

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/startup_trace.h"
#include "machine/bonus_manager.h"
#include "machine/laser_beams.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"

namespace game {
namespace {

// One entry of the construction order.
struct StaticEntry {
    const char* name;
    void (*construct)();
    void (*destroy)();
};

// The object is a template argument, so each instance is a plain function without parameters whose
// address fits the table.
template <auto& object>
void Construct() {
    object.Construct();
}
template <auto& object>
void Destroy() {
    object.Destroy();
}

// From g_Field this makes the text "g_Field" and the functions for g_FieldObject. Each listed name
// therefore needs an object with the suffix Object that has Construct and Destroy.
#define ZL_STATIC_ENTRY(name)                                       \
    StaticEntry {                                                   \
#name, &Construct < name##Object>, &Destroy < name##Object> \
    }

// The order is observable: the machine, the ball set and the bonus managers read their
// settings files while being constructed.
const StaticEntry kStaticObjects[] = {
    ZL_STATIC_ENTRY(g_GameProgress),  // a plain record: zero before everything else
    ZL_STATIC_ENTRY(g_EditorBlockField),
    ZL_STATIC_ENTRY(g_GameFiles),
    ZL_STATIC_ENTRY(g_Field),
    ZL_STATIC_ENTRY(g_Input),
    ZL_STATIC_ENTRY(g_Towers),
    ZL_STATIC_ENTRY(g_Audio),
    ZL_STATIC_ENTRY(g_Machine),
    ZL_STATIC_ENTRY(g_Editor),
    ZL_STATIC_ENTRY(g_BallSet),
    ZL_STATIC_ENTRY(g_LaserBeams),
    ZL_STATIC_ENTRY(g_GameBlockField),
    ZL_STATIC_ENTRY(g_Mixers),
    ZL_STATIC_ENTRY(g_DemoMixers),
    ZL_STATIC_ENTRY(g_Bonuses),
    ZL_STATIC_ENTRY(g_ShowcaseBonuses),
    ZL_STATIC_ENTRY(g_Debris),
    ZL_STATIC_ENTRY(g_Explosions),
    ZL_STATIC_ENTRY(g_Messages),
    ZL_STATIC_ENTRY(g_GameApp),
    ZL_STATIC_ENTRY(g_Font),
};

#undef ZL_STATIC_ENTRY

}  // namespace

void ConstructStaticObjects() {
    for (const StaticEntry& entry : kStaticObjects) {
        entry.construct();
        // The step is reported after the constructor returns, so a constructor that throws leaves
        // no "construct" line for its object.
        TraceStep(std::string("construct ") + entry.name);
    }
}

void DestroyStaticObjects() {
    for (auto it = std::rbegin(kStaticObjects); it != std::rend(kStaticObjects); ++it) {
        it->destroy();
        TraceStep(std::string("destroy ") + it->name);
    }
}

}  // namespace game
