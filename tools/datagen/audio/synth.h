#pragma once
// A small synthesis kit for the generated sounds and the music module's samples: seeded noise,
// band-limited oscillators, filters and buffer helpers. Everything is plain arithmetic on
// floats with a fixed seed, so the same code always gives the same samples.

#include <cstdint>
#include <vector>

namespace datagen::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// xorshift64*: a fixed, portable generator (std::uniform_*_distribution is not portable
// across standard libraries, which would break the same-sources-same-bytes rule).
class Rng {
public:
    explicit Rng(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next();
    double Uniform();                                   // [0, 1)
    double Bipolar() { return 2.0 * Uniform() - 1.0; }  // [-1, 1)
private:
    uint64_t m_State;
};

enum class Wave { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator. Saw and square use polyBLEP corrections so high notes do
// not fold back as audible aliasing.
class Osc {
public:
    explicit Osc(Wave wave, double duty = 0.5) : m_Wave(wave), m_Duty(duty) {}
    // One sample at `freq` Hz for a stream at `rate` Hz.
    double Step(double freq, double rate);
    void SetDuty(double duty) { m_Duty = duty; }
    void SetPhase(double phase) { m_Phase = phase; }

private:
    Wave m_Wave;
    double m_Duty;
    double m_Phase = 0.0;
};

// Robert Bristow-Johnson's biquad, direct form I.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad(Type type, double freq, double q, double rate) : m_Type(type), m_Rate(rate) {
        Set(freq, q);
    }
    void Set(double freq, double q);  // cheap enough to call per sample for sweeps
    double Process(double x);

private:
    Type m_Type;
    double m_Rate;
    double m_B0 = 0, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    double m_X1 = 0, m_X2 = 0, m_Y1 = 0, m_Y2 = 0;
};

class OnePoleLowPass {
public:
    OnePoleLowPass(double freq, double rate) { Set(freq, rate); }
    void Set(double freq, double rate);
    double Process(double x) { return m_Y += m_A * (x - m_Y); }

private:
    double m_A = 1.0;
    double m_Y = 0.0;
};

// Envelope shapes over a normalised or absolute time.
double ExpDecay(double t, double tau);  // exp(-t / tau)
double Adsr(double t, double a, double d, double s, double r, double length);
double Lerp(double a, double b, double x);
double ExpSweep(double from, double to, double x);  // geometric 0..1 sweep
double NoteHz(double midiNote);                     // 69 = A4 = 440 Hz

int SamplesFor(double seconds, double rate);

// Buffer helpers.
void MixInto(Buffer& dst, const Buffer& src, double gain, int offset = 0);
void Normalize(Buffer& buf, double peak);
void RemoveDc(Buffer& buf, double rate);
// Short linear fades at both ends so the sound starts and stops at zero (no clicks).
void FadeEnds(Buffer& buf, double rate, double fadeInSeconds, double fadeOutSeconds);
// A raised-cosine fade over the last `seconds` (at most a third of the sound), so a sound cut
// off by its recipe dies away instead of stopping.
void FadeOutEnd(Buffer& buf, double rate, double seconds);
double Peak(const Buffer& buf);

// Loudness as the ear takes it for short effects: the RMS level of the loudest 100 ms window,
// in dBFS (a whole-file RMS would rate a short click by its silent tail).
inline constexpr double kLoudnessWindowSeconds = 0.1;
double LoudnessDb(const Buffer& buf, double rate);
// Scales the sound to `loudnessDb` and rounds off the peaks that the gain pushes past the
// knee with a soft limiter, so no sample reaches full scale.
void NormalizeLoudness(Buffer& buf, double rate, double loudnessDb);

}  // namespace datagen::synth
