#pragma once
// A tracker module (MOD, XM, IT, S3M) decoded by libopenmpt: rendered to 16-bit stereo, looping
// for ever, positioned by order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct openmpt_module;

namespace platform {

inline constexpr int kMusicSampleRate = 44100;

class ModulePlayer {
public:
    ModulePlayer() = default;
    ~ModulePlayer();
    ModulePlayer(ModulePlayer&& other) noexcept;
    ModulePlayer& operator=(ModulePlayer&& other) noexcept;
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // Reads and decodes a module file; the player loops it without end.
    AudioResult LoadFile(const std::string& path);
    AudioResult LoadMemory(const std::vector<uint8_t>& bytes);
    bool Loaded() const { return m_Module != nullptr; }
    void Unload();

    // Renders `frames` stereo frames at kMusicSampleRate into `out` (2 samples a frame), scaled
    // by gain 0..1; silence where the module has nothing to give.
    void Render(int16_t* out, std::size_t frames, float gain);

    // Moves to row 0 of an order; fails for an order the module does not have.
    AudioResult SetOrder(int order);
    // The current order; -1 without a module.
    int Order() const;
    int OrderCount() const;

private:
    ::openmpt_module* m_Module = nullptr;
};

// Renders `seconds` of a module file from the start of `order` into interleaved stereo
// samples (empty when the file cannot be played from there).
std::vector<int16_t> RenderModuleFile(const std::string& path, int order, double seconds);

}  // namespace platform
