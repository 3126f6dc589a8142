#pragma once
// Level-pack folders come from a data file, so they are checked before the game looks into
// them: a pack folder is a folder inside the game folder.

#include <optional>
#include <string>
#include <string_view>

// The folder with a trailing separator ('/' added when it ends with neither '/' nor '\'), or
// nullopt when it is empty, absolute ("/x", "\x", "C:x") or has a ".." component.
std::optional<std::string> CheckPackFolder(std::string_view folder);
