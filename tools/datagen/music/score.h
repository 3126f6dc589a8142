#pragma once
// The music's score: tunes written as sections of chords, melodies and grooves, and the
// arranger that turns them into the module's patterns.
//
// Melody text: whitespace-separated tokens NOTE:ROWS, with NOTE a pitch such as C5, F#4 or
// Bb3 (C4 is middle C), "r" for a rest (the note is released) or "-" to hold on; ROWS is the
// length in rows and may be left out to repeat the last one. "|" marks a bar line; every bar
// must fill exactly kRowsPerBar rows, which the arranger checks.
//
// Chord text: tokens CHORD:ROWS with CHORD a root and a quality: "C", "Am", "G7", "Dm7",
// "Fmaj7", "Esus4".

#include <string>
#include <vector>

#include "music/instruments.h"
#include "music/xm_module.h"

namespace datagen::music {

inline constexpr int kRowsPerBar = 16;  // four beats of four rows
inline constexpr int kRowsPerPattern = 2 * kRowsPerBar;

enum class BassStyle {
    None,
    Octaves,  // eighth notes jumping between the root and its octave
    Drive,    // eighth notes on the root, the octave at the end of the bar
    Long,     // the root held on beat 1, the fifth on beat 3
    Pulse,    // the root on beats 1 and 3 and the and of 2 and 4
};

enum class CompStyle {
    None,
    ChipArp,  // a short square plays the chord as a fast arpeggio, struck every eighth
    Broken,   // a bell plays the chord tones up and down in eighths
};

enum class Groove {
    None,
    Intro,     // kick on 1 and 3, off-beat hats
    Drive,     // four on the floor, backbeat snare, eighth hats
    Break,     // syncopated kick, sixteenth hats
    Half,      // half-time: kick on 1, snare on 3
    HalfBusy,  // half-time with more kick and hats
};

struct Section {
    int bars = 2;
    std::string chords{};
    std::string lead{};      // empty: no lead
    std::string counter{};   // empty: none, unless harmonyDegrees is set
    int harmonyDegrees = 0;  // the counter voice doubles the lead this many scale steps away
    BassStyle bass = BassStyle::None;
    CompStyle comp = CompStyle::None;
    bool pad = false;  // held chords on three channels
    Groove groove = Groove::None;
    bool crash = false;  // a crash cymbal on the first beat
    bool fill = false;   // a snare fill in the last bar
};

struct Tune {
    std::string name;
    int speed = 6;  // ticks per row
    int bpm = 125;
    int keyRoot = 0;     // pitch class of the key: 0 = C ... 11 = B
    bool minor = false;  // natural minor, else major (for the harmony voice)
    InstrumentId lead = kLead;
    InstrumentId counter = kHarmony;
    InstrumentId bass = kBass;
    InstrumentId comp = kChip;
    int leadVolume = 48, counterVolume = 30, bassVolume = 50, compVolume = 24, padVolume = 18;
    std::vector<Section> sections;
};

// The module's channels.
enum Channel {
    kChLead,
    kChCounter,
    kChBass,
    kChComp,
    kChPad1,
    kChPad2,
    kChPad3,
    kChKick,
    kChSnare,
    kChHats,
    kChannelCount
};

// Appends the tune's patterns and orders to `module`. The tune's first row sets its speed and
// tempo, and its last row jumps back to its own first order, so it loops on its own. Returns
// false after printing the reason when the score does not add up.
bool ArrangeTune(const Tune& tune, xm::Module& module);

}  // namespace datagen::music
