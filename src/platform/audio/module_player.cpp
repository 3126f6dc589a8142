/*
 * Wraps one libopenmpt module handle with sole ownership. Both loaders end in LoadMemory, which
 * replaces the handle, and SetOrder and Render then act on that handle's play position. Without a
 * module the queries give fixed answers and Render writes silence. There is no locking here, so a
 * caller that renders on another thread must guard the object itself.
 */
#include "platform/audio/module_player.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <utility>

#include "platform/os/file_io.h"

namespace platform {

ModulePlayer::~ModulePlayer() {
    Unload();
}

ModulePlayer::ModulePlayer(ModulePlayer&& other) noexcept
    : m_Module(std::exchange(other.m_Module, nullptr)) {}

ModulePlayer& ModulePlayer::operator=(ModulePlayer&& other) noexcept {
    if (this != &other) {
        Unload();
        m_Module = std::exchange(other.m_Module, nullptr);
    }
    return *this;
}

void ModulePlayer::Unload() {
    if (m_Module != nullptr) openmpt_module_destroy(m_Module);
    m_Module = nullptr;
}

// An unreadable file returns before LoadMemory, so the module loaded earlier stays; a file that
// reads but does not decode leaves the player empty.
AudioResult ModulePlayer::LoadFile(const std::string& path) {
    // Read as any data file is: a pipe or a folder of that name is refused, never waited on.
    const os::FileRead file = os::ReadFile(path);
    if (file.status != os::ReadStatus::Read) {
        std::string detail = "cannot open " + path;
        if (!file.error.empty()) detail += ": " + file.error;
        return {AudioError::FileOpen, detail};
    }
    AudioResult result = LoadMemory(file.bytes);
    if (!result) result.detail = path + ": " + result.detail;
    return result;
}

AudioResult ModulePlayer::LoadMemory(const std::vector<uint8_t>& bytes) {
    Unload();
    int error = 0;
    const char* message = nullptr;
    m_Module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, &error, &message, nullptr);
    if (m_Module == nullptr) {
        AudioResult result{AudioError::Format, message != nullptr ? message : "not a module"};
        openmpt_free_string(message);
        return result;
    }
    openmpt_free_string(message);
    // -1 repeats without end; with the library's default of 0 the module would play once and then
    // run dry.
    openmpt_module_set_repeat_count(m_Module, -1);
    return {};
}

void ModulePlayer::Render(int16_t* out, std::size_t frames, float gain) {
    std::size_t done = 0;
    if (m_Module != nullptr) {
        // A read may give fewer frames than asked. If 600 of 1024 arrive, the next read asks for
        // 424 and writes from out + 1200, as a frame is two samples.
        while (done < frames) {
            const std::size_t got = openmpt_module_read_interleaved_stereo(
                m_Module, kMusicSampleRate, frames - done, out + 2 * done);
            if (got == 0) break;
            done += got;
        }
    }
    std::fill(out + 2 * done, out + 2 * frames, int16_t{0});
    if (gain >= 1.0f) return;
    // Only decoded samples are scaled, truncating toward zero: 101 at gain 0.5 becomes 50.
    for (std::size_t i = 0; i < 2 * done; ++i)
        out[i] = static_cast<int16_t>(static_cast<float>(out[i]) * gain);
}

AudioResult ModulePlayer::SetOrder(int order) {
    if (m_Module == nullptr) return {AudioError::NotLoaded, "no module"};
    if (order < 0 || order >= OrderCount())
        return {AudioError::Position, "the module has no order " + std::to_string(order)};
    openmpt_module_set_position_order_row(m_Module, order, 0);
    // The seek returns a time, not an error, so reading the order back shows whether it took
    // effect.
    if (openmpt_module_get_current_order(m_Module) != order)
        return {AudioError::Position, "order " + std::to_string(order) + " cannot be played"};
    return {};
}

int ModulePlayer::Order() const {
    return m_Module != nullptr ? openmpt_module_get_current_order(m_Module) : -1;
}

int ModulePlayer::OrderCount() const {
    return m_Module != nullptr ? openmpt_module_get_num_orders(m_Module) : 0;
}

std::vector<int16_t> RenderModuleFile(const std::string& path, int order, double seconds) {
    ModulePlayer player;
    if (!player.LoadFile(path) || !player.SetOrder(order)) return {};
    // Half a second gives 22050 frames, so 44100 samples.
    const auto frames = static_cast<std::size_t>(seconds * kMusicSampleRate);
    std::vector<int16_t> samples(2 * frames);
    player.Render(samples.data(), frames, 1.0f);
    return samples;
}

}  // namespace platform
