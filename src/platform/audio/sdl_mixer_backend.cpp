/*
 * Plays sounds on SDL_mixer channels and the module through a hook that fills each output block
 * before the sounds are mixed in. Slot number, chunk index and channel number are the same value
 * throughout. The hook runs on the audio thread and shares MusicState with the calling thread, so
 * its fields are touched only under its mutex. Open must succeed before anything can be loaded or
 * played, and Close drops all that was loaded.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/os/paths.h"

namespace platform {
namespace {

// 1024 frames at 44100 Hz is about 23 ms of sound per block.
constexpr int kChunkFrames = 1024;

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSoundSlotCount;
}

// SDL_mixer calls this on the audio thread for every block of output; the sounds are mixed on
// top of what it writes.
void SDLCALL MusicHook(void* user, Uint8* stream, int length) {
    auto* music = static_cast<SdlMixerBackend::MusicState*>(user);
    auto* samples = reinterpret_cast<int16_t*>(stream);
    // The length is in bytes and a stereo frame takes four, so 4096 bytes are 1024 frames.
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(int16_t));
    std::lock_guard lock(music->mutex);
    // Silence is written without rendering, so the module's position stands still and the music
    // later goes on from the same place.
    if (!music->playing || music->paused) {
        std::fill(samples, samples + 2 * frames, int16_t{0});
        return;
    }
    music->player.Render(samples, frames, music->gain);
}

}  // namespace

int MixerVolume(int volume) {
    // Multiplying before dividing keeps the integer precision: 50 gives 6400 / 100 = 64, and 99
    // gives 126.
    return std::clamp(volume, 0, kMaxVolume) * MIX_MAX_VOLUME / kMaxVolume;
}

SdlMixerBackend::SdlMixerBackend() : m_Music(std::make_unique<MusicState>()) {}

SdlMixerBackend::~SdlMixerBackend() {
    Close();
}

AudioResult SdlMixerBackend::Open() {
    // Opening again starts from a closed output: earlier sounds and music are gone and must be
    // loaded anew.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {AudioError::NoDevice, std::string("no audio: ") + SDL_GetError()};
    Mix_Init(MIX_INIT_OGG);
    // The output is always 16-bit stereo at the module's rate: SDL converts for the device.
    if (Mix_OpenAudioDevice(kMusicSampleRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        // The mixer's message is copied before the shutdown calls below can change it.
        AudioResult result{AudioError::NoDevice, std::string("no audio device: ") + Mix_GetError()};
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    // SDL_mixer starts with 8 channels; without this, higher slots would have no channel to play
    // on.
    Mix_AllocateChannels(kSoundSlotCount);
    // The volume of all sounds starts at full on each opening, while the music gain is kept from
    // before.
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_HookMusic(MusicHook, m_Music.get());
    m_Open = true;
    m_Paused = false;
    return {};
}

void SdlMixerBackend::Close() {
    if (!m_Open) return;
    // The hook goes first, so the audio thread no longer enters MusicState while the rest is torn
    // down. Channels are then halted before the chunks they read are freed, and the chunks are
    // freed while the mixer is still open.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : m_Chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    {
        std::lock_guard lock(m_Music->mutex);
        m_Music->player.Unload();
        m_Music->playing = false;
        m_Music->paused = false;
    }
    m_Open = false;
}

AudioResult SdlMixerBackend::LoadMusic(const std::string& path) {
    if (!m_Open) return {AudioError::NotInitialised, "the output is not open"};
    // Reading and decoding happen in a local player without the lock, so the audio thread is not
    // held up and a failed load leaves the current music playing. Only the swap is locked. The new
    // module stays silent until PlayMusic.
    ModulePlayer player;
    AudioResult result = player.LoadFile(path);
    if (!result) return result;
    std::lock_guard lock(m_Music->mutex);
    m_Music->player = std::move(player);
    m_Music->playing = false;
    return {};
}

AudioResult SdlMixerBackend::LoadSound(int slot, const std::string& path) {
    if (!m_Open) return {AudioError::NotInitialised, "the output is not open"};
    if (!ValidSlot(slot)) return {AudioError::NotLoaded, "no sound slot " + std::to_string(slot)};
    const std::string resolved = os::ResolvePath(path);
    if (!os::FileExists(resolved)) return {AudioError::FileOpen, "cannot open " + path};
    Mix_Chunk* chunk = Mix_LoadWAV(resolved.c_str());
    if (chunk == nullptr) return {AudioError::Format, path + ": " + Mix_GetError()};
    // The converter's buffer has room for its largest step (twice the sound and more); the
    // chunk keeps only the sound.
    if (chunk->allocated == 1 && chunk->alen > 0) {
        // If the realloc fails, the old block is still valid and stays in use.
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen))
            chunk->abuf = static_cast<Uint8*>(fitted);
    }
    // The new chunk is ready by now, so a failed load has kept the old sound. The channel may
    // still be reading the old chunk and must stop before it is freed. A slot volume lives in the
    // chunk, so the new one starts at full.
    Mix_HaltChannel(slot);
    if (m_Chunks[static_cast<std::size_t>(slot)] != nullptr)
        Mix_FreeChunk(m_Chunks[static_cast<std::size_t>(slot)]);
    m_Chunks[static_cast<std::size_t>(slot)] = chunk;
    return {};
}

AudioResult SdlMixerBackend::PlayMusic(bool restart) {
    if (!m_Open) return {AudioError::NotInitialised, "the output is not open"};
    // One lock covers the flag and the seek, so the hook cannot render between them. During a
    // pause this only marks the music as playing; it is heard after Resume.
    std::lock_guard lock(m_Music->mutex);
    if (!m_Music->player.Loaded()) return {AudioError::NotLoaded, "no music loaded"};
    m_Music->playing = false;
    if (restart) m_Music->player.SetOrder(0);
    m_Music->playing = true;
    return {};
}

AudioResult SdlMixerBackend::PlaySound(int slot) {
    if (!m_Open) return {AudioError::NotInitialised, "the output is not open"};
    if (!ValidSlot(slot) || m_Chunks[static_cast<std::size_t>(slot)] == nullptr)
        return {AudioError::NotLoaded, "no sound in slot " + std::to_string(slot)};
    Mix_HaltChannel(slot);
    // The 0 is the number of extra loops: the sound plays once.
    if (Mix_PlayChannel(slot, m_Chunks[static_cast<std::size_t>(slot)], 0) < 0)
        return {AudioError::Playback, Mix_GetError()};
    // Started while all output is paused: it is heard when the output resumes.
    if (m_Paused) Mix_Pause(slot);
    return {};
}

AudioResult SdlMixerBackend::SetMusicOrder(int order) {
    if (!m_Open) return {AudioError::NotInitialised, "the output is not open"};
    std::lock_guard lock(m_Music->mutex);
    return m_Music->player.SetOrder(order);
}

int SdlMixerBackend::MusicOrder() {
    // No check for an open output is needed: Close unloads the player, which then reports -1.
    std::lock_guard lock(m_Music->mutex);
    return m_Music->player.Order();
}

void SdlMixerBackend::SetMusicVolume(int volume) {
    std::lock_guard lock(m_Music->mutex);
    // The gain belongs to this class and not to the mixer, so it can be set before Open.
    m_Music->gain = static_cast<float>(std::clamp(volume, 0, kMaxVolume)) / kMaxVolume;
}

void SdlMixerBackend::SetSoundVolume(int volume) {
    if (m_Open) Mix_Volume(-1, MixerVolume(volume));
}

void SdlMixerBackend::SetSlotVolume(int slot, int volume) {
    // Close sets the chunks to null, so this test also covers a closed output.
    if (!ValidSlot(slot) || m_Chunks[static_cast<std::size_t>(slot)] == nullptr) return;
    Mix_VolumeChunk(m_Chunks[static_cast<std::size_t>(slot)], MixerVolume(volume));
}

void SdlMixerBackend::Pause() {
    if (!m_Open) return;
    m_Paused = true;
    // Pausing channels does not stop the music hook, which needs its own flag below. It also
    // affects only channels already in use, so m_Paused tells PlaySound to pause those started
    // later.
    Mix_Pause(-1);
    std::lock_guard lock(m_Music->mutex);
    m_Music->paused = true;
}

void SdlMixerBackend::Resume() {
    if (!m_Open) return;
    m_Paused = false;
    Mix_Resume(-1);
    std::lock_guard lock(m_Music->mutex);
    m_Music->paused = false;
}

bool SdlMixerBackend::IsSoundPlaying(int slot) const {
    // SDL_mixer counts a paused channel as playing.
    return m_Open && ValidSlot(slot) && Mix_Playing(slot) != 0;
}

int SdlMixerBackend::PlayingChannelCount() const {
    return m_Open ? Mix_Playing(-1) : 0;
}

int SdlMixerBackend::EffectiveSoundVolume(int slot) const {
    if (!m_Open || !ValidSlot(slot) || m_Chunks[static_cast<std::size_t>(slot)] == nullptr)
        return 0;
    // A volume of -1 reads without changing. With all sounds at 50 and the slot at 50, this is 64
    // * 64 / 128 = 32.
    return Mix_Volume(slot, -1) * Mix_VolumeChunk(m_Chunks[static_cast<std::size_t>(slot)], -1) /
           MIX_MAX_VOLUME;
}

float SdlMixerBackend::MusicGain() {
    std::lock_guard lock(m_Music->mutex);
    return m_Music->gain;
}

}  // namespace platform
