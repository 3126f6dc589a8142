#pragma once
// The music's instruments: synthesised samples and their envelopes.

#include <vector>

#include "music/xm_module.h"

namespace datagen::music {

// Instrument numbers as the patterns use them (1-based, as in the module).
enum InstrumentId : uint8_t {
    kLead = 1,  // bright pulse lead
    kHarmony,   // soft, rounder square for second voices
    kBass,      // plucked, filtered saw
    kChip,      // short square for arpeggiated chords
    kPad,       // slow, chorused saw strings
    kBell,      // electric-piano bell, decaying
    kSubBass,   // round sine bass
    kFlute,     // breathy sine lead with delayed vibrato
    kKick,
    kSnare,
    kClosedHat,
    kOpenHat,
    kCrash,
};

std::vector<xm::Instrument> MakeInstruments();

}  // namespace datagen::music
