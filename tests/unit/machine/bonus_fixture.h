#pragma once
// The falling bonuses and the machine's catch over the real objects: the game fixture's objects
// with the showcase manager, a 10 x 10 field (half height 56), the machine at y = -40 with a
// band of half height 1.5 and half width 15, and helpers to add a ball, add and find bonuses and
// read the sounds played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/bonus_catalogue.h"
#include "machine/bonus_manager.h"
#include "unit/game/game_fixture.h"

class BonusFixture : public GameFixture {
protected:
    static constexpr float kMachineY = -40.0f;

    void SetUp() override {
        GameFixture::SetUp();
        g_ShowcaseBonusesObject.Construct();
        g_GameApp.m_GameState = GAME_STATE_PLAYING;
        g_Field.LayoutFromSize(10, 10);
        g_Machine.SetPosition(0.0f, kMachineY, 0.0f);
        g_Machine.m_Height = 1.5f;
        g_Machine.m_HalfWidth = 15.0f;
        audio->ClearCalls();
    }

    void TearDown() override {
        g_ShowcaseBonusesObject.Destroy();
        GameFixture::TearDown();
    }

    // A ball in flight (not stuck) high above the machine.
    static void AddFlyingBall() { g_BallSet.AddBall(0.0f, 1.0f, 0.0f, 0.0f, 20.0f, 0.0f, false); }

    // Appends a falling bonus and returns it.
    static CBonus& AddFalling(float x, float y, uint8_t kind) {
        g_Bonuses.AddBonus(x, y, 0.0f, kind, false);
        return *Last(g_Bonuses);
    }

    static CBonus* Last(CBonusManager& manager) {
        auto* node = manager.m_List.head;
        while (node != nullptr && node->next != nullptr)
            node = node->next;
        return node != nullptr ? node->element : nullptr;
    }

    static int ListLength(const CBonusManager& manager) {
        int n = 0;
        for (auto* node = manager.m_List.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }

    // The sounds played since the last call, in order.
    std::vector<int> Sounds() {
        std::vector<int> played;
        for (const std::string& call : audio->Calls())
            if (call.rfind("PlaySound ", 0) == 0) played.push_back(std::stoi(call.substr(10)));
        audio->ClearCalls();
        return played;
    }

    static int FlyingObjectsOfType(int type) {
        int n = 0;
        for (auto* node = g_Machine.m_FlyingObjects.head; node != nullptr; node = node->next)
            n += node->element->type == type ? 1 : 0;
        return n;
    }
};
