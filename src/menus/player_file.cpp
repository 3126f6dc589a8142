/*
 * Reads one file and sorts the outcome three ways: the bytes after a full read, a silent nullopt
 * for a missing file, and for any other failure an attempt to rename it, a message and nullopt.
 */
#include "menus/player_file.h"

#include <set>

#include "game/game_app.h"
#include "platform/os/file_io.h"
#include "platform/os/message_box.h"

std::optional<std::vector<uint8_t>> ReadPlayerFile(const std::string& folder,
                                                   const std::string& name, std::size_t maxBytes) {
    const std::string path = folder + name;
    os::FileRead read = os::ReadFile(path, maxBytes);
    if (read.status == os::ReadStatus::Read) return std::move(read.bytes);
    if (read.status == os::ReadStatus::Missing) return std::nullopt;
    const bool movedAside = os::MoveAside(path);
    // A file that cannot even be renamed is met again at every read: it is told about once.
    static std::set<std::string> reported;
    // The path is recorded only when the rename failed, so a file that was moved aside is reported
    // each time.
    if (movedAside || reported.insert(path).second) {
        std::string text = "Could't load " + name + " (" + read.error + ")";
        text += movedAside ? ": it is kept as " + name + os::kMovedAsideSuffix
                           : ": it could not be moved aside";
        os::MessageBox(text, kGameTitle, os::MessageBoxIcon::Error);
    }
    return std::nullopt;
}
