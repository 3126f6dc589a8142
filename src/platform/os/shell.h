#pragma once
// Opening a web address with the desktop's handler, and the cursor of the system.

#include <string>
#include <string_view>

namespace os {

// Opens an http or https address with xdg-open, detached; anything else is refused (false).
bool ShellOpenUrl(std::string_view url);

// The address on the "URL=" line of an Internet shortcut file ("homepage.url"), or "".
std::string ReadUrlFile(const std::string& path);

// True when the address is one ShellOpenUrl takes.
bool IsWebAddress(std::string_view url);

// ShowCursor / SetCursor(NULL): the system cursor over the window.
void ShowSystemCursor(bool show);

}  // namespace os
