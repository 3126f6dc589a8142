// Fuzz target of the profile (INI) reader. Any text parses; every name, key and value comes out
// trimmed and on one line; the first occurrence of a key is the one found; and the file
// functions the game calls give what the parsed text holds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/os/ini_file.h"
#include "platform/os/text.h"

namespace {

bool IsTrimmedLine(std::string_view s) {
    if (s.find('\n') != std::string_view::npos) return false;
    if (s.empty()) return true;
    const std::string_view blanks = " \t\r";
    return blanks.find(s.front()) == std::string_view::npos &&
           blanks.find(s.back()) == std::string_view::npos;
}

std::string WithoutQuotes(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// One scratch file a process, removed when the fuzzer ends.
struct ScratchFile {
    std::string path = "/tmp/zl_fuzz_ini_" + std::to_string(::getpid()) + ".ini";
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& ScratchPath() {
    static const ScratchFile file;
    return file.path;
}

bool WriteScratch(const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const os::IniFile ini = os::IniFile::Parse(text);

    // Lookups are quadratic; the first sections and keys say all there is to say.
    constexpr std::size_t kChecked = 32;
    const auto& sections = ini.Sections();
    for (std::size_t i = 0; i < sections.size() && i < kChecked; ++i) {
        const os::IniFile::Section& s = sections[i];
        Check(IsTrimmedLine(s.name) && s.name.find(']') == std::string::npos);
        bool firstOfName = true;
        for (std::size_t j = 0; j < i; ++j)
            firstOfName = firstOfName && !os::EqualsNoCase(sections[j].name, s.name);
        for (std::size_t k = 0; k < s.entries.size() && k < kChecked; ++k) {
            const os::IniFile::Entry& e = s.entries[k];
            Check(IsTrimmedLine(e.key) && IsTrimmedLine(e.value));
            Check(e.key.find('=') == std::string::npos);
            (void)os::ParseProfileInt(e.value);
            bool firstOfKey = true;
            for (std::size_t j = 0; j < k; ++j)
                firstOfKey = firstOfKey && !os::EqualsNoCase(s.entries[j].key, e.key);
            // Only the first section of a name is searched.
            if (!firstOfName) continue;
            const auto found = ini.Find(s.name, e.key);
            Check(found.has_value());
            if (firstOfKey) Check(*found == WithoutQuotes(e.value));
        }
    }

    // The file functions over the same text, as the game reads its data files.
    if (sections.empty() || sections[0].entries.empty() || !WriteScratch(data, size)) return 0;
    os::ClearProfileCache();
    const os::IniFile::Section& first = sections[0];
    const std::string& key = first.entries[0].key;
    const std::string value = *ini.Find(first.name, key);
    const std::string read = os::GetPrivateProfileString(first.name, key, "", ScratchPath(), 255);
    Check(read == value.substr(0, 254));
    const uint32_t number = os::GetPrivateProfileInt(first.name, key, 77, ScratchPath());
    Check(number == (value.empty() ? 77u : os::ParseProfileInt(value)));
    return 0;
}
