/*
 * Checks path handling that accepts Windows-style input, with backslashes and any letter case,
 * against a real folder tree. The fixture builds that tree afresh before each of its tests and
 * removes it after, while the NormalizePath and MatchesPattern tests work on strings alone. Names
 * on disk are in mixed case, so a lookup has to find the true spelling and not echo the one asked
 * for.
 */
#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zl_paths_" + std::to_string(::getpid()));
        fs::create_directories(root / "Graphics" / "Textures");
        std::ofstream(root / "Graphics" / "Textures" / "Font.PNG") << "x";
        fs::create_directories(root / "levels");
        for (const char* name : {"level_2.bbl", "LEVEL_1.BBL", "level_10.bbl", "notes.txt"}) {
            std::ofstream(root / "levels" / name) << "x";
        }
        fs::create_directories(root / "levels" / "sub.bbl");  // a folder is not a level
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST(NormalizePath, FoldsSeparators) {
    EXPECT_EQ(os::NormalizePath("graphics\\textures\\load.png"), "graphics/textures/load.png");
    EXPECT_EQ(os::NormalizePath("graphics//textures//snail.png"), "graphics/textures/snail.png");
    EXPECT_EQ(os::NormalizePath("levels\\"), "levels/");
    // A mixed run of two backslashes and a slash also folds into one separator.
    EXPECT_EQ(os::NormalizePath("a\\\\/b"), "a/b");
}

TEST_F(PathsTest, ResolvesWithoutRegardToCase) {
    const std::string base = root.string();
    EXPECT_EQ(os::ResolvePath(base + "\\graphics\\textures\\font.png"),
              base + "/Graphics/Textures/Font.PNG");
    EXPECT_TRUE(os::FileExists(base + "/GRAPHICS//textures/FONT.png"));
    EXPECT_FALSE(os::FileExists(base + "/graphics/textures/none.png"));
    EXPECT_TRUE(os::DirectoryExists(base + "/graphics"));
    EXPECT_FALSE(os::FileExists(base + "/graphics")) << "a folder is not a file";
    // A path that cannot be resolved comes back normalised.
    EXPECT_EQ(os::ResolvePath(base + "\\nothing\\here"), base + "/nothing/here");
}

TEST_F(PathsTest, CountsAndSortsLevelFiles) {
    const std::string levels = (root / "levels").string() + "\\";
    // Counts LEVEL_1.BBL despite its capitals, but neither notes.txt nor the folder sub.bbl.
    EXPECT_EQ(os::CountFiles(levels, "*.bbl"), 3u);
    // Names sort character by character, not by number: '1' comes before '2', so level_10 stands
    // ahead of level_2.
    EXPECT_EQ(os::FindFiles(levels, "*.bbl"),
              (std::vector<std::string>{"LEVEL_1.BBL", "level_10.bbl", "level_2.bbl"}));
    EXPECT_EQ(os::CountFiles(root.string() + "/missing/", "*.bbl"), 0u);
    EXPECT_TRUE(os::FileExists(levels + "level_1.bbl"));
}

TEST(MatchesPattern, Wildcards) {
    EXPECT_TRUE(os::MatchesPattern("level_1.bbl", "*.bbl"));
    EXPECT_TRUE(os::MatchesPattern("a.BBL", "*.bbl"));
    EXPECT_FALSE(os::MatchesPattern("a.bbl.txt", "*.bbl"));
    EXPECT_TRUE(os::MatchesPattern("ab", "a?"));
    // A question mark stands for exactly one character, so it can't match the end of the name.
    EXPECT_FALSE(os::MatchesPattern("a", "a?"));
    EXPECT_TRUE(os::MatchesPattern("anything", "*"));
}

TEST_F(PathsTest, CreatesNestedFolders) {
    const fs::path deep = root / "x" / "y" / "z";
    EXPECT_TRUE(os::CreateDirectories(deep.string()));
    EXPECT_TRUE(os::CreateDirectories(deep.string())) << "an existing folder is no error";
    EXPECT_TRUE(fs::is_directory(deep));
}

}  // namespace
