#include "framework/audio.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/game_app.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

ZL_DEFINE_STATIC_OBJECT(CAudio, g_Audio);

namespace {

constexpr const char* kAudioIni = "audio.ini";
constexpr const char* kMissing = "xxx";
constexpr std::size_t kDirectoryBuffer = os::kMaxPathLength;
constexpr std::size_t kFileNameBuffer = 100;
constexpr std::size_t kPathBuffer = os::kMaxPathLength;

// The sounds played at their own volume: the wall bounce quieter, the two menu sounds full.
struct SlotVolume {
    int slot;
    int volume;
};
constexpr SlotVolume kSlotVolumes[] = {{2, 75}, {24, 100}, {25, 100}};

// "<text> <index>. (<code>)" and "<text>. (<code>)": the shapes of the audio messages.
std::string IndexMessage(const char* text, int index, int code) {
    return std::string(text) + " " + std::to_string(index) + ". (" + std::to_string(code) + ")";
}

std::string CodeMessage(const char* text, int code) {
    return std::string(text) + ". (" + std::to_string(code) + ")";
}

void ShowError(const std::string& text) {
    os::MessageBox(text, kGameTitle, os::MessageBoxIcon::Error);
}

void LogDetail(const platform::AudioResult& result) {
    if (!result.detail.empty())
        std::fprintf(stderr, "zephyrlode2: audio: %s\n", result.detail.c_str());
}

// A directory value followed directly by a file name, as long as the game's path buffer holds.
std::string JoinPath(const std::string& directory, const std::string& name) {
    std::string path = directory + name;
    if (path.size() >= kPathBuffer) path.resize(kPathBuffer - 1);
    return path;
}

std::string ReadValue(const char* section, const std::string& key, std::size_t buffer) {
    return os::GetPrivateProfileString(section, key, kMissing, os::DataFilePath(kAudioIni), buffer);
}

}  // namespace

CAudio::CAudio() = default;

void CAudio::SetBackend(std::shared_ptr<platform::AudioBackend> backend) {
    m_pInstalledBackend = std::move(backend);
}

bool CAudio::Init(platform::Window&) {
    Shutdown();
    m_pBackend = m_pInstalledBackend;
    if (!m_pBackend) m_pBackend = std::make_shared<platform::SdlMixerBackend>();

    if (m_pBackend->Version() != platform::kAudioLayerVersion) {
        os::MessageBox("BASS version 2.1 was not loaded", "Incorrect BASS.DLL");
        m_pBackend.reset();
        return false;
    }
    if (const platform::AudioResult result = m_pBackend->Open(); !result) {
        // No output device is an ordinary condition (servers, CI): said once on stderr, and the
        // game goes on silent.
        std::fprintf(stderr, "zephyrlode2: %s %s\n",
                     CodeMessage("Can't initialize musics", result.Code()).c_str(),
                     result.detail.c_str());
        m_pBackend.reset();
        return false;
    }
    m_bOpen = true;
    m_PlayFailureReported.fill(false);
    m_MusicPlayFailureReported = false;
    m_TuneFailureReported = false;
    if (m_bMusicVolumeSet) m_pBackend->SetMusicVolume(m_MusicVolume);
    if (m_bSoundVolumeSet) m_pBackend->SetSoundVolume(m_SoundVolume);

    bool ok = true;
    const std::string musicName = ReadValue("musics", "music_1", kFileNameBuffer);
    const std::string musicPath =
        JoinPath(os::GetPrivateProfileString("general", "musics_directory", "",
                                             os::DataFilePath(kAudioIni), kDirectoryBuffer),
                 musicName);
    platform::AudioResult music{platform::AudioError::FileOpen, "audio.ini names no music_1"};
    if (musicName != kMissing) music = m_pBackend->LoadMusic(musicPath);
    m_bMusicLoaded = static_cast<bool>(music);
    if (!music) {
        // The sounds still load: a bad music file does not silence the game.
        LogDetail(music);
        ShowError(IndexMessage("Can't load music", m_MusicIndex, music.Code()));
        ok = false;
    }

    if (!LoadSounds()) ok = false;
    for (const SlotVolume& entry : kSlotVolumes)
        m_pBackend->SetSlotVolume(entry.slot, entry.volume);
    return ok;
}

// Sound n of "audio.ini" is slot n - 1; the list ends at the first missing key. Each sound loads
// on its own: a file that fails leaves its slot empty, and the later ones still load. The
// failures are told in one message that names them, as the mesh lists do.
bool CAudio::LoadSounds() {
    m_SoundLoaded.fill(false);
    bool ok = true;
    std::string failures;
    const std::string directory = os::GetPrivateProfileString(
        "general", "sounds_directory", "", os::DataFilePath(kAudioIni), kDirectoryBuffer);
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        const std::string name =
            ReadValue("sounds", "sound_" + std::to_string(slot + 1), kFileNameBuffer);
        if (name == kMissing) break;
        const platform::AudioResult result = m_pBackend->LoadSound(slot, JoinPath(directory, name));
        m_SoundLoaded[static_cast<std::size_t>(slot)] = static_cast<bool>(result);
        if (!result) {
            LogDetail(result);
            failures += "\n" + os::NormalizePath(JoinPath(directory, name)) + ": " +
                        IndexMessage("Can't load stream", slot, result.Code());
            ok = false;
        }
    }
    if (!failures.empty()) ShowError("Can't load the sounds:" + failures);
    return ok;
}

void CAudio::Shutdown() {
    if (m_pBackend) m_pBackend->Close();
    m_pBackend.reset();
    m_bOpen = false;
    m_bMusicLoaded = false;
    m_SoundLoaded.fill(false);
}

bool CAudio::Play(int index, bool isMusic, bool restart) {
    if (!m_bOpen) return false;
    platform::AudioResult result;
    if (isMusic) {
        result = index == m_MusicIndex
                     ? m_pBackend->PlayMusic(restart)
                     : platform::AudioResult{platform::AudioError::NotLoaded, "no such music"};
    } else {
        if (index < 0 || index >= SOUND_COUNT) return false;
        result = m_pBackend->PlaySound(index);
    }
    if (!result) ReportPlayFailure(index, isMusic, result);
    return static_cast<bool>(result);
}

void CAudio::ReportPlayFailure(int index, bool isMusic, const platform::AudioResult& result) {
    // An empty slot has said why when it failed to load, or was left out of the list on purpose.
    if (result.error == platform::AudioError::NotLoaded) return;
    bool& reported = isMusic ? m_MusicPlayFailureReported
                             : m_PlayFailureReported[static_cast<std::size_t>(index)];
    if (reported) return;
    reported = true;
    LogDetail(result);
    ShowError(IndexMessage("Can't play stream", index, result.Code()));
}

bool CAudio::SetVolume(int value, bool isMusic) {
    value = std::clamp(value, 0, platform::kMaxVolume);
    if (isMusic) {
        m_MusicVolume = value;
        m_bMusicVolumeSet = true;
        if (m_bOpen) m_pBackend->SetMusicVolume(value);
    } else {
        m_SoundVolume = value;
        m_bSoundVolumeSet = true;
        if (m_bOpen) m_pBackend->SetSoundVolume(value);
    }
    return true;
}

void CAudio::Pause() {
    if (m_bOpen) m_pBackend->Pause();
}

void CAudio::Resume() {
    if (m_bOpen) m_pBackend->Resume();
}

void CAudio::SwitchTune() {
    if (!m_bOpen) return;
    m_TunePosition = m_TunePosition == TUNE_1_ORDER ? TUNE_2_ORDER : TUNE_1_ORDER;
    const platform::AudioResult result = m_pBackend->SetMusicOrder(m_TunePosition);
    if (result || !m_bMusicLoaded || m_TuneFailureReported) return;
    // Every level load switches the tune: a module without the second tune says so once.
    m_TuneFailureReported = true;
    LogDetail(result);
    ShowError(CodeMessage("Error", result.Code()));
}
