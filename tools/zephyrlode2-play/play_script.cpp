/*
 * Turns the text of a script into a list of commands whose arguments are already checked, or into
 * one error that names the line. ParseScript cuts comments, splits each line, looks its verb up in
 * a table of argument counts and then tests the arguments verb by verb. The key and button lookups
 * serve the parser as a check and the player for the code itself, so a name accepted here also
 * resolves at run time. Nothing but constant tables is kept between calls.
 */
#include "play_script.h"

#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "platform/input/key_codes.h"

namespace player {
namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A whole number that fits an int, as the player converts it with std::stoi (a larger one
// would throw there).
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    // from_chars takes a leading '-' but no '+', so a plus is stepped over. Its range error turns
    // down 2147483648, while 2147483647 passes.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    int value = 0;
    return std::from_chars(first, s.data() + s.size(), value).ec == std::errc();
}

// verb -> the argument counts it takes and whether they are numbers.
struct VerbRule {
    std::size_t minArgs;
    std::size_t maxArgs;
};

// A verb added here also needs a branch in Session::Execute, which otherwise stops the script when
// it gets there.
const std::map<std::string, VerbRule>& Verbs() {
    static const std::map<std::string, VerbRule> verbs = {
        {"wait", {1, 1}},        {"key", {2, 2}},       {"mouse", {2, 3}},
        {"click", {1, 1}},       {"wheel", {1, 1}},     {"type", {1, 1}},
        {"start-level", {2, 2}}, {"autopilot", {1, 2}}, {"screenshot", {1, 1}},
        {"summary", {0, 0}},     {"quit", {0, 0}},      {"wait-level-end", {1, 1}},
    };
    return verbs;
}

}  // namespace

std::optional<int> KeyCodeByName(const std::string& rawName) {
    static const std::map<std::string, int> named = {
        {"ESCAPE", KEY_ESCAPE},
        {"ENTER", KEY_ENTER},
        {"SPACE", KEY_SPACE},
        {"LEFT", KEY_LEFT},
        {"RIGHT", KEY_RIGHT},
        {"UP", KEY_UP},
        {"DOWN", KEY_DOWN},
        {"MINUS", KEY_MINUS},
        {"EQUALS", KEY_EQUALS},
        {"PAUSE", KEY_PAUSE},
        {"BACKSPACE", KEY_BACKSPACE},
        {"TAB", KEY_TAB},
        {"LSHIFT", KEY_LSHIFT},
        {"LCONTROL", KEY_LCONTROL},
        {"RCONTROL", KEY_RCONTROL},
        {"DELETE", KEY_DELETE},
        {"INSERT", KEY_INSERT},
        {"HOME", KEY_HOME},
        {"END", KEY_END},
        {"F1", KEY_F1},
        {"F2", KEY_F2},
        {"F3", KEY_F3},
        {"F4", KEY_F4},
        {"F5", KEY_F5},
        {"F6", KEY_F6},
        {"F7", KEY_F7},
        {"F8", KEY_F8},
        {"F9", KEY_F9},
        {"F10", KEY_F10},
        {"F11", KEY_F11},
        {"F12", KEY_F12},
    };
    // Paired by index with kLetterCodes, so both lists must keep the same order and length: "W" at
    // index 1 gives KEY_W.
    static const char* const kLetters[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O",
                                           "P", "A", "S", "D", "F", "G", "H", "J", "K",
                                           "L", "Z", "X", "C", "V", "B", "N", "M"};
    static const int kLetterCodes[] = {
        KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P, KEY_A, KEY_S, KEY_D,
        KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
    const std::string name = Upper(rawName);
    if (auto it = named.find(name); it != named.end()) return it->second;
    for (std::size_t i = 0; i < std::size(kLetters); ++i) {
        if (name == kLetters[i]) return kLetterCodes[i];
    }
    // The scan codes of 1 to 9 follow one another, so "5" gives KEY_1 + 4. The code of 0 comes
    // after that of 9, not before 1, hence its own test.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return KEY_1 + (name[0] - '1');
    if (name == "0") return KEY_0;
    return std::nullopt;
}

std::optional<int> MouseButtonByName(const std::string& rawName) {
    const std::string name = Upper(rawName);
    if (name == "LEFT") return 0;
    if (name == "RIGHT") return 1;
    if (name == "MIDDLE") return 2;
    return std::nullopt;
}

ParseResult ParseScript(const std::string& text) {
    ParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Drops the commands read so far, so a script with an error yields none of them rather than
    // its first part.
    const auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut comes before any splitting, so a typed text cannot contain a '#' either.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        Command command;
        command.line = lineNo;
        // Blank and comment lines hold no word; they are skipped but counted, so the numbers in
        // errors match the script.
        if (!(words >> command.verb)) continue;
        const auto rule = Verbs().find(command.verb);
        if (rule == Verbs().end()) return fail("unknown command \"" + command.verb + "\"");
        // The text stays one argument and keeps its inner blanks; only the spaces before it go.
        if (command.verb == "type") {
            std::string rest;
            std::getline(words, rest);
            const auto first = rest.find_first_not_of(' ');
            if (first == std::string::npos) return fail("type needs a text");
            command.args.push_back(rest.substr(first));
        } else {
            for (std::string word; words >> word;)
                command.args.push_back(word);
        }
        // Must come before the checks below, which read a[0] and a[1] on the strength of these
        // counts.
        if (command.args.size() < rule->second.minArgs ||
            command.args.size() > rule->second.maxArgs) {
            return fail("wrong number of arguments for \"" + command.verb + "\"");
        }
        const auto& a = command.args;
        if (command.verb == "wait" && (!IsNumber(a[0]) || std::stoi(a[0]) < 0)) {
            return fail("wait needs a frame count");
        }
        if (command.verb == "key") {
            if (a[0] != "down" && a[0] != "up" && a[0] != "tap")
                return fail("key down|up|tap NAME");
            if (!KeyCodeByName(a[1])) return fail("unknown key \"" + a[1] + "\"");
        }
        if (command.verb == "mouse") {
            if (a[0] == "move") {
                if (a.size() != 3 || !IsNumber(a[1]) || !IsNumber(a[2])) {
                    return fail("mouse move DX DY");
                }
            } else if ((a[0] != "down" && a[0] != "up") || a.size() != 2 ||
                       !MouseButtonByName(a[1])) {
                return fail("mouse down|up LEFT|RIGHT|MIDDLE");
            }
        }
        if (command.verb == "click" && !MouseButtonByName(a[0])) return fail("unknown button");
        if (command.verb == "wheel" && !IsNumber(a[0])) return fail("wheel needs notches");
        // The IsNumber tests stand first because stoi throws on text it cannot convert; the same
        // order holds in the other range checks.
        if (command.verb == "start-level" &&
            (!IsNumber(a[0]) || !IsNumber(a[1]) || std::stoi(a[0]) < 1 || std::stoi(a[0]) > 4 ||
             std::stoi(a[1]) < 1 || std::stoi(a[1]) > 100)) {
            return fail("start-level PACK(1-4) LEVEL(1-100)");
        }
        // A seed is turned down after "off" and with a minus sign, as the player converts it to an
        // unsigned value.
        if (command.verb == "autopilot" &&
            ((a[0] != "on" && a[0] != "off") || (a.size() == 2 && a[0] == "off") ||
             (a.size() == 2 && (!IsNumber(a[1]) || a[1][0] == '-')))) {
            return fail("autopilot on [SEED]|off");
        }
        if (command.verb == "wait-level-end" && (!IsNumber(a[0]) || std::stoi(a[0]) < 0)) {
            return fail("wait-level-end needs a frame count");
        }
        // The name becomes part of a file path, so dots and slashes, as in "../x", are refused.
        if (command.verb == "screenshot") {
            for (char c : a[0]) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
                    return fail("screenshot names use letters, digits, - and _");
                }
            }
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace player
