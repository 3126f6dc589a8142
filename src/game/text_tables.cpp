// The text tables of the chosen language, read once at start-up: changing the language needs a
// restart.

#include <span>
#include <string>

#include "game/game_progress.h"
#include "platform/os/ini_file.h"

namespace {

// Fills each slot from the keys item_1, item_2 and so on; slot 0 gets item_1. The span's length
// decides how many keys are read, and a missing key leaves the visible text "xxx" in its slot.
void ReadSection(const char* section, std::span<std::string> slots, const std::string& path) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string key = "item_" + std::to_string(i + 1);
        slots[i] =
            os::GetPrivateProfileString(section, key, "xxx", path, CGameProgress::kTextSlotSize);
    }
}

}  // namespace

void CGameProgress::ReadTextTables(bool english) {
    // One file supplies every table, so each language file needs all the sections named below.
    const std::string path = os::DataFilePath(english ? "text.ini" : "text_rus.ini");
    ReadSection("high_scores", m_HighScoreTexts, path);
    ReadSection("credits", m_CreditsTexts, path);
    ReadSection("info", m_InfoTexts, path);
    ReadSection("bonuses", m_BonusTexts, path);
    ReadSection("version", m_VersionTexts, path);
    ReadSection("panel", m_PanelTexts, path);
    ReadSection("features", m_FeatureTexts, path);
    ReadSection("blocks", m_BlockTexts, path);
    ReadSection("players", m_PlayerTexts, path);
}
