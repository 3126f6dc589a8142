#pragma once
// Paths as the game writes them (backslashes, some doubled slashes) made into paths of this
// system, with a case-insensitive fallback so that data made on Windows is found.

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The longest path the system takes: no path of the game is cut or refused below it.
#ifdef PATH_MAX
inline constexpr std::size_t kMaxPathLength = PATH_MAX;
#else
inline constexpr std::size_t kMaxPathLength = 4096;
#endif

// `\` becomes `/` and runs of `/` become one.
std::string NormalizePath(std::string_view path);

// The normalised path when it exists as written; otherwise the first existing path that matches
// it component by component without regard to case; otherwise the normalised path unchanged.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

// Names (not paths) of the regular files in `folder` whose names match `pattern` ("*.bbl",
// "level_1.bbl": `*` and `?` wildcards, case-insensitive), sorted case-insensitively.
std::vector<std::string> FindFiles(std::string_view folder, std::string_view pattern);
std::size_t CountFiles(std::string_view folder, std::string_view pattern);

// Creates a folder and every missing parent; an existing folder is no error.
bool CreateDirectories(std::string_view path);

// Folder of the running executable (no trailing separator).
std::string ExecutableFolder();

// The game folder: the executable's folder when it holds "data", else `installedDataDir` when
// that exists, else the executable's folder.
std::string FindGameFolder(std::string_view installedDataDir);

// Makes the game folder the working directory; false (and a message on stderr) on failure.
bool EnterGameFolder();

// Wildcard match of a file name, case-insensitive.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace os
