#include "platform/os/shell.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "platform/os/text.h"

extern char** environ;

namespace os {

bool IsWebAddress(std::string_view url) {
    const auto starts = [&](std::string_view prefix) {
        return url.size() > prefix.size() && EqualsNoCase(url.substr(0, prefix.size()), prefix);
    };
    if (!starts("http://") && !starts("https://")) return false;
    // The bytes are taken as unsigned; as signed values, those from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;  // no blanks or control characters
    }
    return true;
}

bool ShellOpenUrl(std::string_view url) {
    if (!IsWebAddress(url)) return false;
    const std::string address(url);
    // The address is passed as one argument, never through a shell.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The opener is reaped when it ends, so no finished child is left behind; it is waited for
    // beside the game, as some openers last as long as the browser they start.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string ReadUrlFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Shortcut files have Windows line ends, and getline removes only the newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 4 && EqualsNoCase(std::string_view(line).substr(0, 4), "URL=")) {
            return line.substr(4);
        }
    }
    return {};
}

void ShowSystemCursor(bool show) {
    // Does nothing until SDL's video system is up, as in a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace os
