#pragma once
// The data generator's parts. Each writes its share of the game folder; all of them are
// deterministic: the same sources give the same bytes.

#include <filesystem>

namespace datagen {

struct Context {
    std::filesystem::path assets;  // the hand-written sources (assets/)
    std::filesystem::path out;     // the game folder (build/game/)
};

// Each returns false after printing what went wrong.
bool WriteTextFiles(const Context& ctx);  // data/*.ini (Russian files in Windows-1251)
bool WriteTextures(const Context& ctx);   // graphics/textures/**, LevelPack_N previews excluded
bool WriteFont(const Context& ctx);       // graphics/textures/font.png
bool WriteSounds(const Context& ctx);     // the 40 sounds
bool WriteMusic(const Context& ctx);      // the music module
bool WriteMeshes(const Context& ctx);     // graphics/models/**
bool WriteLevels(const Context& ctx);     // the level packs and their preview sheets

}  // namespace datagen
