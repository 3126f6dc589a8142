#pragma once
// The menus over the real game objects (the game fixture: application record, input on a
// scripted source, audio on a recording backend, game flow, level files): a menu built from the
// game's own "menu.ini" on a 1024 x 768 layout, and one menu frame as the per-frame driver runs
// it: poll, keys and clicks, then the mouse hover.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "unit/game/game_fixture.h"

class MenuFixture : public GameFixture {
protected:
    void SetUp() override {
        // Forty sounds, so that the menu's sounds can be counted on the recording backend.
        std::string sounds = "[sounds]\n";
        for (int i = 1; i <= 40; ++i)
            sounds += "sound_" + std::to_string(i) + "=s" + std::to_string(i) + ".wav\n";
        folder.Write("data/audio.ini", "[musics]\nmusic_1=m.xm\n" + sounds);
        GameFixture::SetUp();
        g_GameApp.m_BackBufferDesc.Width = 1024;
        g_GameApp.m_BackBufferDesc.Height = 768;
        Rebuild();
    }
    void TearDown() override {
        g_pMenu = &menu;
        built.reset();
        GameFixture::TearDown();
    }

    // A fresh menu from the current profiles, packs and display modes.
    CMenu& Rebuild() {
        g_pMenu = &menu;
        built = std::make_unique<CMenu>();
        g_pMenu = built.get();
        built->BuildMenus();
        UpdateOptionsTexts();
        return *built;
    }
    CMenu& M() { return *built; }

    // Records 0 .. names.size() - 1 in use with these names, the first one current.
    void SetProfiles(const std::vector<std::string>& names) {
        g_GameApp.m_Profiles = {};
        for (std::size_t i = 0; i < names.size(); ++i) {
            CProfile& p = g_GameApp.m_Profiles[i];
            p.ResetProgress();
            std::strncpy(p.name.data(), names[i].c_str(), p.name.size() - 1);
        }
        g_GameApp.m_LastProfile = static_cast<int32_t>(names.size()) - 1;
        g_GameApp.m_CurrentProfile = names.empty() ? -1 : 0;
    }

    static std::string MenuIniText() {
        std::ifstream in(std::string(ZL_SOURCE_DIR) + "/assets/data/menu.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static CProfile& Profile() { return g_GameApp.m_Profiles[0]; }

    CMenuItem* Key(CMenu::Section section, int key) { return M().FindByKey(section, key); }
    // The items of a screen in list order.
    std::vector<CMenuItem*> ScreenItems(const CMenuItem* screen) {
        std::vector<CMenuItem*> items;
        for (auto* n = M().FirstNode(); n != nullptr; n = n->next)
            if (n->element->m_pParent == screen) items.push_back(n->element);
        return items;
    }
    // Item `key` of a screen (0: its header), by position: repeated texts ("Back") cannot be
    // found by text.
    CMenuItem* ScreenKey(const CMenuItem* screen, int key) {
        return ScreenItems(screen).at(static_cast<std::size_t>(key));
    }
    std::vector<std::string> ProfileEntryNames() {
        std::vector<std::string> names;
        for (CMenuItem* item : ScreenItems(Key(CMenu::SECTION_MAIN, 8)))
            if (item->m_Type == MENU_ITEM_PROFILE) names.push_back(item->m_Text);
        return names;
    }
    CMenuItem* Highlighted() { return M().FindSelectable(M().CurrentScreen(), true, true); }
    std::string HighlightedText() {
        CMenuItem* item = Highlighted();
        return item != nullptr ? item->m_Text : "(none)";
    }

    // The pixel centre of an item's hit band on the 1024 x 768 layout.
    std::pair<float, float> Centre(const CMenuItem& item) {
        if (item.m_Type == MENU_ITEM_LEVEL)
            return {item.m_X + item.m_PictureWidth / 2, item.m_Y + item.m_PictureHeight / 2};
        return {M().PixelX(item.m_X), M().PixelY(M().StackedY(item) + 18.0f * item.m_Scale)};
    }

    // One menu frame: keys and buttons held as given, the pointer moved to (x, y) when x >= 0.
    void MenuFrame(const std::vector<int>& keys = {}, const std::vector<int>& buttons = {},
                   float x = -1.0f, float y = -1.0f) {
        clock.Advance(0.02);
        HoldKeysAndButtons(keys, buttons);
        if (x >= 0.0f) input->MoveMouse(1, 0);
        g_Input.PollKeyboard();
        g_Input.PollMouse();
        if (x >= 0.0f) {
            g_Input.m_PointerX = x;
            g_Input.m_PointerY = y;
        }
        M().HandleInput();
        M().UpdateMouseHover();
    }
    // A press and release of a key (two frames).
    void Press(int key) {
        MenuFrame({key});
        MenuFrame();
    }
    // A click on an item: pointer on it, then the button down and up.
    void Click(const CMenuItem& item) {
        const auto [x, y] = Centre(item);
        MenuFrame({}, {}, x, y);
        MenuFrame({}, {0}, x, y);
        MenuFrame({}, {}, x, y);
    }

    int SoundStarts(int slot) { return audio->StartCount(slot); }

    std::unique_ptr<CMenu> built;
};
