// The forty sound effects, synthesised. Each recipe builds its sound from oscillators, noise,
// filters and envelopes; the writer then removes DC, fades both ends (the end over 40 ms, so no
// recipe stops dead) and brings every sound to its loudness, not its peak: a short click and a
// long chord of the same peak would otherwise sound far apart.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "audio/synth.h"
#include "audio/wav_file.h"
#include "datagen.h"
#include "sounds/sound_parts.h"

namespace datagen {

namespace {

using namespace synth;
using namespace sound_parts;

// index 0: a block shatters (frequent: short).
Buffer Break() {
    Rng rng(100);
    Biquad band(Biquad::Type::BandPass, 3000.0, 1.2, kRate);
    Osc tone(Wave::Square, 0.3);
    const double len = 0.22;
    Buffer out = Render(len, [&](double t, double x) {
        band.Set(ExpSweep(3200.0, 700.0, x), 1.2);
        const double noise = band.Process(rng.Bipolar()) * ExpDecay(t, 0.05) * 2.5;
        const double body = tone.Step(ExpSweep(520.0, 160.0, x * 2.0), kRate) * ExpDecay(t, 0.035);
        return noise + 0.35 * body;
    });
    MixInto(out, Crackle(len * 0.6, 0.010, 2500.0, 101), 0.6);
    return out;
}

// index 1: the ball bounces off the machine (a bright "pong"); also an enemy's end.
Buffer BounceMachine() {
    Osc fundamental(Wave::Sine);
    Osc octave(Wave::Triangle);
    Buffer out = Render(0.16, [&](double t, double) {
        const double f = 740.0 + 380.0 * ExpDecay(t, 0.006);
        return (fundamental.Step(f, kRate) + 0.3 * octave.Step(2.0 * f, kRate)) *
               ExpDecay(t, 0.045);
    });
    MixInto(out, NoiseHit(0.01, Biquad::Type::HighPass, 3000.0, 0.002, 102), 0.5);
    return out;
}

// index 2: the ball ticks off a wall or the shield.
Buffer BounceWall() {
    Osc a(Wave::Sine);
    Osc b(Wave::Sine);
    Buffer out = Render(0.10, [&](double t, double) {
        return (a.Step(1568.0, kRate) + 0.4 * b.Step(2349.0, kRate)) * ExpDecay(t, 0.02);
    });
    MixInto(out, NoiseHit(0.008, Biquad::Type::HighPass, 4000.0, 0.0015, 103), 0.4);
    return out;
}

// index 3: a block takes a hit and survives: a short metallic tink.
Buffer HitBlock() {
    Buffer out = Partials(
        1250.0, {{1.0, 1.0, 0.07}, {2.76, 0.6, 0.05}, {5.40, 0.4, 0.035}, {8.93, 0.25, 0.02}},
        0.20);
    MixInto(out, NoiseHit(0.01, Biquad::Type::BandPass, 4000.0, 0.003, 104), 0.6);
    return out;
}

// index 4 and 5: two tones moving apart (wider) or together (narrower).
Buffer TwoTones(double fromA, double toA, double fromB, double toB) {
    Osc a(Wave::Square, 0.25);
    Osc b(Wave::Square, 0.25);
    OnePoleLowPass soften(3500.0, kRate);
    const double len = 0.6;
    return Render(len, [&](double t, double x) {
        const double vibrato = 1.0 + 0.006 * std::sin(kTwoPi * 7.0 * t);
        const double s = a.Step(ExpSweep(fromA, toA, x * 1.4) * vibrato, kRate) +
                         b.Step(ExpSweep(fromB, toB, x * 1.4) * vibrato, kRate);
        return soften.Process(s) * Adsr(t, 0.01, 0.1, 0.7, 0.2, len);
    });
}

Buffer BonusWider() {
    return TwoTones(440.0, 880.0, 440.0, 220.0);
}

Buffer BonusNarrower() {
    return TwoTones(880.0, 440.0, 220.0, 440.0);
}

// index 6: an arpeggio that speeds up as it climbs.
Buffer BonusFaster() {
    const NoteEvent notes[] = {{72, 0.0},  {76, 0.085}, {79, 0.16}, {84, 0.225},
                               {88, 0.28}, {91, 0.325}, {96, 0.365}};
    return NoteSequence(notes, Wave::Square, 0.5, 0.05, 0.14, 0.52);
}

// index 7: a descending, slowing "wah".
Buffer BonusSlower() {
    Osc saw(Wave::Saw);
    Biquad low(Biquad::Type::LowPass, 4000.0, 3.0, kRate);
    const double len = 0.75;
    return Render(len, [&](double t, double x) {
        const double glide = std::sqrt(x);
        const double wahRate = Lerp(9.0, 2.5, x);
        const double wah = 0.5 + 0.5 * std::sin(kTwoPi * wahRate * t);
        low.Set(ExpSweep(3800.0, 500.0, x) * (0.6 + 0.8 * wah), 3.0);
        return low.Process(saw.Step(ExpSweep(660.0, 165.0, glide), kRate)) *
               Adsr(t, 0.01, 0.1, 0.8, 0.25, len);
    });
}

// index 8: a big, fat rising swell.
Buffer BonusLargeBall() {
    Osc saw(Wave::Saw);
    Osc sub(Wave::Sine);
    Biquad low(Biquad::Type::LowPass, 300.0, 1.5, kRate);
    const double len = 0.6;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(82.0, 165.0, x * 1.3);
        low.Set(ExpSweep(300.0, 2600.0, x), 1.5);
        return (low.Process(saw.Step(f, kRate)) + 0.8 * sub.Step(f, kRate)) *
               Adsr(t, 0.03, 0.15, 0.8, 0.2, len);
    });
}

// index 9: tiny high blips falling (small ball, fire off).
Buffer BonusSmallBall() {
    const NoteEvent notes[] = {{100, 0.0}, {96, 0.1}, {91, 0.2}};
    return NoteSequence(notes, Wave::Square, 0.5, 0.025, 0.06, 0.4);
}

// index 10: mills spinning up: a whirring FM tone with a quickening beat.
Buffer BonusMills() {
    const double len = 0.7;
    double carrier = 0.0, modulator = 0.0, spin = 0.0;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(330.0, 520.0, x);
        carrier += f / kRate;
        modulator += 2.0 * f / kRate;
        spin += Lerp(8.0, 26.0, x) / kRate;
        const double index = 1.5 + 1.2 * std::sin(kTwoPi * spin);
        const double s = std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator));
        const double whirr = 0.55 + 0.45 * std::sin(kTwoPi * spin);
        return s * whirr * Adsr(t, 0.04, 0.1, 0.85, 0.2, len);
    });
}

// index 11: a weapon is loaded: two mechanical clicks, then a rising power tone.
Buffer BonusWeapon() {
    Buffer out(SamplesFor(0.55, kRate), 0.0f);
    MixInto(out, NoiseHit(0.05, Biquad::Type::BandPass, 2500.0, 0.008, 111), 1.0);
    MixInto(out, NoiseHit(0.08, Biquad::Type::BandPass, 1400.0, 0.015, 112), 1.0,
            SamplesFor(0.09, kRate));
    MixInto(out, Partials(900.0, {{1.0, 1.0, 0.06}, {2.3, 0.7, 0.04}, {3.9, 0.5, 0.03}}, 0.2), 0.4,
            SamplesFor(0.09, kRate));
    Osc rise(Wave::Square, 0.35);
    OnePoleLowPass soften(4000.0, kRate);
    const double riseLen = 0.33;
    MixInto(out,
            Render(riseLen,
                   [&](double t, double x) {
                       return soften.Process(rise.Step(ExpSweep(220.0, 660.0, x), kRate)) *
                              Adsr(t, 0.01, 0.05, 0.7, 0.12, riseLen);
                   }),
            0.5, SamplesFor(0.2, kRate));
    return out;
}

// index 12: the extra-life jingle: a quick major arpeggio over two octaves.
Buffer BonusLife() {
    const NoteEvent notes[] = {{72, 0.0},  {76, 0.065}, {79, 0.13}, {84, 0.195},
                               {88, 0.26}, {91, 0.325}, {96, 0.39}};
    Buffer out = NoteSequence(notes, Wave::Square, 0.25, 0.08, 0.3, 0.85);
    MixInto(out, NoteSequence(notes, Wave::Triangle, 0.5, 0.08, 0.3, 0.85), 0.6);
    return out;
}

// index 13: three chimes of one chord, one per ball.
Buffer BonusTriple() {
    Buffer out(SamplesFor(0.55, kRate), 0.0f);
    const int chord[] = {81, 85, 88};
    for (int i = 0; i < 3; ++i) {
        MixInto(out, Chime(NoteHz(chord[i]), 0.35, 0.09), 0.7, SamplesFor(0.1 * i, kRate));
    }
    return out;
}

// index 14: a coin: a short note and a ringing fourth above.
Buffer BonusPoints() {
    Osc osc(Wave::Square, 0.5);
    OnePoleLowPass soften(6000.0, kRate);
    return Render(0.45, [&](double t, double) {
        const bool second = t >= 0.07;
        const double f = second ? NoteHz(88) : NoteHz(83);
        const double env = second ? ExpDecay(t - 0.07, 0.12) : 1.0;
        return soften.Process(osc.Step(f, kRate)) * env;
    });
}

// index 15: a wave rolls out: swept noise that rises and falls, over a low swell.
Buffer WaveLaunch() {
    Rng rng(115);
    Biquad band(Biquad::Type::BandPass, 300.0, 2.0, kRate);
    Osc swell(Wave::Sine);
    return Render(1.0, [&](double, double x) {
        const double arc = std::sin(kPi * x);
        band.Set(ExpSweep(300.0, 3000.0, arc), 2.0);
        const double env = std::pow(arc, 1.5);
        return (band.Process(rng.Bipolar()) * 3.0 + 0.4 * swell.Step(80.0 + 40.0 * arc, kRate)) *
               env;
    });
}

// index 16: next level: a brass fanfare ending on a held major chord.
Buffer BonusNext() {
    Buffer out(SamplesFor(1.2, kRate), 0.0f);
    const int lead[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) {
        MixInto(out, Brass(NoteHz(lead[i]), 0.1), 0.6, SamplesFor(0.08 * i, kRate));
    }
    const int chord[] = {84, 88, 91, 96};
    for (int note : chord) {
        MixInto(out, Brass(NoteHz(note), 0.95), 0.35, SamplesFor(0.24, kRate));
    }
    return out;
}

// index 17: towers charge: a rising electric buzz that snaps off.
Buffer BonusTowers() {
    Osc saw(Wave::Saw);
    Osc buzz(Wave::Square, 0.5);
    Biquad band(Biquad::Type::BandPass, 400.0, 1.5, kRate);
    const double len = 0.8;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(110.0, 880.0, x);
        band.Set(f * 3.0, 1.5);
        const double s =
            band.Process(saw.Step(f, kRate)) * 2.0 * (0.7 + 0.3 * buzz.Step(50.0, kRate));
        return s * Adsr(t, 0.05, 0.01, 1.0, 0.04, len) * Lerp(0.4, 1.0, x);
    });
}

// index 18: a missile ignites and roars away.
Buffer Missile() {
    Rng rng(118);
    Biquad hiss(Biquad::Type::BandPass, 600.0, 1.5, kRate);
    Biquad rumble(Biquad::Type::LowPass, 200.0, 0.9, kRate);
    const double len = 0.8;
    Buffer out = Render(len, [&](double t, double x) {
        hiss.Set(ExpSweep(600.0, 2400.0, x), 1.5);
        const double env = Adsr(t, 0.03, 0.2, 0.6, 0.35, len);
        return (hiss.Process(rng.Bipolar()) * 2.0 + rumble.Process(rng.Bipolar()) * 1.5) * env;
    });
    MixInto(out, Thump(120.0, 50.0, 0.2, 0.05), 0.7);
    return out;
}

// index 19: a cannon shell is fired.
Buffer Shell() {
    Buffer out = Thump(130.0, 40.0, 0.5, 0.12);
    Rng rng(119);
    Biquad low(Biquad::Type::LowPass, 1500.0, 0.8, kRate);
    MixInto(out,
            Render(0.4,
                   [&](double t, double x) {
                       low.Set(ExpSweep(1500.0, 300.0, x), 0.8);
                       return low.Process(rng.Bipolar()) * ExpDecay(t, 0.08) * 1.5;
                   }),
            0.8);
    MixInto(out, NoiseHit(0.01, Biquad::Type::HighPass, 2000.0, 0.002, 1190), 0.4);
    return out;
}

// index 20: a machine-gun burst: four quick pops (frequent: short).
Buffer MachineGun() {
    Buffer out(SamplesFor(0.26, kRate), 0.0f);
    for (int i = 0; i < 4; ++i) {
        const int at = SamplesFor(0.062 * i, kRate);
        MixInto(out, NoiseHit(0.05, Biquad::Type::BandPass, 1800.0 - 100.0 * i, 0.010, 120 + i),
                1.0, at);
        MixInto(out, Thump(180.0, 60.0, 0.05, 0.015), 0.6, at);
    }
    return out;
}

// index 21: an explosion: noise whose brightness and level fall, over a low rumble.
Buffer Explosion() {
    Rng rng(121);
    Biquad low(Biquad::Type::LowPass, 5000.0, 0.8, kRate);
    const double len = 1.3;
    Buffer out = Render(len, [&](double t, double x) {
        low.Set(ExpSweep(5000.0, 180.0, std::sqrt(x)), 0.8);
        return low.Process(rng.Bipolar()) * std::min(1.0, t / 0.005) * ExpDecay(t, 0.3) * 2.0;
    });
    MixInto(out, Thump(55.0, 28.0, len, 0.4), 0.7);
    MixInto(out, Crackle(0.5, 0.004, 1800.0, 1210), 0.5);
    return out;
}

// index 22: a tower's laser beam: a falling "pew" with a fast vibrato.
Buffer Laser() {
    Osc square(Wave::Square, 0.5);
    Osc saw(Wave::Saw);
    const double len = 0.45;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(2200.0, 260.0, x) * (1.0 + 0.03 * std::sin(kTwoPi * 30.0 * t));
        return (square.Step(f, kRate) * 0.6 + saw.Step(f * 0.5, kRate) * 0.4) * ExpDecay(t, 0.18);
    });
}

// index 23: falling blocks land: a heavy thud with rubble settling.
Buffer BlocksLand() {
    Buffer out = Thump(90.0, 45.0, 0.5, 0.1);
    Rng rng(123);
    Biquad low(Biquad::Type::LowPass, 800.0, 0.8, kRate);
    MixInto(
        out,
        Render(0.3, [&](double t,
                        double) { return low.Process(rng.Bipolar()) * ExpDecay(t, 0.12) * 2.0; }),
        0.7);
    MixInto(out, Crackle(0.35, 0.03, 1500.0, 1230), 0.5, SamplesFor(0.03, kRate));
    return out;
}

// index 24: a menu item is chosen: two notes going up.
Buffer MenuSelect() {
    const NoteEvent notes[] = {{84, 0.0}, {91, 0.05}};
    return NoteSequence(notes, Wave::Square, 0.5, 0.04, 0.06, 0.18);
}

// index 25: the highlight moves: a soft tick.
Buffer MenuMove() {
    Osc sine(Wave::Sine);
    Osc tri(Wave::Triangle);
    return Render(0.06, [&](double t, double) {
        return (sine.Step(1760.0, kRate) + 0.3 * tri.Step(3520.0, kRate)) * ExpDecay(t, 0.012);
    });
}

// index 26: a ball is served: a rising bloop.
Buffer Serve() {
    Osc sine(Wave::Sine);
    Osc fifth(Wave::Triangle);
    const double len = 0.25;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(300.0, 900.0, std::min(1.0, x * 1.6));
        return (sine.Step(f, kRate) + 0.25 * fifth.Step(f * 1.5, kRate)) * ExpDecay(t, 0.09) *
               std::min(1.0, t / 0.01);
    });
}

// index 27: a glassy block breaks: high bell partials scattered over a few milliseconds
// (frequent: short).
Buffer BreakGlass() {
    Rng rng(127);
    const double len = 0.3;
    Buffer out(SamplesFor(len, kRate), 0.0f);
    for (int i = 0; i < 7; ++i) {
        const double f = 3000.0 + 6000.0 * rng.Uniform();
        const double tau = 0.04 + 0.06 * rng.Uniform();
        const int at = SamplesFor(0.06 * rng.Uniform(), kRate);
        MixInto(out, Partials(f, {{1.0, 1.0, tau}, {2.32, 0.3, tau * 0.6}}, len * 0.75),
                0.35 + 0.3 * rng.Uniform(), at);
    }
    MixInto(out, NoiseHit(0.06, Biquad::Type::HighPass, 5000.0, 0.03, 1270), 0.6);
    out.resize(SamplesFor(len, kRate));
    return out;
}

// index 28: the cargo plane takes off: a propeller drone that passes by.
Buffer Plane() {
    Osc saw(Wave::Saw);
    Biquad low(Biquad::Type::LowPass, 900.0, 1.0, kRate);
    Rng rng(128);
    Biquad air(Biquad::Type::BandPass, 700.0, 0.7, kRate);
    const double len = 1.5;
    return Render(len, [&](double t, double x) {
        const double f = Lerp(100.0, 88.0, x);
        const double chop = 0.4 + 0.6 * (0.5 + 0.5 * std::sin(kTwoPi * 28.0 * t));
        const double s = low.Process(saw.Step(f, kRate)) * chop + air.Process(rng.Bipolar());
        return s * Adsr(t, 0.3, 0.1, 1.0, 0.5, len);
    });
}

// index 29: the bomber: a deeper, beating engine roar.
Buffer Bomber() {
    Osc a(Wave::Saw);
    Osc b(Wave::Saw);
    Biquad low(Biquad::Type::LowPass, 600.0, 1.0, kRate);
    Rng rng(129);
    Biquad roar(Biquad::Type::LowPass, 400.0, 0.7, kRate);
    const double len = 1.8;
    return Render(len, [&](double t, double x) {
        const double rise = Lerp(1.0, 1.12, x);
        const double engine = low.Process(a.Step(62.0 * rise, kRate) + b.Step(63.5 * rise, kRate));
        const double throb = 0.75 + 0.25 * std::sin(kTwoPi * 18.0 * t);
        return (engine * throb + roar.Process(rng.Bipolar()) * 2.0) *
               Adsr(t, 0.4, 0.1, 1.0, 0.6, len);
    });
}

// index 30: a bomb is released: a falling whistle.
Buffer BombDrop() {
    Osc sine(Wave::Sine);
    Rng rng(130);
    Biquad band(Biquad::Type::BandPass, 1800.0, 8.0, kRate);
    const double len = 0.9;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(1800.0, 500.0, x);
        band.Set(f, 8.0);
        return (sine.Step(f, kRate) + band.Process(rng.Bipolar()) * 0.8) *
               Adsr(t, 0.05, 0.1, 0.9, 0.25, len) * Lerp(0.7, 1.0, x);
    });
}

// index 31: fire ball: a crackling whoosh with a rising tone.
Buffer BonusFireBall() {
    Rng rng(131);
    Biquad band(Biquad::Type::BandPass, 1200.0, 0.7, kRate);
    Osc tone(Wave::Square, 0.3);
    OnePoleLowPass soften(2000.0, kRate);
    const double len = 0.7;
    Buffer out = Render(len, [&](double t, double x) {
        const double env = Adsr(t, 0.12, 0.2, 0.7, 0.3, len);
        return (band.Process(rng.Bipolar()) * 1.6 +
                0.4 * soften.Process(tone.Step(ExpSweep(200.0, 600.0, x), kRate))) *
               env;
    });
    MixInto(out, Crackle(0.6, 0.012, 3000.0, 1310), 0.6);
    return out;
}

// index 32: curve ball: a tone bending round and round, faster and faster.
Buffer BonusCurve() {
    Osc tri(Wave::Triangle);
    const double len = 0.6;
    double lfo = 0.0;
    return Render(len, [&](double t, double x) {
        lfo += Lerp(5.0, 14.0, x) / kRate;
        const double f = 660.0 * (1.0 + 0.25 * std::sin(kTwoPi * lfo));
        return tri.Step(f, kRate) * Adsr(t, 0.02, 0.1, 0.8, 0.2, len);
    });
}

// index 33: shield: a shimmering chord of detuned pairs.
Buffer BonusShield() {
    const double chord[] = {523.25, 659.26, 783.99, 1046.5};
    double phases[8] = {};
    const double len = 0.8;
    return Render(len, [&](double t, double) {
        double s = 0.0;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 2; ++j) {
                double& p = phases[2 * i + j];
                p += chord[i] * (j == 0 ? 0.996 : 1.004) / kRate;
                s += std::sin(kTwoPi * p);
            }
        }
        const double tremolo = 0.7 + 0.3 * std::sin(kTwoPi * 12.0 * t);
        return s * tremolo * Adsr(t, 0.1, 0.1, 0.8, 0.35, len);
    });
}

// index 34: an ion bolt: an FM zap whose brightness collapses.
Buffer Ion() {
    double carrier = 0.0, modulator = 0.0;
    const double len = 0.45;
    return Render(len, [&](double t, double x) {
        const double f = ExpSweep(1200.0, 300.0, x);
        carrier += f / kRate;
        modulator += 1.5 * f / kRate;
        const double index = Lerp(8.0, 1.0, x);
        return std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)) *
               ExpDecay(t, 0.15);
    });
}

// index 35: the super shot: a huge laser sweep into a blast.
Buffer SuperShot() {
    Osc saw(Wave::Saw);
    Osc square(Wave::Square, 0.5);
    const double sweepLen = 0.5;
    Buffer out = Render(sweepLen, [&](double t, double x) {
        const double f = ExpSweep(1600.0, 120.0, x);
        return (saw.Step(f, kRate) + 0.5 * square.Step(f * 1.01, kRate)) * ExpDecay(t, 0.25);
    });
    Rng rng(135);
    Biquad low(Biquad::Type::LowPass, 4000.0, 0.8, kRate);
    const double blastLen = 1.0;
    MixInto(out,
            Render(blastLen,
                   [&](double t, double x) {
                       low.Set(ExpSweep(4000.0, 200.0, x), 0.8);
                       return low.Process(rng.Bipolar()) * ExpDecay(t, 0.3) * 2.0;
                   }),
            0.8);
    MixInto(out, Thump(70.0, 35.0, blastLen, 0.3), 0.8);
    return out;
}

// index 36: the battery takes one more part of charge.
Buffer Charge() {
    const NoteEvent notes[] = {{76, 0.0}, {83, 0.12}};
    return NoteSequence(notes, Wave::Square, 0.25, 0.06, 0.12, 0.35);
}

// index 37: the battery is full: three notes up and a shimmering chord.
Buffer ChargeFull() {
    const NoteEvent notes[] = {{76, 0.0}, {83, 0.09}, {88, 0.18}};
    Buffer out = NoteSequence(notes, Wave::Square, 0.25, 0.06, 0.12, 0.8);
    const int chord[] = {88, 92, 95};
    for (int note : chord) {
        MixInto(out, Chime(NoteHz(note), 0.55, 0.2), 0.35, SamplesFor(0.25, kRate));
    }
    return out;
}

// index 38: zig-zag: a pitch that jumps up and down while climbing.
Buffer BonusZigzag() {
    Osc square(Wave::Square, 0.5);
    OnePoleLowPass soften(5000.0, kRate);
    const double len = 0.6;
    return Render(len, [&](double t, double x) {
        const double zig = std::fabs(std::fmod(t / 0.1, 1.0) * 2.0 - 1.0);  // triangle, 10 Hz
        const double f = Lerp(500.0, 900.0, zig) * Lerp(1.0, 1.5, x);
        return soften.Process(square.Step(f, kRate)) * Adsr(t, 0.01, 0.1, 0.7, 0.15, len);
    });
}

// index 39: double balls: two chimes an octave apart.
Buffer BonusDouble() {
    Buffer out(SamplesFor(0.5, kRate), 0.0f);
    MixInto(out, Chime(NoteHz(84), 0.36, 0.1), 0.7);
    MixInto(out, Chime(NoteHz(96), 0.36, 0.1), 0.6, SamplesFor(0.12, kRate));
    out.resize(SamplesFor(0.5, kRate));
    return out;
}

// Loudness targets (the loudest 100 ms, dBFS). Everything heard again and again in play sits at
// one level; pickups and the full-charge alarm stand out so they are noticed over the breaks;
// the menu's move tick stays under the choices it steps through.
constexpr double kEven = -14.0;
constexpr double kStandOut = -11.0;
constexpr double kSoft = -17.0;
// The sounds heard many times a second sit round kEven, nudged by how much of each is tail:
// the short wall tick a little lower, the breaks with their long rattle a little higher, so they
// match both by their loudest moment and over their whole length.
constexpr double kFrequentWall = kEven - 1.0;
constexpr double kFrequentGun = kEven - 0.5;
constexpr double kFrequentBreak = kEven + 0.5;
constexpr double kFrequentGlass = kEven + 1.0;

struct SoundRecipe {
    const char* file;
    Buffer (*make)();
    double loudnessDb;
};

// In sound index order (sound_1 is index 0).
const SoundRecipe kSounds[] = {
    {"break.wav", Break, kFrequentBreak},
    {"bounce_machine.wav", BounceMachine, kEven},
    {"bounce_wall.wav", BounceWall, kFrequentWall},
    {"hit_block.wav", HitBlock, kFrequentBreak},
    {"bonus_wider.wav", BonusWider, kStandOut},
    {"bonus_narrower.wav", BonusNarrower, kStandOut},
    {"bonus_faster.wav", BonusFaster, kStandOut},
    {"bonus_slower.wav", BonusSlower, kStandOut},
    {"bonus_large_ball.wav", BonusLargeBall, kStandOut},
    {"bonus_small_ball.wav", BonusSmallBall, kStandOut},
    {"bonus_mills.wav", BonusMills, kStandOut},
    {"bonus_weapon.wav", BonusWeapon, kStandOut},
    {"bonus_life.wav", BonusLife, kStandOut},
    {"bonus_triple.wav", BonusTriple, kStandOut},
    {"bonus_points.wav", BonusPoints, kStandOut},
    {"wave.wav", WaveLaunch, kEven},
    {"bonus_next.wav", BonusNext, kStandOut},
    {"bonus_towers.wav", BonusTowers, kStandOut},
    {"missile.wav", Missile, kEven},
    {"shell.wav", Shell, kEven},
    {"machine_gun.wav", MachineGun, kFrequentGun},
    {"explosion.wav", Explosion, kEven},
    {"laser.wav", Laser, kEven},
    {"blocks_land.wav", BlocksLand, kEven},
    {"menu_select.wav", MenuSelect, kEven},
    {"menu_move.wav", MenuMove, kSoft},
    {"serve.wav", Serve, kEven},
    {"break_glass.wav", BreakGlass, kFrequentGlass},
    {"plane.wav", Plane, kEven},
    {"bomber.wav", Bomber, kEven},
    {"bomb_drop.wav", BombDrop, kEven},
    {"bonus_fire_ball.wav", BonusFireBall, kStandOut},
    {"bonus_curve.wav", BonusCurve, kStandOut},
    {"bonus_shield.wav", BonusShield, kStandOut},
    {"ion.wav", Ion, kEven},
    {"super_shot.wav", SuperShot, kEven},
    {"charge.wav", Charge, kEven},
    {"charge_full.wav", ChargeFull, kStandOut},
    {"bonus_zigzag.wav", BonusZigzag, kStandOut},
    {"bonus_double.wav", BonusDouble, kStandOut},
};
static_assert(std::size(kSounds) == 40);

}  // namespace

bool WriteSounds(const Context& ctx) {
    const std::filesystem::path dir = ctx.out / "audio" / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "datagen: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    for (const SoundRecipe& sound : kSounds) {
        Buffer buf = sound.make();
        RemoveDc(buf, kRate);
        FadeEnds(buf, kRate, 0.002, 0.006);
        FadeOutEnd(buf, kRate, 0.04);
        NormalizeLoudness(buf, kRate, sound.loudnessDb);
        if (!WriteWav16Mono(dir / sound.file, buf, static_cast<int>(kRate))) return false;
    }
    return true;
}

}  // namespace datagen
