// Fuzz target of the headless player's script reader. Any text is a script or an error naming
// its line; every command of an accepted script can be run as the player runs it: the numbers
// it converts fit an int, the keys and buttons it names exist.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "play_script.h"

namespace {

// The player converts these with std::stoi; an out-of-range text would throw.
bool FitsInt(const std::string& text) {
    try {
        std::size_t used = 0;
        (void)std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

void CheckRunnable(const player::Command& c) {
    const auto& a = c.args;
    if (c.verb == "wait" || c.verb == "wheel" || c.verb == "wait-level-end") {
        Check(a.size() == 1 && FitsInt(a[0]));
    } else if (c.verb == "key") {
        Check(a.size() == 2 && player::KeyCodeByName(a[1]).has_value());
        Check(a[0] == "down" || a[0] == "up" || a[0] == "tap");
    } else if (c.verb == "mouse") {
        if (a.at(0) == "move") {
            Check(a.size() == 3 && FitsInt(a[1]) && FitsInt(a[2]));
        } else {
            Check(a.size() == 2 && player::MouseButtonByName(a[1]).has_value());
        }
    } else if (c.verb == "click") {
        Check(a.size() == 1 && player::MouseButtonByName(a[0]).has_value());
    } else if (c.verb == "start-level") {
        Check(a.size() == 2 && FitsInt(a[0]) && FitsInt(a[1]));
        const int pack = std::stoi(a[0]);
        const int level = std::stoi(a[1]);
        Check(pack >= 1 && pack <= 4 && level >= 1 && level <= 100);
    } else if (c.verb == "autopilot") {
        Check(a.at(0) == "on" || (a[0] == "off" && a.size() == 1));
        Check(a.size() == 1 || (a.size() == 2 && FitsInt(a[1]) && a[1][0] != '-'));
    } else if (c.verb == "type" || c.verb == "screenshot") {
        Check(a.size() == 1 && !a[0].empty());
    } else {
        Check((c.verb == "summary" || c.verb == "quit") && a.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const player::ParseResult script = player::ParseScript(text);
    if (!script.error.empty()) {
        Check(script.commands.empty() && script.error.rfind("line ", 0) == 0);
        return 0;
    }
    int lastLine = 0;
    for (const player::Command& c : script.commands) {
        Check(c.line > lastLine);
        lastLine = c.line;
        CheckRunnable(c);
    }
    return 0;
}
