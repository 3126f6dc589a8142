/*
 * Checks how data/levels.ini reaches the program: four pack folders, which packs are present on
 * disk, the delay after a level and the language flag. The fixture tests write the ini file and
 * the pack folders into a scratch folder, then run the readers of a fresh CGameApp. The results
 * land in two places, the app object and the global g_GameProgress, so the global is built and
 * destroyed around each test. Message boxes go to a list through a sink, which lets a test count
 * the reports. The folder rule itself is checked without the fixture, by a table for
 * CheckPackFolder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fixed_time_step.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/pack_folder.h"
#include "platform/os/message_box.h"
#include "unit/scratch_folder.h"

namespace {

class LevelPackSettings : public ::testing::Test {
protected:
    void SetUp() override {
        g_GameProgressObject.Construct();
        m_PreviousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { m_Boxes.push_back(call); });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it must be replaced before the
        // fixture goes.
        os::SetMessageBoxSink(m_PreviousSink);
        g_GameProgressObject.Destroy();
    }

    // Declared before the app, so it exists when the app is constructed and outlives it.
    ScratchFolder m_Folder;
    CGameApp m_App;
    std::vector<os::MessageBoxCall> m_Boxes;
    os::MessageBoxSink m_PreviousSink;
};

TEST_F(LevelPackSettings, MissingFileGivesTheDefaults) {
    m_App.ReadLevelPackSettings();
    m_App.ReadLanguage();
    for (const std::string& folder : m_App.m_PackFolders)
        EXPECT_EQ(folder, "levels\\");
    EXPECT_FLOAT_EQ(g_GameProgress.m_DelayAfterLevel, 1.5f);
    EXPECT_EQ(m_App.m_bEnglish, 1);
    // Three flags for four folders: the first folder has none.
    EXPECT_EQ(m_App.m_PackPresent, (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(LevelPackSettings, DefaultFoldersMakeEveryPackPresentWhenLevelsExists) {
    m_Folder.MakeFolder("levels");
    m_App.ReadLevelPackSettings();
    EXPECT_EQ(m_App.m_PackPresent, (std::array<uint8_t, 3>{1, 1, 1}));
}

TEST_F(LevelPackSettings, FoldersDelayAndPresence) {
    m_Folder.Write("data/levels.ini",
                   "[general]\n"
                   "main_levels_directory=LevelPack_1/levels/\n"
                   "main_levels_directory_1=LevelPack_2\\levels\\\n"
                   "main_levels_directory_2=LevelPack_3/levels\n"
                   "main_levels_directory_3=LevelPack_4/levels/\n"
                   "delay_after_level=400\n"
                   "[language]\nenglish=0\n");
    m_Folder.MakeFolder("LevelPack_2/levels");
    m_Folder.MakeFolder("LevelPack_4/levels");
    m_App.ReadLevelPackSettings();
    m_App.ReadLanguage();
    EXPECT_EQ(m_App.m_PackFolders[0], "LevelPack_1/levels/");
    EXPECT_EQ(m_App.m_PackFolders[1], "LevelPack_2\\levels\\");
    EXPECT_EQ(m_App.m_PackFolders[2], "LevelPack_3/levels/") << "the separator is added";
    // The flags belong to folders 1 to 3: LevelPack_2 and LevelPack_4 were made, LevelPack_3 was
    // not.
    EXPECT_EQ(m_App.m_PackPresent, (std::array<uint8_t, 3>{1, 0, 1}));
    // The file counts in hundredths of a second: 400 becomes 4.0.
    EXPECT_FLOAT_EQ(g_GameProgress.m_DelayAfterLevel, 4.0f);
    EXPECT_EQ(m_App.m_bEnglish, 0);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(LevelPackSettings, DelayOfZeroIsOneUpdateStepAndLanguageAnyNumberIsEnglish) {
    m_Folder.Write("data/levels.ini", "[general]\ndelay_after_level=0\n[language]\nenglish=7\n");
    m_App.ReadLevelPackSettings();
    m_App.ReadLanguage();
    EXPECT_FLOAT_EQ(g_GameProgress.m_DelayAfterLevel, FIXED_TIME_STEP);
    EXPECT_EQ(m_App.m_bEnglish, 1);
}

TEST_F(LevelPackSettings, FoldersOutsideTheGameFolderAreRefusedAndReported) {
    // Four refusals: an absolute path, a climb at the start, an empty value and a climb hidden
    // behind a folder name. Each falls back to the default folder and brings its own box.
    m_Folder.Write("data/levels.ini",
                   "[general]\n"
                   "main_levels_directory=/etc/\n"
                   "main_levels_directory_1=..\\..\\secret\\\n"
                   "main_levels_directory_2=\"\"\n"
                   "main_levels_directory_3=packs/../../x/\n");
    m_App.ReadLevelPackSettings();
    for (const std::string& folder : m_App.m_PackFolders)
        EXPECT_EQ(folder, "levels\\");
    ASSERT_EQ(m_Boxes.size(), 4u);
    EXPECT_EQ(m_Boxes[0].caption, kGameTitle);
    EXPECT_NE(m_Boxes[0].text.find("/etc/"), std::string::npos) << m_Boxes[0].text;
    EXPECT_NE(m_Boxes[1].text.find("main_levels_directory_1"), std::string::npos);
}

TEST(PackFolder, CheckTable) {
    struct Case {
        const char* folder;
        const char* checked;  // null: refused
    };
    // A missing separator is added as a forward slash, while an existing one of either kind stays.
    // A ".." part is refused wherever it stands, even in "x/../y/", which would not leave the
    // folder.
    const Case cases[] = {
        {"levels\\", "levels\\"},   {"levels", "levels/"},
        {"a/b/", "a/b/"},           {"./levels/", "./levels/"},
        {"..levels/", "..levels/"},  // a name that only starts with dots
        {"levels..", "levels../"},  {"", nullptr},
        {"/abs/", nullptr},         {"\\abs\\", nullptr},
        {"C:\\levels\\", nullptr},  {"..", nullptr},
        {"../x/", nullptr},         {"x/../y/", nullptr},
        {"x\\..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto checked = CheckPackFolder(c.folder);
        if (c.checked == nullptr) {
            EXPECT_FALSE(checked.has_value());
        } else {
            ASSERT_TRUE(checked.has_value());
            EXPECT_EQ(*checked, c.checked);
        }
    }
}

}  // namespace
