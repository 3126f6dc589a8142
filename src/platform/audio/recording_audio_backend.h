#pragma once
// An audio backend without output: it records every call ("PlaySound 3", "SetMusicVolume 0")
// and keeps the state the calls leave, and can be told to fail. For tests and for runs without
// sound that still want to see what the game played.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform {

class RecordingAudioBackend final : public AudioBackend {
public:
    uint32_t Version() const override { return m_Version; }
    AudioResult Open() override;
    void Close() override;
    AudioResult LoadMusic(const std::string& path) override;
    AudioResult LoadSound(int slot, const std::string& path) override;
    AudioResult PlayMusic(bool restart) override;
    AudioResult PlaySound(int slot) override;
    AudioResult SetMusicOrder(int order) override;
    int MusicOrder() override { return m_MusicLoaded ? m_MusicOrder : -1; }
    void SetMusicVolume(int volume) override;
    void SetSoundVolume(int volume) override;
    void SetSlotVolume(int slot, int volume) override;
    void Pause() override;
    void Resume() override;

    // Failures to act out.
    void SetVersion(uint32_t version) { m_Version = version; }
    void FailOpen(bool fail) { m_FailOpen = fail; }
    // Loading a path that ends with `suffix` fails with a format error.
    void FailLoadOf(const std::string& suffix) { m_FailingLoads.insert(suffix); }
    void FailPlayOf(int slot) { m_FailingPlays.insert(slot); }
    // The module has this many orders (SetMusicOrder beyond them fails).
    void SetOrderCount(int count) { m_OrderCount = count; }

    const std::vector<std::string>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    bool IsOpen() const { return m_Open; }
    bool IsPaused() const { return m_Paused; }
    bool MusicPlaying() const { return m_MusicPlaying; }
    int MusicVolume() const { return m_MusicVolume; }
    int SoundVolume() const { return m_SoundVolume; }
    int SlotVolume(int slot) const;
    bool SlotLoaded(int slot) const;
    // The path loaded into a slot ("" when empty).
    std::string SlotPath(int slot) const;
    // How many times a slot was started.
    int StartCount(int slot) const;

private:
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }
    bool LoadFails(const std::string& path) const;

    uint32_t m_Version = kAudioLayerVersion;
    bool m_FailOpen = false;
    std::set<std::string> m_FailingLoads;
    std::set<int> m_FailingPlays;
    int m_OrderCount = 32;

    std::vector<std::string> m_Calls;
    bool m_Open = false;
    bool m_Paused = false;
    bool m_MusicLoaded = false;
    bool m_MusicPlaying = false;
    int m_MusicOrder = 0;
    int m_MusicVolume = kMaxVolume;
    int m_SoundVolume = kMaxVolume;
    std::array<std::string, kSoundSlotCount> m_SlotPaths{};
    std::array<int, kSoundSlotCount> m_SlotVolumes{};
    std::array<int, kSoundSlotCount> m_StartCounts{};
};

}  // namespace platform
