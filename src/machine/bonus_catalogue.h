#pragma once
// The 29 bonus kinds, numbered 0 to 28 as the level files, the editor's counters, the drops,
// the catch and the heads-up icons number them: each kind's short label (the editor's name),
// the points it scores when caught, its sound and whether its floating text is red.

#include <array>
#include <cstdint>

inline constexpr int kBonusKindCount = 29;

// Kinds that other code names.
enum BonusKind : uint8_t {
    BONUS_MISSILE = 0,
    BONUS_TRIPLE = 1,
    BONUS_MAGNET = 2,
    BONUS_FIRE_BALL = 3,
    BONUS_MACHINE_GUN = 4,
    BONUS_GUN = 5,
    BONUS_SMALL_BALL = 6,
    BONUS_LARGE_BALL = 7,
    BONUS_WIDER = 8,
    BONUS_NARROWER = 9,
    BONUS_SPEED_UP = 10,
    BONUS_SPEED_DOWN = 11,
    BONUS_BOMBER = 12,
    BONUS_LIFE = 13,
    BONUS_WAVE = 14,
    BONUS_TOWERS = 15,
    BONUS_RANDOM = 16,
    BONUS_MILLS = 17,
    BONUS_SCORE_1000 = 18,
    BONUS_NEXT = 19,
    BONUS_NORMAL_BALL = 20,
    BONUS_CURVE_BALL = 21,
    BONUS_SHIELD = 22,
    BONUS_SCORE_2000 = 23,
    BONUS_SCORE_3000 = 24,
    BONUS_DOUBLE_BALL = 25,
    BONUS_HEXAGON = 26,
    BONUS_ION_CANNON = 27,
    BONUS_BATTERY = 28,
};

inline constexpr int kNoSound = -1;

struct BonusKindInfo {
    const char* label;  // the editor's name of the kind
    int32_t points;     // score of a catch; 0 for Random, which becomes another kind
    int32_t sound;      // sound of a catch; kNoSound when the launched object has its own
    bool red;           // the kind's floating text is red (a kind that hinders the player)
    bool sizeGroupA;    // the wide, low catch box; otherwise the tall one (group B)
};

// Battery: the sound of the third part differs (37 instead of 36).
inline constexpr std::array<BonusKindInfo, kBonusKindCount> kBonusCatalogue{{
    {"Missile", 500, 11, false, true},       {"Triple", 500, 13, false, true},
    {"Magnet", 300, 11, false, true},        {"F.Ball", 250, 31, false, true},
    {"M.Gun", 300, 11, false, false},        {"Gun", 400, 11, false, false},
    {"S.Ball", 350, 9, true, false},         {"L.Ball", 200, 8, false, false},
    {"Incr.", 150, 4, false, false},         {"Decr.", 250, 5, true, false},
    {"Sp. Up", 250, 6, false, false},        {"Sp. Down", 150, 7, true, false},
    {"Bomber", 750, kNoSound, false, false}, {"Life", 2000, 12, false, true},
    {"Wave", 1000, kNoSound, false, true},   {"Dot Con.", 450, 17, false, false},
    {"Random", 0, kNoSound, false, false},   {"Mills", 750, 10, false, true},
    {"S +1000", 1000, 14, false, false},     {"Next", 1000, 16, false, false},
    {"N.Ball", 400, 9, true, true},          {"Cr.Ball", 800, 32, true, true},
    {"Shield", 1250, 33, false, true},       {"S +2000", 2000, 14, false, false},
    {"S +3000", 3000, 14, false, false},     {"Doub.Ball", 600, 39, false, false},
    {"Hexagon", 750, 38, true, true},        {"Ion Can.", 700, 11, false, true},
    {"Battery", 500, 36, false, true},
}};
