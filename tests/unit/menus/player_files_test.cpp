// The player's files of the settings folder under faults: a settings file or high-score table
// that exists but cannot be read is told once and kept aside before anything is written under
// its name, and the values of a settings file drive the game's menus within their ranges.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "field/game_files.h"
#include "menus/settings_file.h"
#include "platform/os/file_io.h"
#include "unit/menus/menu_fixture.h"

namespace {

namespace fs = std::filesystem;

// Path joins folder and name as plain strings, so m_SettingsFolder must end with its separator.
// The message boxes the tests count arrive in `boxes`, inherited from MenuFixture.
class PlayerFiles : public MenuFixture {
protected:
    std::string Path(const std::string& name) const { return g_GameApp.m_SettingsFolder + name; }
    // Reads in binary so the bytes compare exactly. A path that cannot be opened gives an empty
    // string, not an error.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// One file under test. The callbacks hide that the loaders take different arguments, and cap is
// the size that the "larger than the cap" fault exceeds by one byte.
struct PlayerFile {
    const char* name;
    std::function<void()> load;
    std::function<bool()> save;
    std::size_t cap;
};

// One way to make a path unreadable. The reason is a piece of text that the message box must
// contain for this fault.
struct Fault {
    const char* what;
    std::function<void(const std::string& path, std::size_t cap)> make;
    const char* reason;
};

// Runs every fault against both files in the same folder, so each round has to undo what the one
// before left under the two names.
TEST_F(PlayerFiles, AFileThatCannotBeReadIsToldOnceAndKeptAsideBeforeTheNextSave) {
    const PlayerFile files[] = {
        {"config.cf4", [] { g_GameFiles.LoadSettings("config.cf4"); },
         [] { return g_GameFiles.SaveSettings("config.cf4"); }, kMaxSettingsFileBytes},
        {"HighScores.dat", [] { g_GameFiles.LoadHighScores("HighScores.dat", 900); },
         [] { return g_GameFiles.SaveHighScores("HighScores.dat"); }, 1u << 20},
    };
    std::vector<Fault> faults = {
        {"larger than the cap",
         [](const std::string& path, std::size_t cap) {
             // One byte over is the smallest size that must be refused; for the high-score table
             // that is 1048577 bytes.
             std::ofstream(path, std::ios::binary) << std::string(cap + 1, 'x');
         },
         "more than the"},
        {"a folder of that name",
         [](const std::string& path, std::size_t) {
             // The file inside shows later that the folder was moved whole, not emptied or made
             // anew.
             fs::create_directory(path);
             std::ofstream(path + "/inside") << "kept";
         },
         "not a regular file"},
        {"a pipe of that name",
         [](const std::string& path, std::size_t) { ::mkfifo(path.c_str(), 0644); },
         "not a regular file"},
    };
    if (::geteuid() != 0) {  // the superuser reads every file
        faults.push_back({"no permission",
                          [](const std::string& path, std::size_t) {
                              // The text is written first, because with mode 0 the file can no
                              // longer be opened for writing.
                              std::ofstream(path, std::ios::binary) << "player data";
                              ::chmod(path.c_str(), 0);
                          },
                          "Permission denied"});
    }
    for (const PlayerFile& file : files) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(file.name) + ": " + fault.what);
            const std::string path = Path(file.name);
            const std::string aside = path + ".unreadable";
            fs::remove_all(path);
            // An older copy kept aside is replaced by the newer one.
            std::ofstream(aside) << "older";
            fault.make(path, file.cap);
            // The kind is noted before the load, since the load moves the path away and it could
            // not be asked afterwards.
            const bool isFolder = fs::is_directory(path);
            const bool isPipe = fs::is_fifo(path);
            // Opening a pipe for reading would wait for a writer, and a folder has no bytes of its
            // own, so neither is read here.
            const std::string before = isFolder || isPipe ? "" : Contents(path);
            // Starts the count afresh, so that the single box expected below belongs to this
            // round.
            boxes.clear();

            file.load();
            ASSERT_EQ(boxes.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the text begins with the phrase.
            EXPECT_EQ(boxes[0].text.rfind(std::string("Could't load ") + file.name + " (", 0), 0u)
                << boxes[0].text;
            EXPECT_NE(boxes[0].text.find(fault.reason), std::string::npos) << boxes[0].text;
            EXPECT_NE(boxes[0].text.find(std::string("it is kept as ") + file.name + ".unreadable"),
                      std::string::npos);
            EXPECT_EQ(boxes[0].caption, "Zephyrlode 2 Orvane");
            EXPECT_EQ(boxes[0].icon, os::MessageBoxIcon::Error);
            EXPECT_FALSE(fs::exists(path));
            if (isFolder) {
                EXPECT_EQ(Contents(aside + "/inside"), "kept");
            } else if (isPipe) {
                EXPECT_TRUE(fs::is_fifo(aside));
            } else {
                ::chmod(aside.c_str(), 0644);
                EXPECT_EQ(Contents(aside), before) << "the newest copy is kept";
            }

            // The save must find the name free again and put a regular file there, which the
            // second load then reads without another box.
            ASSERT_TRUE(file.save());
            EXPECT_TRUE(fs::is_regular_file(path));
            file.load();
            EXPECT_EQ(boxes.size(), 1u) << "told once; the new file reads";
            EXPECT_TRUE(fs::exists(aside)) << "the saves leave the kept copy alone";
            // A pipe left here would block the next round's write of the older copy, and a folder
            // would make it fail.
            fs::remove_all(aside);
        }
    }
}

// The two loaders answer a missing file differently: settings report false, while the high scores
// report true. Neither shows a box, and no kept copy of the settings appears.
TEST_F(PlayerFiles, AMissingFileIsNoFault) {
    for (const char* name : {"config.cf4", "HighScores.dat"})
        fs::remove(Path(name));
    EXPECT_FALSE(g_GameFiles.LoadSettings("config.cf4"));
    EXPECT_TRUE(g_GameFiles.LoadHighScores("HighScores.dat", 0));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(fs::exists(Path("config.cf4.unreadable")));
}

// Extreme values of a settings file through the menus and the game flow (the sanitizer build
// runs this too: no overflow, no index outside a table).
TEST_F(PlayerFiles, ExtremeValuesOfTheSettingsFilePlayWithinTheirRanges) {
    WriteLevel(1, Level(10, 10, {{0, 0}}));
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The ends of the 32-bit range, plus -1 and -2, which are the marker words of the high-score
    // file and so must not get into it as scores.
    for (const int32_t extreme : {kMin, kMax, -1, -2}) {
        SCOPED_TRACE(extreme);
        SettingsRecord s;
        CProfile& p = s.profiles[0];
        // The reset comes first because it would overwrite the extreme values set after it.
        p.ResetProgress();
        std::strncpy(p.name.data(), "Edge", 19);
        p.currentLevel.fill(extreme);
        p.bestLevel.fill(extreme);
        p.savedLevel = extreme;
        p.savedPack = extreme;
        p.savedScore = extreme;
        p.savedLives = extreme;
        p.packFinished.fill(extreme);
        p.savedSuperCharge = extreme;
        s.currentProfile = 0;
        ASSERT_TRUE(os::WriteFileAtomically(Path("config.cf4"), EncodeSettings(s)));
        // The game object is shared by the four rounds, so the last profile of the round before is
        // cleared ahead of the load.
        g_GameApp.m_LastProfile = -1;
        ASSERT_TRUE(g_GameFiles.LoadSettings("config.cf4"));
        ASSERT_EQ(g_GameApp.m_CurrentProfile, 0);
        Rebuild();

        g_GameApp.m_GameState = GAME_STATE_MENU;
        OpenPlayMenu();
        SelectLevelPack0();
        EXPECT_GE(g_GameProgress.m_Level, 1);
        // Saved levels are clamped to 0 to 255 on reading, so kMin becomes 0 and skips this block,
        // while kMax becomes 255 and loads a saved game.
        if (g_GameApp.m_Profiles[0].savedLevel != 0) {
            LoadSavedGame();
            EXPECT_LE(g_GameProgress.m_Score, kMaxScore);
            EXPECT_EQ(g_GameApp.m_PackIndex, g_GameApp.m_Profiles[0].savedPack);
        }
        g_GameFiles.LoadHighScores("HighScores.dat", g_GameProgress.m_Score);
        // A score that enters the table does so with an empty name. It is filled in before the
        // save, or the check of the names below would meet an empty one.
        if (g_GameFiles.m_HighScores.newEntry >= 0) {
            g_GameFiles.m_HighScores
                .names[static_cast<std::size_t>(g_GameFiles.m_HighScores.newEntry)] = "Edge";
            ASSERT_TRUE(g_GameFiles.SaveHighScores("HighScores.dat"));
        }
        g_GameFiles.LoadHighScores("HighScores.dat", 0);
        for (const std::string& name : g_GameFiles.m_HighScores.names)
            EXPECT_FALSE(name.empty()) << "every entry reads back";
        // Without this the next round would read this round's table in place of starting from a
        // missing one.
        fs::remove(Path("HighScores.dat"));
    }
}

}  // namespace
