#pragma once
// Building blocks the sound recipes share: rendering a formula over time, noise hits,
// crackle, bell partials, note sequences, thumps and brass notes.

#include <initializer_list>
#include <span>

#include "audio/synth.h"

namespace datagen::sound_parts {

inline constexpr double kRate = 44100.0;

// Calls f(t, x) for every sample of `seconds`, with t in seconds and x = t / seconds.
template <class F>
synth::Buffer Render(double seconds, F&& f) {
    const int n = synth::SamplesFor(seconds, kRate);
    synth::Buffer out(n);
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        out[i] = static_cast<float>(f(t, t / seconds));
    }
    return out;
}

// Filtered white noise with an instant attack and exponential decay.
synth::Buffer NoiseHit(double seconds, synth::Biquad::Type type, double freq, double tau,
                       uint64_t seed);

// Sparse random clicks, band-passed around `freq`, thinning out over `seconds`;
// `tau` is the decay of each click.
synth::Buffer Crackle(double seconds, double tau, double freq, uint64_t seed);

struct Partial {
    double ratio;  // to the base frequency
    double gain;
    double tau;  // decay time constant, seconds
};
// Sine partials with their own decays: bells, tinks and glass.
synth::Buffer Partials(double base, std::initializer_list<Partial> partials, double seconds);

// A bell-like chime (harmonic partials plus a slightly sharp upper one).
synth::Buffer Chime(double freq, double seconds, double tau);

// A sine whose pitch falls exponentially from `from` to `to` Hz: kicks, cannon, rumble.
synth::Buffer Thump(double from, double to, double seconds, double tau);

// A brass-like note: saw and square, low-passed, with a soft attack and vibrato.
synth::Buffer Brass(double freq, double seconds);

struct NoteEvent {
    int midi;
    double at;  // start time, seconds
};
// Each note rings from its start with decay `tau`, the last one with `lastTau`; a new note
// takes over the voice as on a chip.
synth::Buffer NoteSequence(std::span<const NoteEvent> notes, synth::Wave wave, double duty,
                           double tau, double lastTau, double seconds);

}  // namespace datagen::sound_parts
