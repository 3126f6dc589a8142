#pragma once
// The game's sound: one music module with two tunes, forty numbered sounds, the music and sound
// volumes, and pause and resume of all output. The files are named in "audio.ini". Without an
// output device the game runs silent and every call is safe.

#include <array>
#include <memory>

#include "framework/static_object.h"
#include "platform/audio/audio_backend.h"

namespace platform {
class Window;
}

class CAudio {
public:
    static constexpr int SOUND_COUNT = platform::kSoundSlotCount;
    // The start orders of the module's two tunes.
    static constexpr int TUNE_1_ORDER = 0;
    static constexpr int TUNE_2_ORDER = 20;

    CAudio();
    ~CAudio() = default;
    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    // Checks the audio layer, opens the output and loads the music and the sounds that
    // "audio.ini" names. False when anything failed (each failure has said what); the sounds
    // that did load play even then, and with no output at all every later call does nothing.
    bool Init(platform::Window& window);
    void Shutdown();
    // Plays a sound (or, with isMusic, the music) from its start, stopping it first if it
    // plays: a sound never overlaps itself. False when it cannot play.
    bool Play(int index, bool isMusic, bool restart);
    // Volume 0..100 of the music or of all sounds; always true.
    bool SetVolume(int value, bool isMusic);
    void Pause();
    void Resume();
    // Moves the music to the other tune.
    void SwitchTune();

    // The backend that the next Init uses instead of SDL_mixer's (tests, the headless player);
    // null goes back to SDL_mixer.
    void SetBackend(std::shared_ptr<platform::AudioBackend> backend);
    // True once Init has opened the output, until Shutdown.
    bool IsOpen() const { return m_bOpen; }

    // Fields in the game's order.
    int m_TunePosition = TUNE_1_ORDER;
    bool m_bMusicLoaded = false;
    std::array<bool, SOUND_COUNT> m_SoundLoaded{};
    int m_MusicVolume = 0;
    int m_SoundVolume = 0;
    int m_MusicIndex = 0;

private:
    // False when a listed sound failed to load.
    bool LoadSounds();
    // A failure to play is told once for each sound (and once for the music), not at every
    // call: a machine that cannot play a sound would otherwise stop at every ball bounce.
    void ReportPlayFailure(int index, bool isMusic, const platform::AudioResult& result);

    std::shared_ptr<platform::AudioBackend> m_pBackend;
    std::shared_ptr<platform::AudioBackend> m_pInstalledBackend;
    bool m_bOpen = false;
    bool m_bMusicVolumeSet = false;
    bool m_bSoundVolumeSet = false;
    std::array<bool, SOUND_COUNT> m_PlayFailureReported{};
    bool m_MusicPlayFailureReported = false;
    bool m_TuneFailureReported = false;
};

ZL_DECLARE_STATIC_OBJECT(CAudio, g_Audio);
