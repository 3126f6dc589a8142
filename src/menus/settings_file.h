#pragma once
// The settings files of the settings folder: "config.cf4" (624 bytes: 8 setting bytes and seven
// 88-byte profile records) and the older "config.cfg" (456 bytes, room for two packs), read only
// when the current one is missing. Encoding and decoding are pure; the data-files object moves
// the values in and out of the game's objects.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "menus/profile.h"

struct SettingsRecord {
    bool windowed = false;
    uint8_t modeIndex = 0;
    bool want32Bit = true;
    uint8_t keySlider = 0;
    uint8_t mouseSlider = 0;
    uint8_t musicVolume = 0;
    uint8_t soundVolume = 0;
    int currentProfile = -1;  // the stored byte, 0..255 (-1 is stored and read back as 255)
    std::array<CProfile, MAX_PROFILES> profiles{};
    int lastProfile = -1;  // the last record in use
};

inline constexpr std::size_t kSettingsFileSize = 624;
// A file far larger than its layout is not a settings file.
inline constexpr std::size_t kMaxSettingsFileBytes = 64u << 10;
// The largest level number a record keeps.
inline constexpr int32_t kMaxStoredLevel = 255;
inline constexpr std::size_t kOldSettingsFileSize = 456;

std::vector<uint8_t> EncodeSettings(const SettingsRecord& settings);

// Reads the bytes over `settings`. A file shorter than its layout gives 0 for what it lacks.
// lastProfile is raised to the last record in use and otherwise kept as it was. Every value is
// clamped into the range the game computes with (levels 0..255, the pack 0..3, lives 0..255,
// finished flags 0 or 1, the super-charge 0..3, the score below the table's marker words, the
// sliders and volumes 0..100), and a current profile that names no record in use becomes -1.
void DecodeSettings(std::span<const uint8_t> bytes, SettingsRecord& settings);
// The older layout; afterwards every record in use gets packs 3 and 4 open at level 1.
void DecodeOldSettings(std::span<const uint8_t> bytes, SettingsRecord& settings);
