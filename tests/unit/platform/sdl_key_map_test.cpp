/*
 * Checks the mapping from SDL key and mouse-button numbers to the game's own codes. Key names go
 * through SDL's name lookup to an SDL scancode and from there to a PC scan code; the other key
 * tests walk the whole SDL range to show that no code is given twice and that each key in the
 * game's list can be reached. Numbers outside the known range must give KEY_NONE for keys and -1
 * for buttons.
 */
#include "platform/input/sdl_key_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/input/key_codes.h"

namespace {

struct NamedKey {
    const char* sdlName;
    uint8_t code;
};

TEST(SdlKeyMap, KeysGetTheirPcScanCodes) {
    // Keys with an extended (E0) scan code have 0x80 added: Return is 0x1C and Keypad Enter 0x9C,
    // Left Ctrl 0x1D and Right Ctrl 0x9D.
    const NamedKey cases[] = {
        {"Escape", 0x01},     {"1", 0x02},           {"0", 0x0B},          {"Backspace", 0x0E},
        {"Tab", 0x0F},        {"Q", 0x10},           {"Return", 0x1C},     {"Left Ctrl", 0x1D},
        {"A", 0x1E},          {"`", 0x29},           {"Left Shift", 0x2A}, {"\\", 0x2B},
        {"Z", 0x2C},          {"Right Shift", 0x36}, {"Keypad *", 0x37},   {"Left Alt", 0x38},
        {"Space", 0x39},      {"F1", 0x3B},          {"F10", 0x44},        {"Keypad 7", 0x47},
        {"Keypad 0", 0x52},   {"F11", 0x57},         {"F12", 0x58},        {"Keypad Enter", 0x9C},
        {"Right Ctrl", 0x9D}, {"Keypad /", 0xB5},    {"Right Alt", 0xB8},  {"Pause", 0xC5},
        {"Home", 0xC7},       {"Up", 0xC8},          {"PageUp", 0xC9},     {"Left", 0xCB},
        {"Right", 0xCD},      {"End", 0xCF},         {"Down", 0xD0},       {"Insert", 0xD2},
        {"Delete", 0xD3},     {"Left GUI", 0xDB},
    };
    for (const NamedKey& c : cases) {
        const int sdl = platform::SdlScancodeFromName(c.sdlName);
        // SDL gives 0 for a name it doesn't know; stopping here keeps a misspelt name from looking
        // like a wrong mapping.
        ASSERT_NE(sdl, 0) << "SDL does not know the key name " << c.sdlName;
        EXPECT_EQ(platform::ScanCodeFromSdl(sdl), c.code) << c.sdlName;
    }
}

TEST(SdlKeyMap, NoTwoSdlKeysShareAScanCode) {
    std::map<int, int> owner;
    for (int sdl = 0; sdl < platform::SdlScancodeCount(); ++sdl) {
        const int code = platform::ScanCodeFromSdl(sdl);
        // SDL keys may have no PC code, so KEY_NONE is the one value that can repeat.
        if (code == KEY_NONE) continue;
        // If the code is taken, emplace leaves the earlier entry and returns it, so the message
        // can name both keys.
        const auto [it, fresh] = owner.emplace(code, sdl);
        EXPECT_TRUE(fresh) << "scan code " << code << " has SDL keys " << it->second << " and "
                           << sdl;
    }
    EXPECT_EQ(platform::ScanCodeFromSdl(-1), KEY_NONE);
    EXPECT_EQ(platform::ScanCodeFromSdl(platform::SdlScancodeCount()), KEY_NONE);
}

TEST(SdlKeyMap, EveryKeyTheGameReadsCanBePressed) {
    const std::set<int> mapped = [] {
        std::set<int> codes;
        for (int sdl = 0; sdl < platform::SdlScancodeCount(); ++sdl)
            codes.insert(platform::ScanCodeFromSdl(sdl));
        return codes;
    }();
    // The pause, zoom, play, menu, editor and name-entry keys.
    const int gameKeys[] = {
        KEY_ESCAPE,  KEY_PAUSE,     KEY_P,        KEY_MINUS,     KEY_EQUALS,    KEY_F2,
        KEY_F3,      KEY_F4,        KEY_F5,       KEY_F6,        KEY_F7,        KEY_F8,
        KEY_F9,      KEY_F10,       KEY_F11,      KEY_F12,       KEY_0,         KEY_1,
        KEY_2,       KEY_3,         KEY_4,        KEY_LCONTROL,  KEY_RCONTROL,  KEY_SPACE,
        KEY_ENTER,   KEY_INSERT,    KEY_DELETE,   KEY_BACKSPACE, KEY_N,         KEY_M,
        KEY_LEFT,    KEY_RIGHT,     KEY_UP,       KEY_DOWN,      KEY_END,       KEY_HOME,
        KEY_Z,       KEY_A,         KEY_X,        KEY_S,         KEY_C,         KEY_D,
        KEY_V,       KEY_F,         KEY_W,        KEY_Q,         KEY_TAB,       KEY_T,
        KEY_Y,       KEY_NUMPAD0,   KEY_NUMPAD2,  KEY_NUMPAD4,   KEY_NUMPAD5,   KEY_NUMPAD6,
        KEY_NUMPAD8, KEY_J,         KEY_U,        KEY_K,         KEY_I,         KEY_L,
        KEY_O,       KEY_LSHIFT,    KEY_LBRACKET, KEY_RBRACKET,  KEY_SEMICOLON, KEY_APOSTROPHE,
        KEY_GRAVE,   KEY_BACKSLASH, KEY_COMMA,    KEY_PERIOD,    KEY_SLASH,
    };
    for (int key : gameKeys)
        EXPECT_EQ(mapped.count(key), 1u) << "no SDL key gives scan code " << key;
}

TEST(SdlKeyMap, MouseButtonsFillTheSlotsLeftRightMiddleThenExtra) {
    // SDL numbers the middle button 2 and the right one 3, the reverse of the slot order. Higher
    // extra buttons get their number less one, so 6 gives 5 and 8 gives 7, and 8 is the last with
    // a slot.
    const std::pair<int, int> cases[] = {{1, MOUSE_LEFT}, {3, MOUSE_RIGHT}, {2, MOUSE_MIDDLE},
                                         {4, MOUSE_X1},   {5, MOUSE_X2},    {6, 5},
                                         {8, 7},          {9, -1},          {0, -1}};
    for (const auto& [sdl, slot] : cases)
        EXPECT_EQ(platform::ButtonSlotFromSdl(sdl), slot) << "SDL button " << sdl;
}

}  // namespace
