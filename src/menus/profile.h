#pragma once
// One player's record: name, per-pack progress and one saved game.

#include <array>
#include <cstdint>

inline constexpr int MAX_PROFILES = 7;
inline constexpr int kPackCount = 4;
inline constexpr int kProfileNameBytes = 128;  // zero-terminated
inline constexpr int kStoredNameBytes = 20;    // what the settings file keeps
inline constexpr int kTypedNameChars = 12;     // what the name entry accepts

struct CProfile {
    std::array<char, kProfileNameBytes> name{};
    std::array<int32_t, kPackCount> currentLevel{};  // the level last started, per pack
    std::array<int32_t, kPackCount> bestLevel{};     // the highest level started, per pack
    int32_t savedScore = 0;                          // score at the start of the saved level
    int32_t savedPack = 0;
    int32_t savedLevel = 0;  // 0: no saved game
    int32_t savedLives = 0;
    std::array<int32_t, kPackCount> packFinished{};
    int32_t savedSuperCharge = 0;

    // A new profile: level 1 everywhere, nothing saved.
    void ResetProgress() {
        currentLevel.fill(1);
        bestLevel.fill(1);
        savedScore = savedPack = savedLevel = savedLives = savedSuperCharge = 0;
        packFinished.fill(0);
    }
};
