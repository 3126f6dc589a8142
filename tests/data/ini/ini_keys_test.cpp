// Every key the game's readers use is present in the INI files of the generated game folder,
// written in the form its reader parses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "data/ini/game_ini.h"

namespace zl_test {
namespace {

bool IsDecimal(const std::string& v) {
    return !v.empty() &&
           std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsArgb(const std::string& v) {
    return v.size() == 10 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X') &&
           std::all_of(v.begin() + 2, v.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// What is wrong with a value of the given kind, or the empty text when it is fine.
std::string CheckValue(const std::string& value, ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer:
            // The reader takes the leading digits only: "1.5" would be read as 1, "-1" as a huge
            // unsigned number.
            return IsDecimal(value) ? "" : "is not an unsigned decimal integer";
        case ValueKind::Colour:
            return IsArgb(value) ? "" : "is not an ARGB colour 0xAARRGGBB";
        case ValueKind::Text:
            // A missing menu item reads as "xxx" and ends its screen's items.
            if (value.empty()) return "is empty";
            return value == "xxx" ? "is the missing-entry placeholder xxx" : "";
        case ValueKind::Folder:
            // The folder is joined directly with a file name, relative to the game folder.
            if (value.empty() || value.back() != '/') return "does not end with '/'";
            if (value.front() == '/') return "is not relative to the game folder";
            return value.find('\\') == std::string::npos ? "" : "holds a backslash";
        case ValueKind::FileName:
            if (value.empty() || value.find('.') == std::string::npos) return "has no extension";
            return value.find_first_of("/\\") == std::string::npos ? "" : "holds a folder";
    }
    return "";
}

class GameIniFile : public testing::TestWithParam<std::string> {};

TEST_P(GameIniFile, HoldsEveryKeyTheGameReadsInItsReadersForm) {
    const auto file = LoadGameIni(GetParam());
    ASSERT_TRUE(file) << "data/" << GetParam() << " is missing from the game folder";
    const auto rules = KeysReadFrom(GetParam());
    ASSERT_FALSE(rules.empty());
    for (const KeyRule& rule : rules) {
        const auto value = file->ini.Find(rule.section, rule.key);
        if (!value) {
            ADD_FAILURE() << GetParam() << ": [" << rule.section << "] " << rule.key
                          << " is missing";
            continue;
        }
        const std::string problem = CheckValue(*value, rule.kind);
        EXPECT_EQ(problem, "") << GetParam() << ": [" << rule.section << "] " << rule.key << "="
                               << *value;
    }
}

TEST_P(GameIniFile, HasNoKeyTwiceInASection) {
    // The profile functions take the first occurrence; a second one is a silent typo.
    const auto file = LoadGameIni(GetParam());
    ASSERT_TRUE(file);
    for (const auto& section : file->ini.Sections()) {
        std::vector<std::string> seen;
        for (const auto& entry : section.entries) {
            std::string key = entry.key;
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0)
                << GetParam() << ": [" << section.name << "] " << entry.key << " twice";
            seen.push_back(key);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Data, GameIniFile, testing::ValuesIn(GameIniFiles()),
                         [](const testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param.substr(0, p.param.size() - 4);
                             return name;
                         });

TEST(GameIniFiles, RussianFilesHoldTheSameKeysAsTheirEnglishTwins) {
    for (const std::string& english : LanguageFiles()) {
        const auto en = LoadGameIni(english);
        const auto ru = LoadGameIni(RussianTwin(english));
        ASSERT_TRUE(en && ru) << english;
        for (const auto& section : en->ini.Sections()) {
            for (const auto& entry : section.entries) {
                EXPECT_TRUE(ru->ini.Find(section.name, entry.key))
                    << RussianTwin(english) << " lacks [" << section.name << "] " << entry.key;
            }
        }
        for (const auto& section : ru->ini.Sections()) {
            for (const auto& entry : section.entries) {
                EXPECT_TRUE(en->ini.Find(section.name, entry.key))
                    << english << " lacks [" << section.name << "] " << entry.key;
            }
        }
    }
}

}  // namespace
}  // namespace zl_test
