// "Skyline Run": the upbeat tune. Intro, a theme, the theme in thirds, a bridge over held
// chords, the theme in sixths, and a turnaround back to the intro; 40 bars, 64 seconds.

#include "music/tunes.h"

namespace datagen::music {

namespace {

// Eight bars. The seventh is split between F and G, eight rows each; the "|" signs only group the
// text.
constexpr const char* kThemeChords = "C:16 G:16 Am:16 F:16 | C:16 G:16 F:8 G:8 | C:16";
// Tokens without a length repeat the last one, so "E5:2 G5" is two notes of two rows. The closing
// run G4 A4 B4 D5 leads into the next section.
constexpr const char* kTheme =
    "E5:2 G5 C6:4 B5:2 G5 E5:4 | D5:2 G5 B5:4 A5:2 G5 D5:4 | "
    "C5:2 E5 A5:4 G5:2 E5 C5 E5 | F5:4 A5 G5:2 F5 E5 D5 | "
    "E5:2 G5 C6:4 D6:2 C6 G5:4 | B5:2 D6 G6:4 F6:2 D6 B5:4 | "
    "A5:4 C6 B5 D6 | C6:6 r:2 G4:2 A4 B4 D5 |";

// G7 has the same lowest three tones as G, so the pads strike the same notes again in the last
// bar.
constexpr const char* kBridgeChords = "Am:16 F:16 C:16 G:16 | Dm:16 F:16 G:16 G7:16";
constexpr const char* kBridge =
    "A5:6 G5:2 E5:4 C5:4 | F5:6 E5:2 F5:2 A5:2 C6:4 | G5:6 E5:2 C5:4 E5:4 | D5:8 B4:4 D5:4 | "
    "F5:6 E5:2 D5:4 F5:4 | A5:6 G5:2 F5:4 A5:4 | B5:4 A5:4 G5:4 B5:4 | D6:12 r:4 |";

constexpr const char* kOutroChords = "F:16 G:16 C:16 G:16";
// The final "r:16" is needed: the melody has to fill all 64 rows of the section.
constexpr const char* kOutro = "A5:4 C6 A5 F5 | G5:4 B5 D6 B5 | C6:12 r:4 | r:16 |";

}  // namespace

// The sections add up to 40 bars, or 640 rows and 20 patterns. WriteMusic insists on that number,
// so a change in length has to be matched there.
Tune TuneOne() {
    Tune t;
    t.name = "Skyline Run";
    t.speed = 6;
    // A tick lasts 2.5 / 150 s, so a row of six takes 0.1 s and a beat of four rows 0.4 s.
    t.bpm = 150;
    // Steers only the harmony voice; changing it does not transpose the tune.
    t.keyRoot = 0;  // C major
    t.lead = kLead;
    t.counter = kHarmony;
    t.bass = kBass;
    t.comp = kChip;
    t.leadVolume = 54;
    t.counterVolume = 32;
    t.bassVolume = 56;
    t.compVolume = 22;
    t.padVolume = 18;
    // Fields left out keep their defaults, so the bridge, with no comp style, silences that
    // channel.
    t.sections = {
        {.bars = 4,
         .chords = "C:16 G:16 Am:16 F:16",
         .bass = BassStyle::Octaves,
         .comp = CompStyle::ChipArp,
         .groove = Groove::Intro,
         .crash = true,
         .fill = true},
        {.bars = 8,
         .chords = kThemeChords,
         .lead = kTheme,
         .bass = BassStyle::Octaves,
         .comp = CompStyle::ChipArp,
         .groove = Groove::Drive,
         .crash = true},
        {.bars = 8,
         .chords = kThemeChords,
         .lead = kTheme,
         .harmonyDegrees = -2,
         .bass = BassStyle::Octaves,
         .comp = CompStyle::ChipArp,
         .groove = Groove::Break,
         .crash = true,
         .fill = true},
        {.bars = 8,
         .chords = kBridgeChords,
         .lead = kBridge,
         .bass = BassStyle::Drive,
         .pad = true,
         .groove = Groove::Drive,
         .crash = true,
         .fill = true},
        {.bars = 8,
         .chords = kThemeChords,
         .lead = kTheme,
         .harmonyDegrees = -5,
         .bass = BassStyle::Octaves,
         .comp = CompStyle::ChipArp,
         .pad = true,
         .groove = Groove::Break,
         .crash = true},
        {.bars = 4,
         .chords = kOutroChords,
         .lead = kOutro,
         .harmonyDegrees = -2,
         .bass = BassStyle::Octaves,
         .comp = CompStyle::ChipArp,
         .groove = Groove::Drive,
         .fill = true},
    };
    return t;
}

}  // namespace datagen::music
