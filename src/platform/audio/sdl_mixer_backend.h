#pragma once
// The audio backend of the game: SDL_mixer with one channel per sound slot, and the module
// rendered by libopenmpt on SDL_mixer's music hook.

#include <array>
#include <memory>
#include <mutex>

#include "platform/audio/audio_backend.h"
#include "platform/audio/module_player.h"

struct Mix_Chunk;

namespace platform {

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    AudioResult Open() override;
    void Close() override;
    AudioResult LoadMusic(const std::string& path) override;
    AudioResult LoadSound(int slot, const std::string& path) override;
    AudioResult PlayMusic(bool restart) override;
    AudioResult PlaySound(int slot) override;
    AudioResult SetMusicOrder(int order) override;
    int MusicOrder() override;
    void SetMusicVolume(int volume) override;
    void SetSoundVolume(int volume) override;
    void SetSlotVolume(int slot, int volume) override;
    void Pause() override;
    void Resume() override;

    // What the mixer holds now, for tests: whether a slot's channel plays, how many channels
    // play, and a slot's loudness on SDL_mixer's 0..128 scale (the volume of all sounds times
    // the slot's own volume).
    bool IsSoundPlaying(int slot) const;
    int PlayingChannelCount() const;
    int EffectiveSoundVolume(int slot) const;
    // The music's gain 0..1.
    float MusicGain();

    // The state the music hook reads on the audio thread.
    struct MusicState {
        std::mutex mutex;
        ModulePlayer player;
        float gain = 1.0f;
        bool playing = false;
        bool paused = false;
    };

private:
    bool m_Open = false;
    bool m_Paused = false;
    std::unique_ptr<MusicState> m_Music;
    std::array<Mix_Chunk*, kSoundSlotCount> m_Chunks{};
};

// SDL_mixer's 0..128 volume for a volume 0..kMaxVolume (clamped).
int MixerVolume(int volume);

}  // namespace platform
