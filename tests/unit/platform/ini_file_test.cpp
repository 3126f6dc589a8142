/*
 * Checks the reading of Windows-style profile files through os::GetPrivateProfileInt and
 * os::GetPrivateProfileString. The fixture writes one ini text to a temporary file before each of
 * its tests, and tables of cases then look up keys in it and compare the result with the expected
 * value or the caller's default. Parsed files are cached by the reader, so the fixture clears that
 * cache, while one test relies on a changed file being noticed without it.
 */
#include "platform/os/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Lines depend on one another: the second speed tests duplicates, and [ball] repeats [Ball] so
// that late is out of reach. The value of long exceeds the 255 buffer used below.
const std::string kIni = std::string("; a comment line\n") +
                         "[Ball]\n"
                         "Speed = 120 \n"
                         "speed=999\n"
                         "radius=\t35\n"
                         "caption=\"Level \"\n"
                         "single='quoted'\n"
                         "inner=a \"b\" c\n"
                         "empty=\n"
                         "max=4294967295\n"
                         "minus=-1\n"
                         "hex=0xFF00FF00\n"
                         "HexUpper=0XaB\n"
                         "trailing=12abc\n"
                         "junk=abc\n"
                         "semicolon=a;b\n"
                         "long=" +
                         std::string(300, 'x') +
                         "\r\n"
                         "[ball]\n"
                         "late=1\n"
                         "[other]\n"
                         "speed=7\n";

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("zl_ini_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "test.ini").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test reads it.
        std::ofstream(path) << kIni;
        // Tests in one process share the same path, so entries cached by an earlier test could
        // otherwise answer for the new file.
        os::ClearProfileCache();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

struct IntCase {
    const char* section;
    const char* key;
    uint32_t def;
    uint32_t expected;
};

TEST_F(IniFileTest, IntegersFollowTheProfileRules) {
    const IntCase cases[] = {
        {"ball", "speed", 5, 120},          // case-insensitive names, first duplicate wins
        {"BALL", "RADIUS", 5, 35},          // trimmed, tabs too
        {"ball", "missing", 77, 77},        // missing key: the default
        {"nosuch", "speed", 78, 78},        // missing section: the default
        {"ball", "empty", 79, 79},          // empty value: the default
        {"ball", "max", 0, 4294967295u},    // the full unsigned range
        {"ball", "minus", 0, 4294967295u},  // negative wraps
        {"ball", "hex", 0, 0xFF00FF00u},    // 0x colours
        {"ball", "hexupper", 0, 0xABu},
        {"ball", "trailing", 0, 12},  // leading digits only
        {"ball", "junk", 5, 0},       // present but no digits: 0, not the default
        {"ball", "late", 80, 80},     // a second section of that name is not read
        {"other", "speed", 0, 7},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(os::GetPrivateProfileInt(c.section, c.key, c.def, path), c.expected)
            << c.section << "/" << c.key;
    }
}

// The buffer size counts the terminating null, as in the Windows call: 255 leaves room for 254
// characters, and 4 cuts "Level " to "Lev".
TEST_F(IniFileTest, TextsFollowTheProfileRules) {
    struct Case {
        const char* key;
        std::size_t buffer;
        std::string expected;
    } cases[] = {
        {"caption", 255, "Level "},  // quotes keep the trailing blank
        {"single", 255, "quoted"},
        {"inner", 255, "a \"b\" c"},  // inner quotes stay
        {"semicolon", 255, "a;b"},    // a later ';' is part of the value
        {"missing", 255, "xxx"},      // the caller's default
        {"long", 255, std::string(254, 'x')},
        {"caption", 4, "Lev"},  // cut to the caller's buffer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::GetPrivateProfileString("ball", c.key, "xxx", path, c.buffer), c.expected)
            << c.key;
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    const std::string none = (dir / "none.ini").string();
    EXPECT_EQ(os::GetPrivateProfileInt("a", "b", 42, none), 42u);
    EXPECT_EQ(os::GetPrivateProfileString("a", "b", "xxx", none), "xxx");
}

TEST_F(IniFileTest, ChangedFileIsReadAgain) {
    EXPECT_EQ(os::GetPrivateProfileInt("other", "speed", 0, path), 7u);
    // No ClearProfileCache here: the reader has to notice the change itself. The new text is also
    // much shorter, so the size differs even if both writes fall on the same file time.
    std::ofstream(path) << "[other]\nspeed=8000\n";
    EXPECT_EQ(os::GetPrivateProfileInt("other", "speed", 0, path), 8000u);
}

TEST(ParseProfileInt, Numbers) {
    EXPECT_EQ(os::ParseProfileInt("  42"), 42u);
    EXPECT_EQ(os::ParseProfileInt("+5"), 5u);
    EXPECT_EQ(os::ParseProfileInt("0x"), 0u);
    EXPECT_EQ(os::ParseProfileInt(""), 0u);
    // 4294967296 is 2 to the power 32, so its low 32 bits are 0.
    EXPECT_EQ(os::ParseProfileInt("4294967296"), 0u) << "wraps to 32 bits";
}

}  // namespace
