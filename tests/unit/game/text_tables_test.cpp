/*
 * Checks how ReadTextTables fills the text slots of g_GameProgress from an INI file, with the
 * progress object built anew for each test. A test writes the files into its scratch folder, reads
 * them with a language flag and compares slots. Keys count from 1 and slots from 0, so item_5
 * lands in slot 4.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_progress.h"
#include "unit/scratch_folder.h"

namespace {

class TextTables : public ::testing::Test {
protected:
    void SetUp() override { g_GameProgressObject.Construct(); }
    void TearDown() override { g_GameProgressObject.Destroy(); }
    ScratchFolder m_Folder;
};

TEST_F(TextTables, EverySectionFillsItsSlotsAndMissingKeysAreXxx) {
    std::string text;
    const std::pair<const char*, int> sections[] = {
        {"high_scores", 1}, {"panel", 7},     {"version", 9}, {"bonuses", 30}, {"info", 14},
        {"credits", 14},    {"features", 11}, {"blocks", 15}, {"players", 22}};
    for (const auto& [section, count] : sections) {
        text += std::string("[") + section + "]\n";
        // Every entry but the last is present; one more than the table holds is ignored.
        for (int i = 1; i <= count + 1; ++i) {
            // For "panel" with 7 slots, items 1 to 6 and 8 are written: slot 6 has to read "xxx",
            // not the text of item_8.
            if (i == count) continue;
            text += "item_" + std::to_string(i) + "=" + section + " " + std::to_string(i) + "\n";
        }
    }
    m_Folder.Write("data/text.ini", text);
    g_GameProgress.ReadTextTables(true);

    const CGameProgress& p = g_GameProgress;
    EXPECT_EQ(p.m_HighScoreTexts[0], "xxx") << "its only entry is the missing last one";
    EXPECT_EQ(p.m_PanelTexts[0], "panel 1");
    EXPECT_EQ(p.m_PanelTexts[5], "panel 6");
    EXPECT_EQ(p.m_PanelTexts[6], "xxx");
    EXPECT_EQ(p.m_VersionTexts[4], "version 5");
    EXPECT_EQ(p.m_BonusTexts[28], "bonuses 29");
    EXPECT_EQ(p.m_BonusTexts[29], "xxx");
    EXPECT_EQ(p.m_InfoTexts[12], "info 13");
    EXPECT_EQ(p.m_CreditsTexts[0], "credits 1");
    EXPECT_EQ(p.m_FeatureTexts[9], "features 10");
    EXPECT_EQ(p.m_BlockTexts[13], "blocks 14");
    EXPECT_EQ(p.m_PlayerTexts[20], "players 21");
    EXPECT_EQ(p.m_PlayerTexts[21], "xxx");
}

TEST_F(TextTables, LanguageChoosesTheFileAndLongTextsAreCutToTheSlot) {
    m_Folder.Write("data/text.ini", "[panel]\nitem_1=Level\n");
    m_Folder.Write("data/text_rus.ini",
                   "[panel]\nitem_1=\"\xD3\xF0\xEE\xE2\xE5\xED\xFC \"\nitem_2=" +
                       std::string(300, 'a') + "\n");
    g_GameProgress.ReadTextTables(false);
    EXPECT_EQ(g_GameProgress.m_PanelTexts[0], "\xD3\xF0\xEE\xE2\xE5\xED\xFC ")
        << "Windows-1251 bytes as they stand, trailing blank kept by the quotes";
    // 300 letters go in and 254 come out.
    EXPECT_EQ(g_GameProgress.m_PanelTexts[1], std::string(254, 'a'));
    g_GameProgress.ReadTextTables(true);
    EXPECT_EQ(g_GameProgress.m_PanelTexts[0], "Level");
    // The second read resets the slots it finds no key for, so the long text of the other language
    // does not linger.
    EXPECT_EQ(g_GameProgress.m_PanelTexts[1], "xxx");
}

TEST_F(TextTables, MissingFileGivesXxxEverywhere) {
    // Nothing was written to the folder, so there is no file to open.
    g_GameProgress.ReadTextTables(true);
    for (const std::string& t : g_GameProgress.m_BonusTexts)
        EXPECT_EQ(t, "xxx");
    EXPECT_EQ(g_GameProgress.m_HighScoreTexts[0], "xxx");
}

}  // namespace
