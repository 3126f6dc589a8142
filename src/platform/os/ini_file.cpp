/*
 * Turns INI text into sections of key and value strings and answers lookups in the manner of the
 * Windows profile functions. The two GetPrivateProfile calls go through CachedLoad, which reparses
 * a file only when its modification time or size has changed, then through Find, and last convert
 * or cut the text. The cache is one map for the whole process, keyed by the path string as given,
 * and nothing here locks it.
 */
#include "platform/os/ini_file.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/os/text.h"

namespace os {
namespace {

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

// Removes one pair only, and only when both ends are the same quote character: "'a'" gives a,
// while a lone quote or a mismatched pair stays as it is.
std::string StripQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

// A parsed file with the stamp it was read under. The size of -1 matches no real file, so a fresh
// slot can't pass for a current one.
struct CachedFile {
    long long mtime = 0;
    long long size = -1;
    IniFile file;
};

std::map<std::string, CachedFile>& Cache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

// Returns a pointer into the cache, or null when the file can't be examined or read. The pointer
// is good until the entry is erased or the cache cleared, and a reload replaces the contents
// behind it, so callers use it at once and don't keep it.
const IniFile* CachedLoad(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A file that has gone is forgotten, so its old values don't outlive it.
        Cache().erase(path);
        return nullptr;
    }
    const long long mtime =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    auto it = Cache().find(path);
    if (it != Cache().end() && it->second.mtime == mtime && it->second.size == st.st_size) {
        return &it->second.file;
    }
    auto loaded = IniFile::Load(path);
    if (!loaded) return nullptr;
    CachedFile& slot = Cache()[path];
    slot.mtime = mtime;
    slot.size = st.st_size;
    slot.file = std::move(*loaded);
    return &slot.file;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    Section* current = nullptr;
    std::size_t pos = 0;
    // A last line without a newline sets `end` to the text's size and `pos` one past it, which
    // ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // For "[game]" the bracket is at index 5, so 4 characters are taken from index 1.
            // Without a closing bracket the rest of the line is the name.
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            ini.m_Sections.push_back(Section{std::string(name), {}});
            // push_back may move the sections, so the pointer is taken anew after each one.
            current = &ini.m_Sections.back();
            continue;
        }
        // Keys before the first section header belong to nothing and are dropped.
        if (current == nullptr) continue;
        // Only the first '=' separates, so a value may itself contain '='.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        current->entries.push_back(
            Entry{std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
    }
    return ini;
}

std::optional<IniFile> IniFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    for (const Section& s : m_Sections) {
        if (!EqualsNoCase(s.name, section)) continue;
        // The profile functions use the first section of that name only.
        for (const Entry& e : s.entries) {
            if (EqualsNoCase(e.key, key)) return StripQuotes(e.value);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Works in unsigned arithmetic throughout, so overflow wraps instead of being undefined. "0x1F"
// gives 1 * 16 + 15 = 31, and "12abc" gives 12.
uint32_t ParseProfileInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint32_t value = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        for (char c : text.substr(2)) {
            uint32_t digit;
            if (c >= '0' && c <= '9') {
                digit = static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<uint32_t>(c - 'A' + 10);
            } else {
                break;
            }
            value = value * 16u + digit;
        }
    } else {
        for (char c : text) {
            if (c < '0' || c > '9') break;
            value = value * 10u + static_cast<uint32_t>(c - '0');
        }
    }
    // Negation is modulo 2^32: "-12" becomes 4294967284, which a caller can cast back to a signed
    // -12.
    return negative ? 0u - value : value;
}

uint32_t GetPrivateProfileInt(std::string_view section, std::string_view key, uint32_t defaultValue,
                              const std::string& path) {
    const IniFile* ini = CachedLoad(path);
    if (ini == nullptr) return defaultValue;
    const auto value = ini->Find(section, key);
    // A key with an empty value counts as missing here, whereas GetPrivateProfileString returns
    // the empty text.
    if (!value || value->empty()) return defaultValue;
    return ParseProfileInt(*value);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path,
                                    std::size_t bufferSize) {
    std::string result(defaultValue);
    if (const IniFile* ini = CachedLoad(path)) {
        if (auto value = ini->Find(section, key)) result = std::move(*value);
    }
    // One character is kept back for the terminator a C buffer would need: a size of 255 leaves
    // 254. Zero is handled apart because 0 - 1 would wrap to a huge limit.
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (result.size() > limit) result.resize(limit);
    return result;
}

std::string DataFilePath(std::string_view fileName) {
    return "data/" + std::string(fileName);
}

void ClearProfileCache() {
    Cache().clear();
}

}  // namespace os
