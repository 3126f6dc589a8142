#pragma once
// The game's files (g_GameFiles): the level files of the level packs, the settings file and the
// high-score table. The level methods live in src/field (level_files.cpp); the settings file and
// the high scores join them from the menus.

#include <string>

#include "field/level_record.h"
#include "framework/static_object.h"
#include "menus/high_scores.h"

class CBlock;

class CGameFiles {
public:
    enum class LevelLoadResult {
        Loaded,
        NoSuchLevel,  // no file of that number: the pack is finished
        Corrupt,      // the file exists but is no readable level; reported, nothing changed
    };

    // Loads "level_<index + 1>.bbl" from the pack folder (a path ending with a separator) into
    // g_GameBlockField, which the caller has cleared, and sets everything a level decides: the
    // field layout, backdrop and floor, the editor's level-size words, the machine's start
    // position, the camera distance and the music's start position. A corrupt file is rejected
    // before anything changes and shows "Could't load the level".
    LevelLoadResult LoadLevel(const std::string& folder, int index);

    // True when the folder holds at most n level files ("*.bbl"), n >= 1; false for n <= 0.
    bool IsLastLevel(const std::string& folder, int n);

    // The level-file element values of a block as the editor saves it: cell, style word
    // ((bonus + 1) << 16) + style, colour, texture word, move word (move x truncated) + 10.
    static LevelBlock LevelBlockFromBlock(const CBlock& block);

    // Writes the record in the editor's block order (ArrangeLevelForSave) to `path`, through a
    // temporary file; false, with `path` unchanged, when it cannot be written.
    static bool SaveLevelFile(const std::string& path, const LevelRecord& record);

    // The settings file in the settings folder: the display choice, the control sliders, the
    // volumes, the current profile and the seven profile records ("config.cf4"; the older
    // "config.cfg" is only read). Loading returns false when the file cannot be opened, leaving
    // everything as it was (but the display-mode index, which is set to 0 first).
    bool SaveSettings(const std::string& fileName);
    bool LoadSettings(const std::string& fileName);
    bool LoadSettingsV1(const std::string& fileName);

    // The high-score table (src/menus/game_files_high_scores.cpp). The file lives in the
    // settings folder. Load reads it, inserting `newScore` (0: none) where it earns a place;
    // true. Save writes it through a temporary file; false after the error message.
    bool LoadHighScores(const std::string& file, uint32_t newScore);
    bool SaveHighScores(const std::string& file);

    HighScoreTable m_HighScores;
};

ZL_DECLARE_STATIC_OBJECT(CGameFiles, g_GameFiles);
