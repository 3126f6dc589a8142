// The high-score file of the settings folder, read and written over the table's rules.

#include "field/game_files.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "menus/player_file.h"
#include "platform/os/file_io.h"
#include "platform/os/message_box.h"

namespace {

// The table is ten entries of at most 99 name bytes: anything far larger is not a table.
constexpr std::size_t kMaxHighScoreFileBytes = 1u << 20;

std::string HighScorePath(const std::string& file) {
    return g_GameApp.m_SettingsFolder + file;
}

}  // namespace

bool CGameFiles::LoadHighScores(const std::string& file, uint32_t newScore) {
    m_HighScores.Read(ReadPlayerFile(g_GameApp.m_SettingsFolder, file, kMaxHighScoreFileBytes),
                      newScore, g_GameProgress.m_HighScoreTexts[0]);
    return true;
}

bool CGameFiles::SaveHighScores(const std::string& file) {
    const std::vector<uint8_t> bytes = m_HighScores.Encode();
    if (!os::WriteFileAtomically(HighScorePath(file), bytes)) {
        os::MessageBox("Could't save HighScores", kGameTitle, os::MessageBoxIcon::Error);
        return false;
    }
    return true;
}
