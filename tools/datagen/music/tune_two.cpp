// "Night Drift": the calm tune. A pad-and-bell intro, a flute theme over a half-time groove,
// a rising second theme, the first theme again in thirds, and a quiet close; 32 bars, 64
// seconds.

#include "music/tunes.h"

namespace datagen::music {

namespace {

// Each entry is a chord and its length, with 16 units to a bar, so four entries fill the intro's
// four bars.
constexpr const char* kIntroChords = "Am:16 F:16 C:16 G:16";
constexpr const char* kThemeChords = "Am:16 F:16 C:16 G:16 | Am:16 F:16 G:16 E:16";
// Every bar adds up to 16, as in 6 + 2 + 4 + 4 for the first, and lies over one chord of the line
// above; keep both in step. The closing G#4 is the third of the E chord and leads back to Am.
constexpr const char* kTheme =
    "E5:6 D5:2 C5:4 B4:4 | A4:8 C5:4 F5:4 | E5:6 D5:2 E5:4 G5:4 | D5:12 B4:4 | "
    "C5:6 B4:2 A4:4 C5:4 | F5:6 E5:2 D5:4 C5:4 | B4:4 D5:4 G5:4 F5:4 | E5:12 G#4:4 |";

constexpr const char* kSecondChords = "F:16 G:16 Em:16 Am:16 | Dm:16 G:16 C:16 E:16";
constexpr const char* kSecond =
    "A5:8 G5:4 F5:4 | G5:8 F5:4 D5:4 | E5:8 D5:4 B4:4 | C5:12 E5:4 | "
    "F5:8 E5:4 D5:4 | B4:4 D5:4 G5:8 | E5:4 G5:4 C6:8 | B5:8 G#5:4 E5:4 |";

constexpr const char* kCloseChords = "Am:16 F:16 E:16 E7:16";
// The last bar hangs on G#4, the third of E7, instead of coming home to A, so a return to the
// intro's Am resolves it.
constexpr const char* kClose = "C5:4 B4:4 A4:8 | A4:4 C5:4 F5:8 | E5:8 D5:4 B4:4 | G#4:8 r:8 |";

}  // namespace

Tune TuneTwo() {
    Tune t;
    t.name = "Night Drift";
    // In XM timing a tick lasts 2.5 / bpm seconds, so a row takes 6 * 2.5 / 120 = 0.125 s, and a
    // bar of 16 rows 2 s.
    t.speed = 6;
    t.bpm = 120;
    t.keyRoot = 9;  // A minor
    t.minor = true;
    t.lead = kFlute;
    t.counter = kHarmony;
    t.bass = kSubBass;
    t.comp = kBell;
    t.leadVolume = 54;
    t.counterVolume = 28;
    t.bassVolume = 60;
    t.compVolume = 30;
    t.padVolume = 24;
    // The bar counts must match the strings: 4 + 8 + 8 + 8 + 4 = 32. Fields left out keep their
    // defaults, so the intro names no lead. The theme strings serve two sections, so an edit to
    // them changes both.
    t.sections = {
        {.bars = 4,
         .chords = kIntroChords,
         .bass = BassStyle::Long,
         .comp = CompStyle::Broken,
         .pad = true},
        {.bars = 8,
         .chords = kThemeChords,
         .lead = kTheme,
         .bass = BassStyle::Long,
         .comp = CompStyle::Broken,
         .pad = true,
         .groove = Groove::Half,
         .crash = true},
        {.bars = 8,
         .chords = kSecondChords,
         .lead = kSecond,
         .harmonyDegrees = -2,
         .bass = BassStyle::Pulse,
         .comp = CompStyle::Broken,
         .pad = true,
         .groove = Groove::HalfBusy,
         .crash = true,
         .fill = true},
        {.bars = 8,
         .chords = kThemeChords,
         .lead = kTheme,
         .harmonyDegrees = -2,
         .bass = BassStyle::Pulse,
         .comp = CompStyle::Broken,
         .pad = true,
         .groove = Groove::HalfBusy,
         .crash = true},
        {.bars = 4,
         .chords = kCloseChords,
         .lead = kClose,
         .bass = BassStyle::Long,
         .comp = CompStyle::Broken,
         .pad = true,
         .groove = Groove::Half},
    };
    return t;
}

}  // namespace datagen::music
