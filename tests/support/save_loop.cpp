// Saves one of the player's files over and over with the game's own save code, alternating
// between two versions, until it is killed. The kill tests start it, kill it with SIGKILL at a
// random moment and check that the file on disk is one of the two versions, whole.
//
//   zl-save-loop <game folder> <work folder> settings|scores|level
//
// Before the loop it writes each version once and copies it to <work>/version_a and
// <work>/version_b, then creates <work>/ready.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "field/block_field.h"
#include "field/game_files.h"
#include "field/level_record.h"
#include "game/game_app.h"
#include "game/static_objects.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;

void SetSettingsVersion(int version) {
    CProfile& p = g_GameApp.m_Profiles[0];
    p.ResetProgress();
    std::snprintf(p.name.data(), p.name.size(), "%s", version == 0 ? "Alpha" : "Bravo");
    p.savedLevel = version == 0 ? 3 : 17;
    p.savedScore = version == 0 ? 1000 : 987654;
    g_GameApp.m_LastProfile = 0;
    g_GameApp.m_CurrentProfile = 0;
    g_Machine.m_KeySlider = version == 0 ? 10 : 90;
}

void SetScoresVersion(int version) {
    HighScoreTable& t = g_GameFiles.m_HighScores;
    for (std::size_t i = 0; i < t.names.size(); ++i) {
        // The versions differ in length too, so a cut file cannot pass for either.
        t.names[i] = std::string(version == 0 ? 3 : 40, static_cast<char>('a' + i));
        t.scores[i] = std::to_string((version == 0 ? 1000 : 50000) - 10 * static_cast<int>(i));
    }
}

// A level of `count` blocks on layer 0 and above, loaded as the editor loads a file.
void WriteSourceLevel(const fs::path& file, int count) {
    LevelRecord r;
    r.columns = r.rows = r.layers = 20;
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<uint32_t>(i);
        r.blocks.push_back({n % 20, (n / 20) % 20, n / 400, 0, 0, 0xFF00FF00u + n, 0, 10});
    }
    WriteLevelBytes(file.string(), WriteLevel(r));
}

void SetLevelVersion(int version, const std::string& sources) {
    g_Editor.m_LevelIndex = version;
    g_Editor.LoadLevel(sources);
    g_Editor.m_FileName = "level_1.bbl";
}

bool Save(const std::string& kind, const std::string& work) {
    if (kind == "settings") return g_GameFiles.SaveSettings("config.cf4");
    if (kind == "scores") return g_GameFiles.SaveHighScores("HighScores.dat");
    return g_Editor.SaveLevel(work + "/");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: zl-save-loop <game folder> <work folder> settings|scores|level\n");
        return 2;
    }
    const std::string work = fs::absolute(argv[2]).string();
    const std::string kind = argv[3];
    if (::chdir(argv[1]) != 0) return 2;
    game::ConstructStaticObjects();
    g_GameApp.m_SettingsFolder = work + "/";
    const std::string sources = work + "/sources/";
    if (kind == "level") {
        fs::create_directories(sources);
        WriteSourceLevel(sources + "level_1.bbl", 40);
        WriteSourceLevel(sources + "level_2.bbl", 3000);
    }
    const std::string target = work + "/" +
                               (kind == "settings" ? "config.cf4"
                                : kind == "scores" ? "HighScores.dat"
                                                   : "level_1.bbl");
    const auto setVersion = [&](int version) {
        if (kind == "settings")
            SetSettingsVersion(version);
        else if (kind == "scores")
            SetScoresVersion(version);
        else
            SetLevelVersion(version, sources);
    };
    for (int version = 0; version < 2; ++version) {
        setVersion(version);
        if (!Save(kind, work)) return 1;
        fs::copy_file(target, work + (version == 0 ? "/version_a" : "/version_b"),
                      fs::copy_options::overwrite_existing);
    }
    {
        std::FILE* ready = std::fopen((work + "/ready").c_str(), "w");
        if (ready != nullptr) std::fclose(ready);
    }
    for (int version = 0;; version ^= 1) {
        setVersion(version);
        if (!Save(kind, work)) return 1;
    }
}
