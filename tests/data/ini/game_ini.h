#pragma once
// Access to the INI files of the generated game folder (ZL_GAME_DIR/data) for the data tests,
// and the table of the keys the game's readers use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/ini_file.h"

namespace zl_test {

// The thirteen files of data/.
const std::vector<std::string>& GameIniFiles();
// The language pairs: the English name of each (its Russian twin ends in "_rus").
const std::vector<std::string>& LanguageFiles();
std::string RussianTwin(const std::string& englishFile);

struct GameIni {
    std::string bytes;  // the file as the game reads it
    os::IniFile ini;
};
// The file from the game folder; nullopt when it cannot be read.
std::optional<GameIni> LoadGameIni(const std::string& file);

// A value as written, blanks trimmed but quotes kept (for the trailing-blank rule).
std::optional<std::string> RawValue(const os::IniFile& ini, std::string_view section,
                                    std::string_view key);

enum class ValueKind {
    Integer,  // unsigned decimal, scaled by the reader
    Colour,   // 0xAARRGGBB
    Text,     // drawn with the bitmap font
    Folder,   // a path prefix ending in '/'
    FileName  // a file name joined to a folder
};

struct KeyRule {
    std::string section;
    std::string key;
    ValueKind kind;
};

// Every key that the game reads from `file` (English or Russian name) and uses.
std::vector<KeyRule> KeysReadFrom(const std::string& file);

}  // namespace zl_test
