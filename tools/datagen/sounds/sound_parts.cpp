/*
 * Turns short formulas into sample buffers that the sound recipes mix together. The functions keep
 * oscillators, filters, phases and random generators as locals, and the lambda given to Render
 * advances them by one step per call, so samples must be computed in order. Nothing is kept
 * between calls. Levels are only relative and may pass 1.0; WriteSounds normalises the finished
 * mix.
 */
#include "sounds/sound_parts.h"

#include <cmath>

namespace datagen::sound_parts {

using namespace synth;

Buffer NoiseHit(double seconds, Biquad::Type type, double freq, double tau, uint64_t seed) {
    Rng rng(seed);
    Biquad filter(type, freq, 0.9, kRate);
    return Render(seconds, [&](double t, double) {
        return filter.Process(rng.Bipolar()) * ExpDecay(t, tau) * 1.5;
    });
}

Buffer Crackle(double seconds, double tau, double freq, uint64_t seed) {
    Rng rng(seed);
    Biquad band(Biquad::Type::BandPass, freq, 1.0, kRate);
    double level = 0.0;
    return Render(seconds, [&](double, double x) {
        // Roughly 400 clicks a second at the start, fewer towards the end.
        if (rng.Uniform() < (1.0 - x) * 400.0 / kRate) level = 0.5 + 0.5 * rng.Uniform();
        // A per-sample factor that brings the level to 1/e after tau seconds: 441 samples for tau
        // = 0.01. A new click replaces the level instead of adding to it, so dense clicks cannot
        // pile up.
        level *= std::exp(-1.0 / (tau * kRate));
        return band.Process(rng.Bipolar() * level) * 3.0;
    });
}

Buffer Partials(double base, std::initializer_list<Partial> partials, double seconds) {
    return Render(seconds, [&](double t, double) {
        double s = 0.0;
        for (const Partial& p : partials) {
            s += p.gain * std::sin(kTwoPi * base * p.ratio * t) * ExpDecay(t, p.tau);
        }
        return s;
    });
}

Buffer Chime(double freq, double seconds, double tau) {
    return Partials(
        freq,
        {{1.0, 1.0, tau}, {2.0, 0.5, tau * 0.6}, {3.0, 0.25, tau * 0.4}, {4.2, 0.15, tau * 0.25}},
        seconds);
}

Buffer Thump(double from, double to, double seconds, double tau) {
    double phase = 0.0;
    return Render(seconds, [&](double t, double) {
        const double f = to + (from - to) * ExpDecay(t, tau * 0.4);
        // Phase is summed in cycles because the pitch moves; sin(kTwoPi * f * t) with a changing f
        // would give the wrong pitch.
        phase += f / kRate;
        return std::sin(kTwoPi * phase) * ExpDecay(t, tau);
    });
}

Buffer Brass(double freq, double seconds) {
    Osc saw(Wave::Saw);
    Osc square(Wave::Square, 0.5);
    OnePoleLowPass low(freq * 2.0, kRate);
    return Render(seconds, [&](double t, double) {
        // The filter opens with the attack, as a horn's tone brightens when blown.
        low.Set(freq * (1.5 + 4.0 * std::min(1.0, t / 0.05)), kRate);
        const double vibrato = 1.0 + 0.005 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2);
        const double s = saw.Step(freq * vibrato, kRate) + 0.5 * square.Step(freq * vibrato, kRate);
        // The release shrinks with short notes: 0.04 s for a 0.1 s note, but 0.3 s for one of 0.95
        // s.
        return low.Process(s) * Adsr(t, 0.02, 0.08, 0.75, std::min(0.3, seconds * 0.4), seconds);
    });
}

// Needs at least one note, sorted by start time, since the scan stops at the first note still to
// come.
Buffer NoteSequence(std::span<const NoteEvent> notes, Wave wave, double duty, double tau,
                    double lastTau, double seconds) {
    Osc osc(wave, duty);
    return Render(seconds, [&](double t, double) {
        size_t current = 0;
        while (current + 1 < notes.size() && notes[current + 1].at <= t)
            ++current;
        const NoteEvent& note = notes[current];
        if (t < note.at) return 0.0;
        const double decay = current + 1 == notes.size() ? lastTau : tau;
        // The 2 ms ramp softens each note's start, where the decay jumps back to full level.
        return osc.Step(NoteHz(note.midi), kRate) * ExpDecay(t - note.at, decay) *
               std::min(1.0, (t - note.at) / 0.002);
    });
}

}  // namespace datagen::sound_parts
