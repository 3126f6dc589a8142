// The level-pack settings of "levels.ini": the folders of the four packs, the pause after a
// completed level, which extra packs are present, and the language.

#include <cstdint>
#include <string>

#include "game/fixed_time_step.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/pack_folder.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

namespace {

constexpr const char* kFolderKeys[CGameApp::kPackCount] = {
    "main_levels_directory", "main_levels_directory_1", "main_levels_directory_2",
    "main_levels_directory_3"};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

std::optional<std::string> CheckPackFolder(std::string_view folder) {
    if (folder.empty() || IsSeparator(folder.front())) return std::nullopt;
    if (folder.size() >= 2 && folder[1] == ':') return std::nullopt;
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t end = start;
        while (end < folder.size() && !IsSeparator(folder[end]))
            ++end;
        if (folder.substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    std::string checked(folder);
    if (!IsSeparator(checked.back())) checked += '/';
    return checked;
}

void CGameApp::ReadLevelPackSettings() {
    const std::string path = os::DataFilePath("levels.ini");
    for (int pack = 0; pack < kPackCount; ++pack) {
        const std::string value = os::GetPrivateProfileString("general", kFolderKeys[pack],
                                                              kDefaultPackFolder, path, 255);
        if (auto folder = CheckPackFolder(value)) {
            m_PackFolders[pack] = *folder;
        } else {
            m_PackFolders[pack] = kDefaultPackFolder;
            os::MessageBox("levels.ini: the level-pack folder \"" + value + "\" (" +
                               kFolderKeys[pack] +
                               ") is not a folder inside the game folder; \"levels\\\" is used.",
                           kGameTitle, os::MessageBoxIcon::Error);
        }
    }
    // A delay of 0 would leave a finished level finishing again every frame: it is one step.
    const uint32_t delay = os::GetPrivateProfileInt("general", "delay_after_level", 150, path);
    g_GameProgress.m_DelayAfterLevel =
        delay == 0 ? FIXED_TIME_STEP : static_cast<float>(delay) * 0.01f;

    // Pack 1 is always offered; packs 2 to 4 when their folder exists.
    for (int pack = 1; pack < kPackCount; ++pack)
        m_PackPresent[pack - 1] = os::DirectoryExists(m_PackFolders[pack]) ? 1 : 0;
}

void CGameApp::ReadLanguage() {
    const uint32_t english =
        os::GetPrivateProfileInt("language", "english", 1, os::DataFilePath("levels.ini"));
    m_bEnglish = english != 0 ? 1 : 0;
}
