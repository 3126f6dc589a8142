/*
 * Turns a file name into a path to open by trying two places in turn; when neither has the file,
 * the name itself is still handed back, so a caller can go on to its own attempt.
 */
#include "framework/media_file.h"

#include <filesystem>
#include <system_error>

#include "framework/result_codes.h"
#include "platform/os/paths.h"

int32_t SafeStrCopy(std::string& destination, std::string_view source, std::size_t capacity) {
    if (capacity < 1) return E_INVALIDARG;
    destination.assign(source.substr(0, capacity - 1));
    return S_OK;
}

namespace {

// The path made absolute against the working directory; empty when there is none.
std::string AbsolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::error_code error;
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) return {};
    return (cwd / path).lexically_normal().string();
}

}  // namespace

int32_t FindMediaFile(std::string& path, std::size_t capacity, std::string_view fileName) {
    if (fileName.empty() || capacity < 1) return E_INVALIDARG;

    const std::string full = AbsolutePath(os::ResolvePath(fileName));
    // The length must stay below the capacity, which leaves room for a terminator: 259 characters
    // pass for a capacity of 260.
    if (full.empty() || full.size() >= capacity) return E_FAIL;
    if (os::FileExists(full)) {
        path = full;
        return S_OK;
    }

    // The cut at the last '/' relies on the normalised form; "meshes/wood.bmp" leaves "wood.bmp",
    // and a name without a slash is tried whole.
    const std::string normal = os::NormalizePath(fileName);
    const std::size_t slash = normal.find_last_of('/');
    const std::string lastComponent =
        slash == std::string::npos ? normal : normal.substr(slash + 1);
    if (!lastComponent.empty() && os::FileExists(lastComponent)) {
        path = os::ResolvePath(lastComponent);
        return S_OK;
    }

    SafeStrCopy(path, fileName, capacity);
    return kFileNotFound;
}
