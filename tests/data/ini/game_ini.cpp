/*
 * Gives the data tests two things: the INI files of the game folder, loaded and parsed, and a
 * table of the keys expected in them. KeysReadFrom picks a table by file name; the larger ones
 * come from builder functions that fill a local KeyTable and hand its rules out with Take.
 * LoadGameIni reads one file afresh on each call, and RawValue looks up an entry in the parsed
 * result. The tests then join the two, checking the value found for a rule against that rule's
 * kind, so a changed key has to change both in the data and in these tables.
 */
#include "data/ini/game_ini.h"

#include <fstream>
#include <sstream>

#include "platform/os/text.h"

namespace zl_test {
namespace {

// Collects rules in the order they are added, without looking for duplicates. Add and Numbered
// return the table itself so that calls can be chained, even on a temporary, as long as Take ends
// the same expression.
class KeyTable {
public:
    KeyTable& Add(const std::string& section, std::initializer_list<const char*> keys,
                  ValueKind kind) {
        for (const char* key : keys)
            m_Rules.push_back({section, key, kind});
        return *this;
    }
    // prefix + first .. prefix + last ("sound_1" .. "sound_40").
    KeyTable& Numbered(const std::string& section, const std::string& prefix, int first, int last,
                       ValueKind kind) {
        // Both ends are included: 1 to 40 gives forty keys, 0 to 6 gives seven, and a first above
        // last adds none.
        for (int i = first; i <= last; ++i)
            m_Rules.push_back({section, prefix + std::to_string(i), kind});
        return *this;
    }
    // Moves the rules out and leaves the table empty, so it has to be the last call.
    std::vector<KeyRule> Take() { return std::move(m_Rules); }

private:
    std::vector<KeyRule> m_Rules;
};

constexpr ValueKind kInt = ValueKind::Integer;
constexpr ValueKind kColour = ValueKind::Colour;
constexpr ValueKind kText = ValueKind::Text;

// A menu screen: its caption and its items 1..items.
void MenuScreen(KeyTable& t, const std::string& section, int items) {
    // One screen gives items + 1 rules: with 2 items these are header, item_1 and item_2.
    t.Add(section, {"header"}, kText).Numbered(section, "item_", 1, items, kText);
}

std::vector<KeyRule> MenuKeys() {
    KeyTable t;
    MenuScreen(t, "main", 8);  // play .. change player; items 9 to 12 are read but unused
    // An integer switch and no caption, so tests that pick out the Text rules pass over it.
    t.Add("main", {"editor"}, kInt);
    MenuScreen(t, "last_game", 2);
    MenuScreen(t, "continue_game", 3);
    MenuScreen(t, "players", 4);
    MenuScreen(t, "create", 2);
    MenuScreen(t, "delete", 2);
    MenuScreen(t, "create_info", 1);
    MenuScreen(t, "options", 4);
    MenuScreen(t, "high_scores", 1);
    MenuScreen(t, "graphics", 5);
    MenuScreen(t, "apply", 2);
    MenuScreen(t, "fullscreen", 2);
    MenuScreen(t, "audio", 3);
    MenuScreen(t, "controls", 3);
    MenuScreen(t, "exit", 2);
    MenuScreen(t, "levels_pack", 5);
    MenuScreen(t, "help_controls", 2);
    for (const char* page :
         {"help_bonuses_1", "help_bonuses_2", "help_bonuses_3", "help_features", "help_blocks"})
        MenuScreen(t, page, 3);
    MenuScreen(t, "help_credits", 2);
    // 20 level numbers, then main menu, (previous page,) (next page,) play.
    MenuScreen(t, "levels_1", 23);
    MenuScreen(t, "levels_2", 24);
    MenuScreen(t, "levels_3", 24);
    MenuScreen(t, "levels_4", 24);
    // The first page has no previous page and the last no next page, hence 20 + 3 = 23 entries;
    // the pages between have 20 + 4 = 24.
    MenuScreen(t, "levels_5", 23);
    return t.Take();
}

std::vector<KeyRule> TextKeys() {
    KeyTable t;
    // The number is the highest item index of the section, counted from 1, so a text added at the
    // end of a section is checked only once its number is raised here.
    const std::pair<const char*, int> tables[] = {
        {"high_scores", 1}, {"credits", 14},  {"info", 14},   {"bonuses", 30}, {"version", 9},
        {"panel", 7},       {"features", 11}, {"blocks", 15}, {"players", 22}};
    for (const auto& [section, entries] : tables)
        t.Numbered(section, "item_", 1, entries, kText);
    return t.Take();
}

std::vector<KeyRule> MessageKeys() {
    KeyTable t;
    t.Numbered("bonus_messages", "bonus_", 1, 29, kText);
    // Numbering starts at 0 here, unlike the bonus messages above, so 0 to 6 means seven texts.
    t.Numbered("game_messages", "message_", 0, 6, kText);
    for (const char* section :
         {"bonus_messages_config", "game_messages_config", "game_messages_config_1",
          "game_messages_config_2", "game_messages_config_3"})
        t.Add(section, {"time_live", "speed_create", "speed_destroy"}, kInt);
    return t.Take();
}

std::vector<KeyRule> ExplosionKeys() {
    KeyTable t;
    for (const char* burst : {"explosion", "explosion_0", "explosion_1", "explosion_2",
                              "explosion_3", "explosion_4", "explosion_5", "explosion_6"})
        t.Add(burst,
              {"number", "speed_1", "speed_2", "start_size", "end_size", "time_live", "gravity",
               "scale", "k_1", "k_2"},
              kInt);
    // Emitters take a time_generate, but no speed_2, gravity or scale, so they can't share the key
    // list of the bursts.
    for (const char* emitter : {"emitter", "emitter_1", "emitter_2", "emitter_3", "emitter_4"})
        t.Add(emitter,
              {"number", "speed_1", "start_size", "end_size", "time_live", "time_generate", "k_1",
               "k_2"},
              kInt);
    return t.Take();
}

std::vector<KeyRule> LaserKeys() {
    KeyTable t;
    for (const char* section : {"config", "config_1"}) {
        t.Add(section, {"number", "speed", "distance", "start_size", "end_size", "time_live"},
              kInt);
        // Colours need their own call because one Add gives a single kind to all its keys, and a
        // 0xAARRGGBB value would fail the check for decimal integers.
        t.Add(section, {"start_color", "end_color"}, kColour);
    }
    t.Add("config_1", {"start_color_1", "end_color_1", "start_color_2", "end_color_2"}, kColour);
    return t.Take();
}

std::vector<KeyRule> BallKeys() {
    KeyTable t;
    t.Add(
        "ball",
        {"start_speed", "inc_speed", "dec_speed", "max_speed", "min_speed", "radius_1", "radius_2"},
        kInt);
    for (const char* trace : {"trace", "trace_1", "trace_2", "trace_3"}) {
        t.Add(trace, {"number", "distance", "start_size", "end_size"}, kInt);
        t.Add(trace, {"start_color", "end_color"}, kColour);
    }
    return t.Take();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. A name added here also needs a branch in KeysReadFrom, since the key test fails on an
// empty rule list.
const std::vector<std::string>& GameIniFiles() {
    static const std::vector<std::string> files = {
        "levels.ini",       "audio.ini",      "balls.ini",   "rockets.ini",  "bonuses.ini",
        "laser.ini",        "explosions.ini", "text.ini",    "text_rus.ini", "messages.ini",
        "messages_rus.ini", "menu.ini",       "menu_rus.ini"};
    return files;
}

const std::vector<std::string>& LanguageFiles() {
    static const std::vector<std::string> files = {"text.ini", "messages.ini", "menu.ini"};
    return files;
}

// Expects an English name with a four-character extension, which it cuts off: "text.ini" becomes
// "text" and then "text_rus.ini". A name that already has the suffix would get a second one.
std::string RussianTwin(const std::string& englishFile) {
    return englishFile.substr(0, englishFile.size() - 4) + "_rus.ini";
}

std::optional<GameIni> LoadGameIni(const std::string& file) {
    // Binary mode keeps line ends and Windows-1251 bytes exactly as they are on disk.
    std::ifstream in(std::string(ZL_GAME_DIR) + "/data/" + file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // An empty file inserts nothing and leaves bytes empty; the result is still a GameIni, not
    // nullopt.
    buffer << in.rdbuf();
    GameIni result;
    result.bytes = buffer.str();
    result.ini = os::IniFile::Parse(result.bytes);
    return result;
}

// Section and key are compared without regard to case, and the first match wins. A key present
// with an empty value gives an empty string, while a missing key or section gives nullopt.
std::optional<std::string> RawValue(const os::IniFile& ini, std::string_view section,
                                    std::string_view key) {
    for (const auto& s : ini.Sections()) {
        if (!os::EqualsNoCase(s.name, section)) continue;
        for (const auto& e : s.entries) {
            if (os::EqualsNoCase(e.key, key)) return e.value;
        }
        return std::nullopt;  // the first section of a name is the one the game reads
    }
    return std::nullopt;
}

std::vector<KeyRule> KeysReadFrom(const std::string& file) {
    std::string name = file;
    // Both languages share one table: "menu_rus.ini" loses the four characters of "_rus" and is
    // looked up as "menu.ini".
    if (const auto rus = name.find("_rus"); rus != std::string::npos) name.erase(rus, 4);
    if (name == "levels.ini") {
        KeyTable t;
        t.Add("general",
              {"main_levels_directory", "main_levels_directory_1", "main_levels_directory_2",
               "main_levels_directory_3"},
              ValueKind::Folder);
        t.Add("general", {"delay_after_level"}, kInt).Add("language", {"english"}, kInt);
        return t.Take();
    }
    if (name == "audio.ini") {
        KeyTable t;
        t.Add("general", {"musics_directory", "sounds_directory"}, ValueKind::Folder);
        t.Add("musics", {"music_1"}, ValueKind::FileName);
        t.Numbered("sounds", "sound_", 1, 40, ValueKind::FileName);
        return t.Take();
    }
    if (name == "balls.ini") return BallKeys();
    if (name == "rockets.ini") {
        return KeyTable()
            .Add("config",
                 {"height", "base_width", "delta_width", "max_width", "min_width", "change_speed"},
                 kInt)
            .Take();
    }
    if (name == "bonuses.ini")
        return KeyTable().Add("options", {"h_1", "w_1", "h_2", "w_2"}, kInt).Take();
    if (name == "laser.ini") return LaserKeys();
    if (name == "explosions.ini") return ExplosionKeys();
    if (name == "text.ini") return TextKeys();
    if (name == "messages.ini") return MessageKeys();
    if (name == "menu.ini") return MenuKeys();
    // An unknown name gives no rules instead of an error; it's up to the caller to notice.
    return {};
}

}  // namespace zl_test
