/*
 * Chooses the user's data folder and creates the settings folder below it. With HOME as /home/user
 * and no XDG_DATA_HOME, the result is "/home/user/.local/share/Morvek/Zephyrlode2 Orvane/".
 */
#include "platform/os/settings_folder.h"

#include <cstdlib>

#include "platform/os/paths.h"

namespace os {

std::optional<std::string> CreateSettingsFolder(const std::optional<std::string>& base) {
    std::string root;
    if (base) {
        root = *base;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        root = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        root = std::string(home) + "/.local/share";
    } else {
        return std::nullopt;
    }
    std::string folder = root;
    for (const char* level : {"Morvek", "Zephyrlode2 Orvane"}) {
        folder += "/";
        folder += level;
        if (!CreateDirectories(folder)) return std::nullopt;
    }
    return NormalizePath(folder + "/");
}

}  // namespace os
