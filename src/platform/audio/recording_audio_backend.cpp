/*
 * Stands in for a real sound output by keeping state and noting calls, without producing sound.
 * Each operation first passes its name and arguments to Record and only then checks whether it can
 * succeed, so refused calls are noted as well. Loads and plays need an open output, and plays also
 * need something loaded. Failures can be set up for opening, for certain paths and for certain
 * slots, and the query methods at the end show the resulting state.
 */
#include "platform/audio/recording_audio_backend.h"

#include <algorithm>

namespace platform {
namespace {
bool ValidSlot(int slot) {
    return slot >= 0 && slot < kSoundSlotCount;
}
}  // namespace

AudioResult RecordingAudioBackend::Open() {
    Record("Open");
    if (m_FailOpen) return {AudioError::NoDevice, "no audio device (recording backend)"};
    m_Open = true;
    m_Paused = false;
    // Each successful opening puts the slots back to full volume, while the music and sound
    // volumes keep their values.
    m_SlotVolumes.fill(kMaxVolume);
    return {};
}

void RecordingAudioBackend::Close() {
    Record("Close");
    m_Open = false;
    m_MusicLoaded = false;
    m_MusicPlaying = false;
    // An empty path is what marks a slot as unloaded. Start counts are not cleared, so they can
    // still be read after closing.
    m_SlotPaths.fill("");
}

// Matches by the end of the path, so an entry "b.wav" makes "a/b.wav" fail. The length is compared
// first because the subtraction would wrap round for a path shorter than the entry.
bool RecordingAudioBackend::LoadFails(const std::string& path) const {
    return std::any_of(m_FailingLoads.begin(), m_FailingLoads.end(), [&](const std::string& s) {
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    });
}

AudioResult RecordingAudioBackend::LoadMusic(const std::string& path) {
    Record("LoadMusic " + path);
    if (!m_Open) return {AudioError::NotInitialised, "not open"};
    // A failed load returns before any state changes, so music loaded earlier stays loaded.
    if (LoadFails(path)) return {AudioError::Format, "cannot decode " + path};
    m_MusicLoaded = true;
    m_MusicOrder = 0;
    return {};
}

AudioResult RecordingAudioBackend::LoadSound(int slot, const std::string& path) {
    Record("LoadSound " + std::to_string(slot) + " " + path);
    if (!m_Open) return {AudioError::NotInitialised, "not open"};
    if (!ValidSlot(slot)) return {AudioError::NotLoaded, "no slot"};
    if (LoadFails(path)) return {AudioError::Format, "cannot decode " + path};
    m_SlotPaths[static_cast<std::size_t>(slot)] = path;
    return {};
}

AudioResult RecordingAudioBackend::PlayMusic(bool restart) {
    Record(std::string("PlayMusic ") + (restart ? "restart" : "continue"));
    if (!m_Open) return {AudioError::NotInitialised, "not open"};
    if (!m_MusicLoaded) return {AudioError::NotLoaded, "no music"};
    // Continuing keeps the order that was last set; only a restart goes back to 0.
    if (restart) m_MusicOrder = 0;
    m_MusicPlaying = true;
    return {};
}

AudioResult RecordingAudioBackend::PlaySound(int slot) {
    Record("PlaySound " + std::to_string(slot));
    if (!m_Open) return {AudioError::NotInitialised, "not open"};
    // SlotLoaded also rejects slot numbers out of range, which keeps the array access below within
    // bounds.
    if (!SlotLoaded(slot)) return {AudioError::NotLoaded, "empty slot"};
    // A refused play returns before the counter, so StartCount counts only successful starts.
    if (m_FailingPlays.count(slot) != 0) return {AudioError::Playback, "refused"};
    ++m_StartCounts[static_cast<std::size_t>(slot)];
    return {};
}

AudioResult RecordingAudioBackend::SetMusicOrder(int order) {
    Record("SetMusicOrder " + std::to_string(order));
    if (!m_Open) return {AudioError::NotInitialised, "not open"};
    if (!m_MusicLoaded) return {AudioError::NotLoaded, "no music"};
    if (order < 0 || order >= m_OrderCount) return {AudioError::Position, "no such order"};
    m_MusicOrder = order;
    return {};
}

// The volume setters store the value as given, without clamping, and work even when the output is
// closed.
void RecordingAudioBackend::SetMusicVolume(int volume) {
    Record("SetMusicVolume " + std::to_string(volume));
    m_MusicVolume = volume;
}

void RecordingAudioBackend::SetSoundVolume(int volume) {
    Record("SetSoundVolume " + std::to_string(volume));
    m_SoundVolume = volume;
}

void RecordingAudioBackend::SetSlotVolume(int slot, int volume) {
    Record("SetSlotVolume " + std::to_string(slot) + " " + std::to_string(volume));
    // A slot out of range is noted but changes nothing.
    if (ValidSlot(slot)) m_SlotVolumes[static_cast<std::size_t>(slot)] = volume;
}

void RecordingAudioBackend::Pause() {
    Record("Pause");
    m_Paused = true;
}

void RecordingAudioBackend::Resume() {
    Record("Resume");
    m_Paused = false;
}

// An invalid slot gives 0, the same as a slot set to silence.
int RecordingAudioBackend::SlotVolume(int slot) const {
    return ValidSlot(slot) ? m_SlotVolumes[static_cast<std::size_t>(slot)] : 0;
}

bool RecordingAudioBackend::SlotLoaded(int slot) const {
    // The range check must come first, since it guards the array index.
    return ValidSlot(slot) && !m_SlotPaths[static_cast<std::size_t>(slot)].empty();
}

std::string RecordingAudioBackend::SlotPath(int slot) const {
    return ValidSlot(slot) ? m_SlotPaths[static_cast<std::size_t>(slot)] : std::string();
}

int RecordingAudioBackend::StartCount(int slot) const {
    return ValidSlot(slot) ? m_StartCounts[static_cast<std::size_t>(slot)] : 0;
}

}  // namespace platform
