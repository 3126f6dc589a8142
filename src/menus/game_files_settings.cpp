// The settings file: moves the values between the game's objects and the file's record.

#include "field/game_files.h"
#include "framework/audio.h"
#include "game/game_app.h"
#include "machine/machine.h"
#include "menus/player_file.h"
#include "menus/settings_file.h"
#include "platform/os/file_io.h"
#include "platform/os/message_box.h"

namespace {

// The live values packed into one record. SaveSettings encodes it, and LoadWith uses it as the
// starting point for decoding.
SettingsRecord CollectSettings() {
    SettingsRecord s;
    s.windowed = g_GameApp.m_bWindowed;
    // The record holds the mode index in one byte, so just the low eight bits survive: 257 would
    // be stored as 1.
    s.modeIndex = static_cast<uint8_t>(g_GameApp.m_ModeIndex & 0xFF);
    s.want32Bit = g_GameApp.m_b32BitWanted;
    s.keySlider = g_Machine.m_KeySlider;
    s.mouseSlider = g_Machine.m_MouseSlider;
    s.musicVolume = static_cast<uint8_t>(g_Audio.m_MusicVolume);
    s.soundVolume = static_cast<uint8_t>(g_Audio.m_SoundVolume);
    s.currentProfile = g_GameApp.m_CurrentProfile;
    s.profiles = g_GameApp.m_Profiles;
    s.lastProfile = g_GameApp.m_LastProfile;
    return s;
}

void ApplySettings(const SettingsRecord& s) {
    g_GameApp.m_bWindowed = s.windowed;
    g_GameApp.m_ModeIndex = s.modeIndex;
    g_GameApp.m_b32BitWanted = s.want32Bit;
    g_Machine.m_KeySlider = s.keySlider;
    g_Machine.m_MouseSlider = s.mouseSlider;
    g_Audio.m_MusicVolume = s.musicVolume;
    g_Audio.m_SoundVolume = s.soundVolume;
    g_GameApp.m_CurrentProfile = s.currentProfile;
    g_GameApp.m_Profiles = s.profiles;
    g_GameApp.m_LastProfile = s.lastProfile;
}

// Shared body of both loaders; they differ only in the decoder, which is called with the file's
// bytes and the record to fill.
template <typename Decode>
bool LoadWith(const std::string& fileName, Decode decode) {
    // Reset ahead of the early returns, so a failed load leaves mode 0 while the other settings
    // keep their values. The record collected below starts with mode 0 too.
    g_GameApp.m_ModeIndex = 0;
    if (g_GameApp.m_SettingsFolder.empty()) return false;
    const auto bytes = ReadPlayerFile(g_GameApp.m_SettingsFolder, fileName, kMaxSettingsFileBytes);
    if (!bytes) return false;
    // Decoding starts from the current values, so a field the decoder leaves untouched is applied
    // back unchanged.
    SettingsRecord s = CollectSettings();
    decode(*bytes, s);
    ApplySettings(s);
    return true;
}

}  // namespace

// An empty settings folder and a failed write end in the same message and false. Folder and name
// are joined as they are, so the folder text must already end with its separator.
bool CGameFiles::SaveSettings(const std::string& fileName) {
    const auto bytes = EncodeSettings(CollectSettings());
    if (g_GameApp.m_SettingsFolder.empty() ||
        !os::WriteFileAtomically(g_GameApp.m_SettingsFolder + fileName, bytes)) {
        os::MessageBox("Could't create config", kGameTitle, os::MessageBoxIcon::Error);
        return false;
    }
    return true;
}

bool CGameFiles::LoadSettings(const std::string& fileName) {
    return LoadWith(fileName,
                    [](const std::vector<uint8_t>& b, SettingsRecord& s) { DecodeSettings(b, s); });
}

bool CGameFiles::LoadSettingsV1(const std::string& fileName) {
    return LoadWith(fileName, [](const std::vector<uint8_t>& b, SettingsRecord& s) {
        DecodeOldSettings(b, s);
    });
}
