#pragma once
// Profile (INI) files read with the Windows profile-function rules the data files are written
// for: section and key names match without regard to case, the first occurrence of a key wins,
// values are trimmed and lose one pair of enclosing quotes, a text is cut to the caller's buffer,
// and integers are parsed as the Windows integer reader does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace os {

class IniFile {
public:
    struct Entry {
        std::string key;
        std::string value;  // trimmed, quotes not yet removed
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Parses the text of a profile file. Never fails: lines that are neither a section, a
    // comment nor a key are ignored, as the profile functions ignore them.
    static IniFile Parse(std::string_view text);
    // Reads and parses a file; nullopt when it cannot be read.
    static std::optional<IniFile> Load(const std::string& path);

    // The raw value of a key: trimmed, one pair of enclosing quotes removed. nullopt when the
    // section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    const std::vector<Section>& Sections() const { return m_Sections; }

private:
    std::vector<Section> m_Sections;
};

// Parses an integer as the Windows profile reader does: optional blanks and sign, then "0x"
// hexadecimal or decimal digits, stopping at the first other character; the result wraps to 32
// bits (so "-1" is 4294967295). A text without digits gives 0.
uint32_t ParseProfileInt(std::string_view text);

// The profile functions. `path` is the file's path relative to the working directory (for the
// game's settings files, DataFilePath("balls.ini")). A missing file behaves as an empty one.
// Parsed files are cached and read again when they change on disk.
uint32_t GetPrivateProfileInt(std::string_view section, std::string_view key, uint32_t defaultValue,
                              const std::string& path);
// The value, or `defaultValue` when the key is missing; cut to bufferSize - 1 characters as the
// caller's buffer would cut it.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path,
                                    std::size_t bufferSize = 255);

// "data/" + name: where the game's settings files live inside the game folder.
std::string DataFilePath(std::string_view fileName);

// Forgets every cached file (tests that rewrite a file within the same second call it).
void ClearProfileCache();

}  // namespace os
