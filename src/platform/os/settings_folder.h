#pragma once
// The per-user settings folder: $XDG_DATA_HOME (default ~/.local/share), then "Morvek", then
// "Zephyrlode2 Orvane", created level by level.

#include <optional>
#include <string>

namespace os {

// The folder's path ending in '/', or nullopt when it cannot be made. `base` overrides the
// user's data folder (tests).
std::optional<std::string> CreateSettingsFolder(const std::optional<std::string>& base = {});

}  // namespace os
