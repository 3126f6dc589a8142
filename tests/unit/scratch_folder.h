#pragma once
// A fresh folder that is the working directory for the life of the object, as the game folder
// is for the game: tests write "data/..." files and level packs into it. The previous working
// directory comes back and the folder is removed at the end.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/ini_file.h"

class ScratchFolder {
public:
    ScratchFolder() {
        static int serial = 0;
        m_Previous = std::filesystem::current_path();
        m_Root = std::filesystem::temp_directory_path() /
                 ("zl_scratch_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root);
        std::filesystem::current_path(m_Root);
        os::ClearProfileCache();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_Previous, ignored);
        std::filesystem::remove_all(m_Root, ignored);
        os::ClearProfileCache();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes a file (creating its folders) relative to the scratch folder.
    void Write(const std::string& relative, const std::string& text) const {
        WriteBytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        os::ClearProfileCache();
    }
    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(m_Root / relative);
    }
    const std::filesystem::path& Root() const { return m_Root; }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Root;
};
