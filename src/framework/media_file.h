#pragma once
// The search for media files (meshes and the textures their materials name): the path as given,
// made absolute against the working directory, else its bare file name in the working
// directory. Paths may be written the Windows way (backslashes, any case).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/paths.h"

// The room the loaders give a path: the system's own limit (Windows' MAX_PATH of 260 would
// refuse a game folder deep in a Linux home).
inline constexpr std::size_t kMaxPath = os::kMaxPathLength;

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
inline constexpr int32_t kFileNotFound = static_cast<int32_t>(0x80070002u);

// Copies at most capacity - 1 characters of `source` into `destination`. E_INVALIDARG (and no
// change) when the capacity is below 1.
int32_t SafeStrCopy(std::string& destination, std::string_view source, std::size_t capacity);

// Finds `fileName`:
//   1. E_INVALIDARG for an empty name or a capacity below 1.
//   2. The name is made absolute against the working directory (not against the folder of the
//      file that named it); E_FAIL when that path does not fit the capacity.
//   3. When that file exists, `path` is the absolute path: 0.
//   4. Else, when its last component exists in the working directory, `path` is that
//      component: 0.
//   5. Else `path` is the name as it came and the result is kFileNotFound.
// (The original's last resort, a folder named in the registry, does not exist here.)
int32_t FindMediaFile(std::string& path, std::size_t capacity, std::string_view fileName);

// The same call under the name the mesh loader uses.
inline int32_t LocateMediaFile(std::string& path, std::size_t capacity, std::string_view fileName) {
    return FindMediaFile(path, capacity, fileName);
}
