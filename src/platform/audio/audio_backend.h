#pragma once
// The sound output under the game's audio object: one music module and numbered sound slots,
// each slot playing on a channel of its own. SDL_mixer with libopenmpt for the game; a
// recording backend for tests.

#include <cstdint>
#include <string>

namespace platform {

// The version of this audio layer. The game checks that the backend it runs on reports it.
inline constexpr uint32_t kAudioLayerVersion = 0x00010000;

inline constexpr int kSoundSlotCount = 40;
inline constexpr int kMaxVolume = 100;

// Why an audio operation failed; the number goes into the game's messages.
enum class AudioError : int {
    None = 0,
    NoDevice = 1,        // no output device could be opened
    FileOpen = 2,        // the file cannot be read
    Format = 3,          // the file is not a sound or module the backend can decode
    NotLoaded = 4,       // nothing is loaded in that slot
    Position = 5,        // the module has no such order
    NotInitialised = 6,  // the output is not open
    Playback = 7,        // the mixer refused to start the channel
};

struct AudioResult {
    AudioError error = AudioError::None;
    std::string detail;  // the library's own words, for the log
    explicit operator bool() const { return error == AudioError::None; }
    int Code() const { return static_cast<int>(error); }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual uint32_t Version() const { return kAudioLayerVersion; }

    // Opens the output (44100 Hz stereo) with one channel per sound slot.
    virtual AudioResult Open() = 0;
    // Stops everything, frees what was loaded and closes the output.
    virtual void Close() = 0;

    // Loads the module that PlayMusic plays in a loop.
    virtual AudioResult LoadMusic(const std::string& path) = 0;
    // Loads a sound file into a slot (0 .. kSoundSlotCount - 1).
    virtual AudioResult LoadSound(int slot, const std::string& path) = 0;

    // Stops the music and plays it again: from order 0 when `restart`, else from where it was.
    virtual AudioResult PlayMusic(bool restart) = 0;
    // Stops the slot's sound and plays it again from its start on the slot's own channel, so a
    // sound never overlaps itself.
    virtual AudioResult PlaySound(int slot) = 0;
    // Moves the music to the start of an order.
    virtual AudioResult SetMusicOrder(int order) = 0;
    // The order the music plays now; -1 without music.
    virtual int MusicOrder() = 0;

    // Volumes 0 .. kMaxVolume: the music's gain, the volume of all sounds, and a slot's own
    // volume (applied on top of the volume of all sounds; kMaxVolume unless set).
    virtual void SetMusicVolume(int volume) = 0;
    virtual void SetSoundVolume(int volume) = 0;
    virtual void SetSlotVolume(int slot, int volume) = 0;

    // Pauses and resumes all output, music and sounds.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

}  // namespace platform
