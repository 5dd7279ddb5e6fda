/*
 * Makes the short interface sounds from sines and noise. Each maker renders or mixes its parts at
 * whatever level they reach and normalises at the end, so the last call sets the final peak.
 * Sounds built from several parts size their buffer first, because addAt drops whatever runs past
 * it.
 */
#include "synth.h"

#include <cmath>

namespace soundgen {
namespace {

constexpr int kRate = 22050;

// The ratio multiplies the base frequency, so 2 is the octave above it.
struct Partial {
    double ratio, amplitude;
};

// A few harmonics give the beep presence on small speakers without turning it into a buzz.
Samples tone(double freq, double seconds, double attack, double release, std::initializer_list<Partial> partials)
{
    Samples s(secondsToSamples(kRate, seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.amplitude * std::sin(kTwoPi * freq * p.ratio * t);
        // The sum is not limited: the countdown partials can add up to 1.21, which the caller's
        // normalise brings down.
        s[i] = static_cast<float>(v * attackRelease(t, attack, release, seconds));
    }
    return s;
}

Samples countdownBeep(double seconds)
{
    return tone(880.0, seconds, 0.006, 0.045, {{1, 1.0}, {2, 0.16}, {3, 0.05}});
}

// Decaying pitch-bent tone for the "lost it" sound.
Samples sagTone(double freq, double seconds, double bend)
{
    Samples s(secondsToSamples(kRate, seconds));
    // Phase is summed step by step, in cycles, because the frequency moves; computing it as
    // frequency times t would distort the bend.
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch holds for the first 35% and then slides to freq * bend. For 440 Hz, 0.32 s and
        // 0.89 it starts to sag at 0.112 s and ends at 391.6 Hz.
        const double f = freq * std::pow(bend, smoothStep(0.35 * seconds, seconds, t));
        const double vibrato = 1.0 + 0.006 * std::sin(kTwoPi * 6.0 * t);
        phase += f * vibrato / kRate;
        double v = 0.0;
        // Higher harmonics fade roughly with the square of their number: 1, then 0.32 for the
        // second, down to 0.04 for the sixth.
        for (int h = 1; h <= 6; h += 1)
            v += std::sin(kTwoPi * h * phase) / (h * h * 0.7 + 0.3);
        s[i] = static_cast<float>(v * attackRelease(t, 0.012, 0.12, seconds));
    }
    return s;
}

} // namespace

Sound makeBipSimple()
{
    Sound s{"bip_simple.wav", kRate, countdownBeep(0.12)};
    normalise(s.samples, 0.6f);
    return s;
}

Sound makeBipDouble()
{
    Sound s{"bip_double.wav", kRate, Samples(secondsToSamples(kRate, 0.25))};
    const Samples beep = countdownBeep(0.09);
    addAt(s.samples, 0, beep, 1.0f);
    // The second beep ends at 0.24 s, just inside the 0.25 s buffer, after a gap of 60 ms.
    addAt(s.samples, secondsToSamples(kRate, 0.15), beep, 1.0f);
    normalise(s.samples, 0.6f);
    return s;
}

// The time-out horn: lower and longer, with a slightly detuned twin for body.
Sound makeBipEnd()
{
    const double seconds = 0.6;
    const std::initializer_list<Partial> horn = {{1, 1.0}, {2, 0.45}, {3, 0.28}, {4, 0.14}, {5, 0.08}, {6, 0.04}};
    Sound s{"bip_end.wav", kRate, tone(440.0, seconds, 0.015, 0.14, horn)};
    // The twin is 1.2 Hz higher, so the two fundamentals drift from in step to opposed at about
    // 0.42 s, and the harmonics beat faster.
    addAt(s.samples, 0, tone(441.2, seconds, 0.015, 0.14, horn), 0.6f);
    auto soften = Biquad::lowpass(kRate, 3200, 0.7);
    for (float& x : s.samples)
        x = soften.process(x);
    // This must follow the filter, whose output need not end at zero. Normalising comes last
    // because mixing, filtering and fading all change the peak.
    fadeOut(s.samples, kRate, 0.01);
    normalise(s.samples, 0.8f);
    return s;
}

Sound makeMedalFailed()
{
    // The length is the sum of the two notes, 0.2 and 0.32 s, played back to back.
    Sound s{"medal_failed.wav", kRate, Samples(secondsToSamples(kRate, 0.52))};
    addAt(s.samples, 0, sagTone(587.33, 0.2, 0.985), 1.0f);                           // D5
    addAt(s.samples, secondsToSamples(kRate, 0.2), sagTone(440.0, 0.32, 0.89), 1.0f); // A4, sagging
    normalise(s.samples, 0.6f);
    return s;
}

// A short damped knock plus a tiny transient: crisp but soft.
Sound makeMenuClick()
{
    Sound s{"menu_click.wav", kRate, Samples(secondsToSamples(kRate, 0.05))};
    Rng rng(0xC11C);
    auto air = Biquad::highpass(kRate, 3500, 0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The knock drops from 2300 Hz towards 1700 Hz within a few milliseconds. As in sagTone,
        // phase is accumulated because the pitch moves.
        phase += (1700.0 + 600.0 * std::exp(-t / 0.003)) / kRate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.006);
        const double tick = air.process(static_cast<float>(rng.bipolar())) * std::exp(-t / 0.0012);
        // Starts at zero and opens in under a millisecond, so neither the noise nor the knock
        // begins with a jump.
        const double onset = 1.0 - std::exp(-t / 0.0003);
        s.samples[i] = static_cast<float>(onset * (body + 0.5 * tick));
    }
    fadeOut(s.samples, kRate, 0.01);
    normalise(s.samples, 0.6f);
    return s;
}

} // namespace soundgen
