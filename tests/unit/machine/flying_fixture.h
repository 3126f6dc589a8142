#pragma once
// The machine's weapons and flying objects on the small playing field of PlayFixture (W 62,
// H 56, the machine at y -42.1), with the input on a scripted source and the level size the
// flying objects read.

#include <vector>

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "framework/input.h"
#include "machine/machine.h"
#include "platform/input/scripted_input_source.h"
#include "unit/field/play_fixture.h"

// An effect and a debris burst as the tests compare them.
struct Effect {
    int type;
    math::Vec3 origin;
    uint32_t colour;
    int texture;
};
struct Burst {
    int kind;
    math::Vec3 position;
    uint32_t colour;
};

class FlyingFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_EditorObject.Construct();
        g_InputObject.Construct();
        g_Input.SetSource(input);
        ASSERT_EQ(g_Input.Create(window), 0);
        Poll({});
    }

    void TearDown() override {
        g_InputObject.Destroy();
        g_EditorObject.Destroy();
        PlayFixture::TearDown();
    }

    // One input poll with the keys and mouse buttons held.
    void Poll(const std::vector<int>& keys, const std::vector<int>& buttons = {}) {
        input->ReleaseAllKeys();
        for (int key : keys)
            input->SetKey(key, true);
        for (int b = 0; b < kMouseButtonCount; ++b)
            input->SetButton(b, false);
        for (int b : buttons)
            input->SetButton(b, true);
        g_Input.PollKeyboard();
        g_Input.PollMouse();
    }

    // A frame of `dt` seconds: the clock advances, the input is polled, one machine step runs.
    void Step(float dt, const std::vector<int>& keys = {}, const std::vector<int>& buttons = {}) {
        clock.Advance(dt);
        Poll(keys, buttons);
        g_Machine.Update(dt);
    }

    static std::vector<CFlyingObject*> Objects() {
        std::vector<CFlyingObject*> out;
        for (auto* node = g_Machine.m_FlyingObjects.head; node != nullptr; node = node->next)
            out.push_back(node->element);
        return out;
    }
    static CFlyingObject* Only() {
        const auto all = Objects();
        return all.size() == 1 ? all[0] : nullptr;
    }
    // Launches an object and forgets its launch sound.
    CFlyingObject* Launch(int type, math::Vec3 position,
                          math::Vec3 direction = {0.0f, 1.0f, 0.0f}) {
        g_Machine.Spawn(direction[0], direction[1], direction[2], position[0], position[1],
                        position[2], type);
        audio->ClearCalls();
        return Objects().back();
    }
    // Flying-object steps only (no input, movement or catches).
    static void Fly(float dt, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            g_Machine.UpdateFlyingObjects(dt);
    }
    static CMixer* AddMixer(float x, float y) {
        g_Mixers.Spawn(0, 1.0f, 0.0f, 0.0f, x, y, 0.0f, false);  // a mixer of the game
        CMixer* last = nullptr;
        for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next)
            last = node->element;
        return last;
    }
    static int MixerCount() {
        int n = 0;
        for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }

    static std::vector<Effect> EffectsOf(const CExplosionManager& manager) {
        std::vector<Effect> out;
        for (auto* node = manager.m_Effects.head; node != nullptr; node = node->next)
            out.push_back({node->element->m_Type, node->element->m_Origin, node->element->m_Colour,
                           node->element->m_Texture});
        return out;
    }
    // The debris bursts as (kind, position, colour).
    static std::vector<Burst> DebrisBursts() {
        std::vector<Burst> out;
        for (auto* node = g_Debris.m_Bursts.head; node != nullptr; node = node->next) {
            const CDebrisBurst& b = *node->element;
            out.push_back({b.kind, b.position, b.colour});
        }
        return out;
    }

    std::shared_ptr<platform::ScriptedInputSource> input =
        std::make_shared<platform::ScriptedInputSource>();
};
