/*
 * Computes the instruments of the music module, with no recorded audio as input. A tonal one
 * starts as a ToneSpec whose spectra come from Pulse, Saw or Explicit, some of them passed through
 * LowPass; MakeTone renders it octave by octave through MakeToneZone, which sums sines and marks
 * the loop. Drums are rendered by Kick, Snare and Metal and finished in MakeDrum. MakeInstruments
 * joins both groups in one list and sets envelopes, fade-out and, for two of them, vibrato after
 * the samples are made.
 */
#include "music/instruments.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/synth.h"
#include "sounds/sound_parts.h"

namespace datagen::music {

namespace {

using synth::Buffer;
using synth::kPi;
using synth::kTwoPi;

// Tonal samples hold exactly kCycle frames per period at the note C-4, so every loop is a
// whole number of periods and closes without a seam. The sample rate that puts C-4 on
// 261.63 Hz is 66976 Hz: 36 semitones and 2/128 above the module's 8363 Hz base.
constexpr int kCycle = 256;
// Together these give about 66964 Hz, so a period of 256 frames sounds at about 261.6 Hz on C-4.
// One finetune step is 1/128 of a semitone.
constexpr int8_t kToneRelativeNote = 36;
constexpr int8_t kToneFinetune = 2;
constexpr int kC4 = 49;  // the module's note number of C-4

// Drums are one-shot recordings at 44.1 kHz: 29 semitones less 27/128 above 8363 Hz.
constexpr int8_t kDrumRelativeNote = 29;
// 29 - 27/128 is 28.789 semitones, a factor of about 5.275, hence about 44112 Hz.
constexpr int8_t kDrumFinetune = -27;

double RateFor(int8_t relativeNote, int8_t finetune) {
    return 8363.0 * std::pow(2.0, (relativeNote + finetune / 128.0) / 12.0);
}

// Frequency of a tonal sample's fundamental when played at this note; 12 notes double it, so note
// 61 gives about 523 Hz.
double NoteFrequency(int note) {
    return RateFor(kToneRelativeNote, kToneFinetune) / kCycle * std::pow(2.0, (note - kC4) / 12.0);
}

using Harmonics = std::vector<double>;  // amplitude of harmonic h + 1

// Fourier amplitudes of a pulse wave without its constant part; a negative value inverts that
// sine. With duty 0.5 the even harmonics vanish up to rounding, while harmonic 1 is 0.637 and
// harmonic 3 is -0.212.
Harmonics Pulse(double duty, int count) {
    Harmonics h(count);
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        h[i] = 2.0 / (n * kPi) * std::sin(kPi * n * duty);
    }
    return h;
}

// Falls as 1/n with alternating sign: 0.637, -0.318, 0.212 and so on, which summed as sines make a
// rising ramp.
Harmonics Saw(int count) {
    Harmonics h(count);
    for (int i = 0; i < count; ++i)
        h[i] = (i % 2 == 0 ? 1.0 : -1.0) * 2.0 / (kPi * (i + 1));
    return h;
}

Harmonics Explicit(std::initializer_list<double> values) {
    return Harmonics(values);
}

// A second-order low-pass applied to the spectrum, at `cutoff` Hz for the note C-4.
Harmonics LowPass(Harmonics h, double cutoff) {
    for (size_t i = 0; i < h.size(); ++i) {
        // The gain is 0.707 at the cutoff. With 900 Hz, harmonic 7 lies at 1831 Hz and keeps about
        // 0.23. Because harmonics are scaled rather than the finished sound, the cutoff moves
        // along with the pitch on other notes.
        const double ratio = NoteFrequency(kC4) * static_cast<double>(i + 1) / cutoff;
        h[i] /= std::sqrt(1.0 + ratio * ratio * ratio * ratio);
    }
    return h;
}

struct Transient {
    double ratio;  // to the fundamental
    double gain;
};

// The designated initialisers in MakeInstruments must name these fields in the order declared
// here.
struct ToneSpec {
    std::string name{};
    Harmonics sustain{};
    Harmonics attack{};                   // the spectrum at the onset; empty: the sustain spectrum
    double attackSeconds = 0.0;           // time the onset spectrum takes to settle, at C-4
    std::vector<Transient> transients{};  // inharmonic ring that dies away in the onset
    double noise = 0.0;                   // breath or pick noise in the onset
    bool chorus = false;  // three voices, detuned by one period in 128 over the loop
    int lowNote = 1, highNote = 96;
};

// One sample for the notes [lowNote, highNote]: the harmonics are cut where the zone's top
// note would push them past 19 kHz, so nothing aliases when the player resamples.
xm::Sample MakeToneZone(const ToneSpec& spec, int lowNote, int highNote, uint64_t seed) {
    const double rate = RateFor(kToneRelativeNote, kToneFinetune);
    // Notes 37 to 48 top out at about 246.9 Hz, which leaves room for 76 harmonics; notes 73 to 84
    // get only 9. The upper bound of 127 keeps each harmonic below half of the 256 frames in a
    // period.
    const int limit =
        std::clamp(static_cast<int>(19000.0 / NoteFrequency(highNote)), 1, kCycle / 2 - 1);
    const int loopCycles = spec.chorus ? 128 : 1;
    // Rounded up to whole periods, so the loop begins at phase zero with the onset over: 0.04 s is
    // 10.46 periods, which makes 11, and the loop starts at frame 2816. Noise adds a period, which
    // also keeps the divisor of its fade above zero when attackSeconds is 0.
    const int attackCycles =
        static_cast<int>(std::ceil(spec.attackSeconds * rate / kCycle)) + (spec.noise > 0 ? 1 : 0);
    const int frames = (attackCycles + loopCycles) * kCycle;
    // Over 128 periods the side voices complete 129 and 127, so all three line up again where the
    // loop closes. Without chorus only the first factor is used, as voices is then 1.
    const double detune[3] = {1.0, (loopCycles + 1.0) / loopCycles,
                              (loopCycles - 1.0) / loopCycles};
    const int voices = spec.chorus ? 3 : 1;

    const size_t count = std::min<size_t>(spec.sustain.size(), limit);
    Harmonics attack = spec.attack.empty() ? spec.sustain : spec.attack;
    // Pads a short onset spectrum with zeros, so attack[h] exists for each h below count.
    attack.resize(std::max(attack.size(), count), 0.0);

    synth::Rng rng(seed);
    synth::OnePoleLowPass noiseTone(6000.0, rate);
    Buffer buf(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = i / rate;
        // Weight of the onset spectrum: 1 at the start, 0.25 halfway, and 0 from attackSeconds on,
        // so the loop holds the sustain spectrum alone.
        const double settle =
            spec.attackSeconds > 0 ? std::pow(std::max(0.0, 1.0 - t / spec.attackSeconds), 2) : 0.0;
        const double cycles = static_cast<double>(i) / kCycle;
        double s = 0.0;
        for (size_t h = 0; h < count; ++h) {
            const double amp = spec.sustain[h] + (attack[h] - spec.sustain[h]) * settle;
            if (std::fabs(amp) < 1e-4) continue;
            double v = 0.0;
            for (int k = 0; k < voices; ++k)
                v += std::sin(kTwoPi * (h + 1) * cycles * detune[k]);
            s += amp * v / voices;
        }
        // These ratios need not be whole, so the partials would break the loop if they lasted into
        // it; settle has silenced them by then. With attackSeconds at 0 they are not heard at all.
        for (const Transient& p : spec.transients) {
            if (NoteFrequency(highNote) * p.ratio < 19000.0) {
                s += p.gain * std::sin(kTwoPi * p.ratio * cycles) * settle;
            }
        }
        if (spec.noise > 0) {
            // Fades to zero at the loop start, because noise does not repeat from one period to
            // the next.
            const double breath = std::max(0.0, 1.0 - t / (attackCycles * kCycle / rate));
            s += noiseTone.Process(rng.Bipolar()) * spec.noise * breath * breath;
        }
        buf[i] = static_cast<float>(s);
    }
    // Each zone is levelled separately. The conversion below needs values within -1..1 to fit 16
    // bits.
    synth::Normalize(buf, 0.9);

    xm::Sample sample;
    sample.name = spec.name + " " + std::to_string(lowNote) + "-" + std::to_string(highNote);
    sample.data.resize(frames);
    for (int i = 0; i < frames; ++i) {
        sample.data[i] = static_cast<int16_t>(std::lround(buf[i] * 32767.0));
    }
    sample.loopStart = static_cast<uint32_t>(attackCycles * kCycle);
    sample.loopLength = static_cast<uint32_t>(loopCycles * kCycle);
    sample.relativeNote = kToneRelativeNote;
    sample.finetune = kToneFinetune;
    return sample;
}

// A tonal instrument with one sample per octave of its range.
xm::Instrument MakeTone(const ToneSpec& spec, uint64_t seed) {
    // Needs 1 <= lowNote <= highNote <= 96: the keymap is indexed by note - 1, and the last loop
    // counts on at least one sample.
    xm::Instrument ins;
    ins.name = spec.name;
    for (int low = spec.lowNote; low <= spec.highNote; low += 12) {
        // A range that is not a multiple of 12 ends in a shorter zone, whose own top note then
        // sets its harmonic limit.
        const int high = std::min(low + 11, spec.highNote);
        const auto index = static_cast<uint8_t>(ins.samples.size());
        // Notes 1 to 96 make at most 8 zones, so base seeds 10 apart never overlap between
        // instruments.
        ins.samples.push_back(MakeToneZone(spec, low, high, seed + index));
        for (int note = low; note <= high; ++note)
            ins.keymap[note - 1] = index;
    }
    // Notes outside the range use the nearest zone.
    for (int note = 1; note < spec.lowNote; ++note)
        ins.keymap[note - 1] = 0;
    for (int note = spec.highNote + 1; note <= 96; ++note) {
        ins.keymap[note - 1] = static_cast<uint8_t>(ins.samples.size() - 1);
    }
    return ins;
}

// The offset is removed before the fades, since shifting the signal afterwards would lift its ends
// off zero again. Normalize comes last so that it works on the final peak. Loop fields and keymap
// keep their defaults.
xm::Instrument MakeDrum(const std::string& name, Buffer buf) {
    synth::RemoveDc(buf, sound_parts::kRate);
    synth::FadeEnds(buf, sound_parts::kRate, 0.0005, 0.01);
    synth::Normalize(buf, 0.9);
    xm::Sample sample;
    sample.name = name;
    sample.data.resize(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) {
        sample.data[i] = static_cast<int16_t>(std::lround(buf[i] * 32767.0));
    }
    sample.relativeNote = kDrumRelativeNote;
    sample.finetune = kDrumFinetune;
    xm::Instrument ins;
    ins.name = name;
    ins.samples.push_back(std::move(sample));
    return ins;
}

Buffer Kick() {
    using namespace sound_parts;
    Buffer out = Thump(170.0, 45.0, 0.35, 0.11);
    synth::MixInto(out, NoiseHit(0.01, synth::Biquad::Type::LowPass, 3000.0, 0.002, 901), 0.3);
    return out;
}

Buffer Snare() {
    using namespace sound_parts;
    Buffer out = Thump(240.0, 180.0, 0.3, 0.05);
    // Scaled before the noise is mixed in, so only the thump is lowered.
    for (float& v : out)
        v *= 0.6f;
    synth::MixInto(out, NoiseHit(0.3, synth::Biquad::Type::HighPass, 1500.0, 0.085, 902), 1.0);
    synth::MixInto(out, NoiseHit(0.1, synth::Biquad::Type::BandPass, 3500.0, 0.03, 903), 0.6);
    return out;
}

// Hi-hats and cymbals: high-passed noise over six detuned square waves, the classic metallic
// cluster of drum machines.
Buffer Metal(double seconds, double tau, double cutoff, uint64_t seed) {
    using namespace sound_parts;
    // Multiplied by 1.7 below, so the squares run at about 349 to 1360 Hz, in ratios that share no
    // simple fundamental.
    const double freqs[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    // Phases, generator and filters live outside the lambda because their state must carry over
    // from frame to frame.
    double phases[6] = {};
    synth::Rng rng(seed);
    synth::Biquad high(synth::Biquad::Type::HighPass, cutoff, 0.8, kRate);
    // A second filter in series doubles the slope below the cutoff, thinning out the low
    // square-wave fundamentals.
    synth::Biquad high2(synth::Biquad::Type::HighPass, cutoff, 0.8, kRate);
    return Render(seconds, [&](double t, double) {
        double metal = 0.0;
        for (int i = 0; i < 6; ++i) {
            phases[i] += freqs[i] * 1.7 / kRate;
            metal += std::fmod(phases[i], 1.0) < 0.5 ? 1.0 : -1.0;
        }
        // The six squares together reach at most 0.5 either way.
        const double s = 0.5 * metal / 6.0 + rng.Bipolar();
        return high2.Process(high.Process(s)) * synth::ExpDecay(t, tau);
    });
}

}  // namespace

// Tonal instruments come first, then the drums. Inserting one in the middle shifts the position of
// all that follow.
std::vector<xm::Instrument> MakeInstruments() {
    std::vector<xm::Instrument> list;

    // Note ranges are the module's note numbers (C-4 = 49), with room around what the tunes
    // play.
    ToneSpec lead{.name = "lead",
                  .sustain = LowPass(Pulse(0.3, 127), 7000.0),
                  .attack = LowPass(Pulse(0.15, 127), 12000.0),
                  .attackSeconds = 0.04,
                  .lowNote = 37,
                  .highNote = 84};
    list.push_back(MakeTone(lead, 10));
    // Points are {tick, volume}, and the final number is the sustain point counted from 0. Here
    // the note holds 42 from tick 40 until release, then drops to 0 over 12 ticks.
    list.back().volumeEnvelope = {{{0, 64}, {6, 50}, {40, 42}, {52, 0}}, 2};
    list.back().fadeout = 0x600;
    list.back().vibratoSweep = 40;
    list.back().vibratoDepth = 3;
    list.back().vibratoRate = 18;

    // With no onset, each sample is one 256-frame period and the envelope alone shapes the note.
    ToneSpec harmony{.name = "harmony",
                     .sustain = LowPass(Pulse(0.5, 127), 2200.0),
                     .lowNote = 37,
                     .highNote = 84};
    list.push_back(MakeTone(harmony, 20));
    list.back().volumeEnvelope = {{{0, 56}, {10, 44}, {40, 38}, {56, 0}}, 2};
    list.back().fadeout = 0x500;

    ToneSpec bass{.name = "bass",
                  .sustain = LowPass(Saw(127), 900.0),
                  .attack = LowPass(Saw(127), 4000.0),
                  .attackSeconds = 0.06,
                  .lowNote = 13,
                  .highNote = 60};
    list.push_back(MakeTone(bass, 30));
    list.back().volumeEnvelope = {{{0, 64}, {8, 46}, {30, 36}, {38, 0}}, 2};
    list.back().fadeout = 0x800;

    ToneSpec chip{
        .name = "chip", .sustain = LowPass(Pulse(0.5, 127), 5000.0), .lowNote = 37, .highNote = 84};
    list.push_back(MakeTone(chip, 40));
    list.back().volumeEnvelope = {{{0, 60}, {14, 34}, {40, 28}, {48, 0}}, 2};
    list.back().fadeout = 0x800;

    // Chorus makes each zone 32768 frames long, and the side voices drift against the middle one
    // about twice a second at C-4. The slow swell comes from the envelope, which climbs for 24
    // ticks.
    ToneSpec pad{.name = "pad",
                 .sustain = LowPass(Saw(127), 1800.0),
                 .chorus = true,
                 .lowNote = 25,
                 .highNote = 72};
    list.push_back(MakeTone(pad, 50));
    list.back().volumeEnvelope = {{{0, 0}, {24, 48}, {48, 44}, {110, 0}}, 2};
    list.back().fadeout = 0x180;

    ToneSpec bell{.name = "bell",
                  .sustain = Explicit({1.0, 0.25, 0.08, 0.03}),
                  .attack = Explicit({1.0, 0.7, 0.45, 0.35, 0.2, 0.15, 0.1, 0.05}),
                  .attackSeconds = 0.12,
                  .transients = {{4.16, 0.35}, {5.43, 0.2}, {7.9, 0.1}},
                  .lowNote = 37,
                  .highNote = 84};
    list.push_back(MakeTone(bell, 60));
    // -1 means no sustain point: the bell dies away to 0 at tick 240 even while the note is held.
    list.back().volumeEnvelope = {{{0, 64}, {8, 44}, {30, 26}, {80, 12}, {160, 4}, {240, 0}}, -1};
    list.back().fadeout = 0x300;

    ToneSpec subBass{.name = "sub bass",
                     .sustain = Explicit({1.0, 0.3, 0.12, 0.05}),
                     .attack = Explicit({1.0, 0.5, 0.3, 0.2, 0.1}),
                     .attackSeconds = 0.05,
                     .lowNote = 13,
                     .highNote = 60};
    list.push_back(MakeTone(subBass, 70));
    list.back().volumeEnvelope = {{{0, 64}, {16, 52}, {40, 48}, {52, 0}}, 2};
    list.back().fadeout = 0x600;

    ToneSpec flute{.name = "flute",
                   .sustain = Explicit({1.0, 0.22, 0.1, 0.04, 0.02}),
                   .attack = Explicit({0.6, 0.4, 0.2, 0.1, 0.05}),
                   .attackSeconds = 0.08,
                   .noise = 0.35,
                   .lowNote = 37,
                   .highNote = 84};
    list.push_back(MakeTone(flute, 80));
    // Five points here, so the sustain index is 3, which holds 46.
    list.back().volumeEnvelope = {{{0, 0}, {4, 60}, {12, 50}, {50, 46}, {62, 0}}, 3};
    list.back().fadeout = 0x500;
    list.back().vibratoSweep = 80;
    list.back().vibratoDepth = 4;
    list.back().vibratoRate = 14;

    list.push_back(MakeDrum("kick", Kick()));
    list.push_back(MakeDrum("snare", Snare()));
    list.push_back(MakeDrum("closed hat", Metal(0.12, 0.022, 7000.0, 911)));
    list.push_back(MakeDrum("open hat", Metal(0.5, 0.16, 6500.0, 912)));
    list.push_back(MakeDrum("crash", Metal(1.8, 0.55, 4000.0, 913)));
    return list;
}

}  // namespace datagen::music
