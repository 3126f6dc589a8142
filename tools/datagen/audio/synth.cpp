/*
 * Synthesises sound one sample at a time and finishes it as whole buffers. The random generator,
 * oscillator and biquad filter keep state between calls, so their output depends on call order and
 * two voices sharing one object would disturb each other. The envelope, sweep and pitch functions
 * are stateless and map a time or position to a value. The buffer functions work in place, and the
 * two normalizers first measure the buffer, one by its peak and the other by its loudest window.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace datagen::synth {

// Shifts and xors alone cannot leave zero, so the state must start nonzero or every result is 0.
uint64_t Rng::Next() {
    m_State ^= m_State >> 12;
    m_State ^= m_State << 25;
    m_State ^= m_State >> 27;
    return m_State * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result
    // is at least 0 and below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

// The polyBLEP residual that rounds off a unit step at phase 0 (dt is the phase increment).
double PolyBlep(double t, double dt) {
    // Just after the step the residual climbs from -1 to 0, and just before it from 0 to 1. With
    // dt 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Osc::Step(double freq, double rate) {
    // At most half a cycle per sample, so the single subtraction below is enough to wrap the
    // phase.
    const double dt = std::clamp(freq / rate, 0.0, 0.5);
    const double t = m_Phase;
    double out = 0.0;
    switch (m_Wave) {
        case Wave::Sine:
            out = std::sin(kTwoPi * t);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Wave::Triangle:
            // Its harmonics fall off as 1/n^2, so the plain shape aliases too little to hear.
            out = 4.0 * std::fabs(t - 0.5) - 1.0;
            break;
        case Wave::Square: {
            // Phase measured from the falling edge, wrapped into 0..1: with duty 0.25, t = 0.1
            // gives -0.15, then 0.85.
            double t2 = t - m_Duty;
            if (t2 < 0.0) t2 += 1.0;
            out = (t < m_Duty ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(t2, dt);
            break;
        }
    }
    m_Phase += dt;
    if (m_Phase >= 1.0) m_Phase -= 1.0;
    return out;
}

// Recomputes the coefficients but leaves the sample history alone, so the filter can be retuned
// mid-sound. The clamp keeps the frequency below half the sample rate; q must not be 0.
void Biquad::Set(double freq, double q) {
    freq = std::clamp(freq, 10.0, m_Rate * 0.49);
    const double w0 = kTwoPi * freq / m_Rate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (m_Type) {
        case Type::LowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case Type::BandPass:  // constant 0 dB peak gain
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1.0 + alpha;
    m_B0 = b0 / a0;
    m_B1 = b1 / a0;
    m_B2 = b2 / a0;
    m_A1 = -2.0 * cw / a0;
    m_A2 = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = m_B0 * x + m_B1 * m_X1 + m_B2 * m_X2 - m_A1 * m_Y1 - m_A2 * m_Y2;
    // The older slots are filled first; the other order would lose the previous sample.
    m_X2 = m_X1;
    m_X1 = x;
    m_Y2 = m_Y1;
    m_Y1 = y;
    return y;
}

void OnePoleLowPass::Set(double freq, double rate) {
    m_A = 1.0 - std::exp(-kTwoPi * std::clamp(freq, 1.0, rate * 0.49) / rate);
}

double ExpDecay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

// The length includes the release, which scales whatever level the earlier stages give. With a
// 0.1, d 0.1, s 0.5, r 0.2 and length 1, t = 0.9 gives 0.5 * 0.1 / 0.2 = 0.25. A stage of zero
// length is skipped without dividing by it.
double Adsr(double t, double a, double d, double s, double r, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    double level = 0.0;
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1.0 - (1.0 - s) * (t - a) / d;
    } else {
        level = s;
    }
    const double releaseStart = length - r;
    if (t > releaseStart) level *= (length - t) / r;
    return level;
}

double Lerp(double a, double b, double x) {
    return a + (b - a) * x;
}

// Equal steps of x multiply by equal ratios: halfway from 100 to 400 is 200. Both ends must be
// nonzero and of the same sign.
double ExpSweep(double from, double to, double x) {
    return from * std::pow(to / from, std::clamp(x, 0.0, 1.0));
}

double NoteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

int SamplesFor(double seconds, double rate) {
    return static_cast<int>(std::lround(seconds * rate));
}

void MixInto(Buffer& dst, const Buffer& src, double gain, int offset) {
    // Grows the target with silence when the source runs past its end: 50 samples at offset 80
    // extend 100 samples to 130.
    if (dst.size() < src.size() + static_cast<size_t>(offset)) dst.resize(src.size() + offset);
    for (size_t i = 0; i < src.size(); ++i)
        dst[i + offset] += static_cast<float>(src[i] * gain);
}

double Peak(const Buffer& buf) {
    double peak = 0.0;
    for (float v : buf)
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

void Normalize(Buffer& buf, double peak) {
    const double current = Peak(buf);
    // A silent buffer has no gain that would reach the peak, so it stays as it is.
    if (current <= 0.0) return;
    const double gain = peak / current;
    for (float& v : buf)
        v = static_cast<float>(v * gain);
}

void RemoveDc(Buffer& buf, double rate) {
    // A gentle 20 Hz high-pass: inaudible, but it keeps swept noise and asymmetric waves
    // from sitting off centre.
    Biquad hp(Biquad::Type::HighPass, 20.0, 0.707, rate);
    for (float& v : buf)
        v = static_cast<float>(hp.Process(v));
}

// Linear ramps that bring the first and last samples to 0. On a short buffer they may overlap, and
// those samples are scaled by both.
void FadeEnds(Buffer& buf, double rate, double fadeInSeconds, double fadeOutSeconds) {
    const size_t n = buf.size();
    const size_t in = std::min(n, static_cast<size_t>(SamplesFor(fadeInSeconds, rate)));
    const size_t out = std::min(n, static_cast<size_t>(SamplesFor(fadeOutSeconds, rate)));
    for (size_t i = 0; i < in; ++i)
        buf[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) {
        buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void FadeOutEnd(Buffer& buf, double rate, double seconds) {
    const size_t n = buf.size();
    // At most a third of the sound is faded, so a short one keeps its body; under three samples
    // nothing changes.
    const size_t out = std::min(n / 3, static_cast<size_t>(SamplesFor(seconds, rate)));
    if (out == 0) return;
    for (size_t i = 0; i < out; ++i) {
        // Runs from 1/out to 1, so the half-cosine gain ends at 0 on the last sample.
        const double x = static_cast<double>(i + 1) / static_cast<double>(out);
        buf[n - out + i] *= static_cast<float>(0.5 * (1.0 + std::cos(kPi * x)));
    }
}

// RMS level of the loudest window, so silence around a short sound does not lower the result. A
// buffer shorter than the window is measured whole. A constant 0.1 reads -20 dB.
double LoudnessDb(const Buffer& buf, double rate) {
    if (buf.empty()) return -200.0;
    const size_t window =
        std::min(buf.size(), static_cast<size_t>(SamplesFor(kLoudnessWindowSeconds, rate)));
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i)
        sum += static_cast<double>(buf[i]) * buf[i];
    double best = sum;
    for (size_t i = window; i < buf.size(); ++i) {
        // Slides the window by one sample, adding the new square and dropping the oldest, instead
        // of summing it again.
        sum += static_cast<double>(buf[i]) * buf[i] -
               static_cast<double>(buf[i - window]) * buf[i - window];
        best = std::max(best, sum);
    }
    const double rms = std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
    // The floor keeps the logarithm finite and makes silence read -200 dB, the same as an empty
    // buffer.
    return 20.0 * std::log10(std::max(rms, 1e-10));
}

void NormalizeLoudness(Buffer& buf, double rate, double loudnessDb) {
    // The limiter flattens only the top of the range, so two passes bring the level back to
    // the target after it has taken a little off the loudest window.
    constexpr double kKnee = 0.7;
    constexpr double kCeiling = 0.97;
    for (int pass = 0; pass < 2; ++pass) {
        // Measured anew in each pass, so the second sees what the limiter took off in the first.
        const double gain = std::pow(10.0, (loudnessDb - LoudnessDb(buf, rate)) / 20.0);
        for (float& v : buf) {
            const double x = v * gain;
            const double a = std::fabs(x);
            double y = a;
            // Above the knee the curve starts with slope 1, so it joins smoothly, and levels off
            // towards the ceiling: 1.0 becomes about 0.917.
            if (a > kKnee)
                y = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
            v = static_cast<float>(x < 0 ? -y : y);
        }
    }
}

}  // namespace datagen::synth
