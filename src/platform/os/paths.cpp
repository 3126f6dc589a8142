/*
 * Translates the game's Windows-style paths into ones this system can open, lists and creates
 * folders, and picks the working directory. Lookups normalise the path first and then search for a
 * match without regard to case, while CreateDirectories uses the names exactly as written.
 * Relative paths are taken from the current directory, so EnterGameFolder has to run before data
 * files are opened by relative path.
 */
#include "platform/os/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/os/text.h"

#ifndef ZL_INSTALL_DATA_DIR
// Used only when the build doesn't define its own folder.
#define ZL_INSTALL_DATA_DIR "/usr/local/share/zephyrlode2"
#endif

namespace os {
namespace {

// Uses stat, which follows symbolic links, so a link to a file counts as a file. The view is
// copied to a string because stat needs a terminating zero.
bool StatIs(std::string_view path, mode_t kind) {
    struct stat st {};
    if (::stat(std::string(path).c_str(), &st) != 0) return false;
    return (st.st_mode & S_IFMT) == kind;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// An empty folder name means the current directory. A folder that can't be opened gives an empty
// list, the same as one with no entries.
std::vector<std::string> ListDirectory(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Names that differ only in case are ordered by their exact bytes, so "A.txt" comes before "a.txt"
// and the result doesn't depend on the order in which readdir returns them.
bool LessNoCase(const std::string& a, const std::string& b) {
    const std::string la = LowerAscii(a), lb = LowerAscii(b);
    return la != lb ? la < lb : a < b;
}

}  // namespace

std::string NormalizePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '\\') c = '/';
        // Comparing with the last character written, not the last one read, also merges mixed runs
        // such as "\/".
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

std::string ResolvePath(std::string_view path) {
    const std::string normal = NormalizePath(path);
    // The common case, a path already spelled correctly, costs one stat and no directory listing.
    if (normal.empty() || Exists(normal)) return normal;

    // Walk the components, taking at each level the exact name when present, else the first
    // name (in sorted order) that matches without regard to case.
    std::string resolved = normal.front() == '/' ? "/" : "";
    // The root slash is already in `resolved`, so the walk starts after it.
    std::size_t pos = normal.front() == '/' ? 1 : 0;
    while (pos <= normal.size()) {
        std::size_t end = normal.find('/', pos);
        if (end == std::string::npos) end = normal.size();
        const std::string part = normal.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string candidate = resolved + part;
        if (!Exists(candidate)) {
            // `resolved` holds the real spelling of the levels above. For "Data/Balls.ini" with
            // "data/balls.ini" on disk, the first pass lists the current directory and finds
            // "data", the second lists "data/" and finds "balls.ini".
            std::vector<std::string> names = ListDirectory(resolved);
            std::sort(names.begin(), names.end(), LessNoCase);
            const auto match = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                return EqualsNoCase(n, part);
            });
            // One level without a match gives up the whole walk, so the caller gets the path as
            // asked for and not a half-corrected one.
            if (match == names.end()) return normal;
            candidate = resolved + *match;
        }
        resolved = candidate;
        if (end < normal.size()) resolved += '/';
    }
    return resolved;
}

bool FileExists(std::string_view path) {
    return StatIs(ResolvePath(path), S_IFREG);
}

bool DirectoryExists(std::string_view path) {
    return StatIs(ResolvePath(path), S_IFDIR);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one backtrack point for the last '*'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Let the star stand for nothing at first, and remember where to resume if that fails.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Make the last star cover one more character and retry what follows it. With "*.bbl"
            // and "a.b.bbl", the try at the first dot fails at the second dot, and the star then
            // grows until it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can match nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> FindFiles(std::string_view folder, std::string_view pattern) {
    std::string dir = ResolvePath(folder);
    // An empty folder stays empty: adding a slash would turn the current directory into the root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::vector<std::string> found;
    for (const std::string& name : ListDirectory(dir)) {
        if (MatchesPattern(name, pattern) && StatIs(dir + name, S_IFREG)) found.push_back(name);
    }
    std::sort(found.begin(), found.end(), LessNoCase);
    return found;
}

std::size_t CountFiles(std::string_view folder, std::string_view pattern) {
    return FindFiles(folder, pattern).size();
}

// Makes each prefix in turn: "a/b/c" tries "a", "a/b" and "a/b/c". The empty prefix before a
// leading slash is skipped.
bool CreateDirectories(std::string_view path) {
    const std::string normal = NormalizePath(path);
    std::string partial;
    std::size_t pos = 0;
    while (pos <= normal.size()) {
        std::size_t end = normal.find('/', pos);
        if (end == std::string::npos) end = normal.size();
        partial = normal.substr(0, end);
        pos = end + 1;
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported when a plain file has the name, so the end result is checked to be a
    // folder.
    return StatIs(normal, S_IFDIR);
}

std::string ExecutableFolder() {
    std::error_code ec;
    // Linux keeps a link to the running program here; if it can't be read, the current directory
    // stands in.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string FindGameFolder(std::string_view installedDataDir) {
    const std::string exeDir = ExecutableFolder();
    if (StatIs(exeDir + "/data", S_IFDIR)) return exeDir;
    if (StatIs(installedDataDir, S_IFDIR)) return std::string(installedDataDir);
    return exeDir;
}

bool EnterGameFolder() {
    const std::string folder = FindGameFolder(ZL_INSTALL_DATA_DIR);
    if (::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "zephyrlode2: cannot enter the game folder %s\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace os
