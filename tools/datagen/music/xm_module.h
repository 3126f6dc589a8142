#pragma once
// An in-memory FastTracker 2 extended module (XM 1.04) and its writer. Only what the game's
// music needs: linear frequency table, 16-bit samples, volume envelopes, auto-vibrato.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen::xm {

inline constexpr uint8_t kKeyOff = 97;  // the note value that releases a note

// Effect numbers used by the music (the pattern editor's letters).
inline constexpr uint8_t kFxArpeggio = 0x0;
inline constexpr uint8_t kFxVibrato = 0x4;
inline constexpr uint8_t kFxPositionJump = 0xB;  // Bxx: continue at order xx
inline constexpr uint8_t kFxSetSpeed = 0xF;      // Fxx: below 0x20 ticks per row, else BPM

struct Cell {
    uint8_t note = 0;        // 1 = C-0 ... 96 = B-7, kKeyOff, 0 = none
    uint8_t instrument = 0;  // 1-based, 0 = none
    uint8_t volume = 0;      // volume column byte: 0x10 + 0..64 sets the volume, 0 = none
    uint8_t effect = 0;
    uint8_t param = 0;

    bool HasEffect() const { return effect != 0 || param != 0; }
    bool operator==(const Cell&) const = default;
};

struct Pattern {
    int rows = 64;
    int channels = 0;
    std::vector<Cell> cells;  // row-major

    Pattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(rowCount * channelCount) {}
    Cell& At(int row, int channel) { return cells[row * channels + channel]; }
    const Cell& At(int row, int channel) const { return cells[row * channels + channel]; }
    bool operator==(const Pattern&) const = default;
};

struct Sample {
    std::string name;
    std::vector<int16_t> data;
    uint32_t loopStart = 0;   // in sample frames
    uint32_t loopLength = 0;  // 0 = no loop (forward loop otherwise)
    uint8_t volume = 64;
    int8_t finetune = 0;  // 1/128 semitone
    uint8_t panning = 128;
    int8_t relativeNote = 0;
};

struct Envelope {
    struct Point {
        uint16_t tick;
        uint16_t value;  // 0..64
    };
    std::vector<Point> points;  // at most 12; empty = envelope off
    int sustain = -1;           // point index, -1 = none
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;
    std::array<uint8_t, 96> keymap{};  // sample index for each note
    Envelope volumeEnvelope;
    uint16_t fadeout = 0;  // volume lost per tick after key-off, of 32768
    uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;  // ticks per row
    int bpm = 125;
    int restartOrder = 0;
    std::vector<uint8_t> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

// The module as XM file bytes.
std::string Serialize(const Module& module);

}  // namespace datagen::xm
