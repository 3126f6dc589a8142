// The menu files as the menu builder and the menu actions use them: screens are found by the
// text of their button or header, sliders by their label, the display choice by its wording,
// and a level thumbnail starts the level whose number its text holds.

#include <gtest/gtest.h>

#include <map>

#include "data/ini/game_ini.h"

namespace zl_test {
namespace {

class MenuFile : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const auto file = LoadGameIni(GetParam());
        ASSERT_TRUE(file) << GetParam();
        m_Ini = file->ini;
    }
    std::string Text(const std::string& section, const std::string& key) const {
        return m_Ini.Find(section, key).value_or("");
    }
    os::IniFile m_Ini;
};

TEST_P(MenuFile, TextsThatScreensAreFoundByAreUnique) {
    // The first item carrying a text wins the search, so these must not share their text with
    // any other item of the file.
    const std::pair<const char*, const char*> searched[] = {
        {"main", "header"},          {"main", "item_1"},          {"main", "item_8"},
        {"last_game", "header"},     {"continue_game", "item_1"}, {"continue_game", "item_2"},
        {"continue_game", "item_3"}, {"levels_pack", "item_1"},   {"levels_pack", "item_2"},
        {"levels_pack", "item_3"},   {"levels_pack", "item_4"},   {"options", "item_1"},
        {"options", "item_2"},       {"options", "item_3"},       {"graphics", "item_1"},
        {"graphics", "item_2"},      {"graphics", "item_3"},      {"graphics", "item_4"},
        {"players", "item_1"},       {"players", "item_2"},       {"create", "item_2"}};
    std::multimap<std::string, std::string> owners;  // text -> where it stands
    for (const KeyRule& rule : KeysReadFrom(GetParam())) {
        if (rule.kind != ValueKind::Text) continue;
        owners.emplace(Text(rule.section, rule.key), rule.section + "." + rule.key);
    }
    for (const auto& [section, key] : searched) {
        const std::string text = Text(section, key);
        EXPECT_FALSE(text.empty()) << section << "." << key;
        EXPECT_EQ(owners.count(text), 1u)
            << section << "." << key << " \"" << text << "\" is used more than once";
    }
}

TEST_P(MenuFile, SliderLabelsAndDisplayWordingsDiffer) {
    // A slider finds its setting by its label; the display choice is windowed exactly when its
    // shown text differs from the full-screen wording.
    const std::string sliders[] = {Text("audio", "item_1"), Text("audio", "item_2"),
                                   Text("controls", "item_1"), Text("controls", "item_2")};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = i + 1; j < 4; ++j)
            EXPECT_NE(sliders[i], sliders[j]);
    }
    EXPECT_NE(Text("fullscreen", "item_1"), Text("fullscreen", "item_2"));
}

TEST_P(MenuFile, LevelPagesNameTheirLevelsByNumber) {
    for (int page = 1; page <= 5; ++page) {
        const std::string section = "levels_" + std::to_string(page);
        for (int i = 1; i <= 20; ++i) {
            EXPECT_EQ(Text(section, "item_" + std::to_string(i)),
                      std::to_string(20 * (page - 1) + i))
                << section;
        }
    }
}

TEST_P(MenuFile, MainMenuHasACaptionAndTheLevelEditor) {
    // The saved-game question is attached to the main caption, so it must not be empty.
    EXPECT_FALSE(Text("main", "header").empty());
    EXPECT_EQ(Text("main", "editor"), "1");
}

INSTANTIATE_TEST_SUITE_P(Data, MenuFile, testing::Values("menu.ini", "menu_rus.ini"),
                         [](const testing::TestParamInfo<std::string>& p) {
                             return p.param.substr(0, p.param.size() - 4);
                         });

}  // namespace
}  // namespace zl_test
