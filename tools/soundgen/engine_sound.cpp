/*
 * Renders one seamless 0.8 s engine loop of 24 firing cycles. buildExcitation lays down three raw
 * layers (exhaust pulses, noise rasp, mechanical clatter), and each then goes through its own
 * filters, which give it its tone. makeEngineLoop levels the layers, mixes them, bends the sum
 * through tanh and filters it once more. Events are added with addWrapped and filters run through
 * filterLooped, so tails that pass the end carry on at the start; a step that treats the buffer as
 * a plain clip would bring back an audible join.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr int kRate = 22050;
// One firing cycle is two crank turns. 735 samples is 30 Hz, about 3600 rpm at pitch 1,
// so the game's 0.54 is a ~1950 rpm idle and 2.45 about 8800 rpm.
constexpr std::size_t kCycle = 735;
// 24 cycles of 735 samples make 17640 samples, 0.8 s, before the uneven firing repeats.
constexpr std::size_t kCycles = 24;
constexpr int kPasses = 4;

// Exhaust pressure pulse as the valve opens: a sharp push, then the pipe's suck-back.
Samples firingPulse(double strength)
{
    // Each lobe has the form x * exp(1 - x), which peaks at exactly 1 when x is 1. The push
    // therefore peaks at 1.1 ms, and the suck-back starts at 3.2 ms and is deepest 2.4 ms later,
    // at 0.3 of the push.
    Samples p(secondsToSamples(kRate, 0.03));
    const double tauPush = 0.0011;
    const double tauSuck = 0.0024;
    const double suckDelay = 0.0032;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = (t / tauPush) * std::exp(1.0 - t / tauPush);
        const double ts = t - suckDelay;
        if (ts > 0.0)
            v -= 0.3 * (ts / tauSuck) * std::exp(1.0 - ts / tauSuck);
        p[i] = static_cast<float>(strength * v);
    }
    return p;
}

Samples noiseBurst(Rng& rng, double seconds, double attack, double decay)
{
    Samples b(secondsToSamples(kRate, seconds));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The first factor is 0 at t = 0, so a burst starts without a step; a smaller attack makes
        // it sharper.
        const double env = (1.0 - std::exp(-t / attack)) * std::exp(-t / decay);
        b[i] = static_cast<float>(env * rng.bipolar());
    }
    return b;
}

struct Excitation {
    Samples pulses, rasp, clatter;
};

// Every cycle differs a little in strength and timing: that unevenness is what makes a
// single sound lumpy at idle instead of like a buzzer.
Excitation buildExcitation()
{
    const std::size_t n = kCycle * kCycles;
    Excitation ex{Samples(n), Samples(n), Samples(n)};
    Rng rng(0x5EED0E61);
    for (float& x : ex.rasp)
        x = static_cast<float>(0.035 * rng.bipolar()); // intake hiss between pulses
    for (std::size_t k = 0; k < kCycles; ++k) {
        const double strength = std::clamp(1.0 + 0.2 * rng.gaussian(), 0.55, 1.45);
        // The clamp matters for the cast below: in cycle 0 the position is 40 plus at least -30,
        // so it stays at 10 or more and cannot go negative before it becomes unsigned.
        const auto jitter = static_cast<long>(std::lround(std::clamp(10.0 * rng.gaussian(), -30.0, 30.0)));
        const std::size_t fire = static_cast<std::size_t>(static_cast<long>(k * kCycle) + 40 + jitter);
        addWrapped(ex.pulses, fire, firingPulse(strength), 1.0f);
        // The idle revolution still pumps a little through the exhaust.
        addWrapped(ex.pulses, fire + kCycle / 2, firingPulse(0.1 * strength), 1.0f);
        // At 0.04 s this burst outlasts the 0.033 s cycle, so its faint tail overlaps the next
        // firing.
        addWrapped(ex.rasp, fire, noiseBurst(rng, 0.04, 0.0004, 0.007), static_cast<float>(strength));
        const double valveTicks[] = {0.28, 0.63, 0.81};
        for (double at : valveTicks) {
            const auto where = fire + static_cast<std::size_t>(at * kCycle);
            const auto loudness = static_cast<float>(rng.uniform(0.5, 1.0));
            addWrapped(ex.clatter, where, noiseBurst(rng, 0.006, 0.0001, 0.0008), loudness);
        }
        addWrapped(ex.clatter, fire + 6, noiseBurst(rng, 0.006, 0.0001, 0.0012), 0.8f); // piston slap
    }
    return ex;
}

Samples exhaustTone(const Excitation& ex)
{
    const std::size_t n = ex.pulses.size();
    Samples drive(n);
    for (std::size_t i = 0; i < n; ++i)
        drive[i] = ex.pulses[i] + 0.5f * ex.rasp[i];
    auto body = Biquad::lowpass(kRate, 170, 0.9);
    auto pipe1 = Biquad::bandpass(kRate, 105, 2.5);
    auto pipe2 = Biquad::bandpass(kRate, 255, 3.0);
    auto pipe3 = Biquad::bandpass(kRate, 540, 2.5);
    auto pipe4 = Biquad::bandpass(kRate, 1150, 2.0);
    // The five filters run side by side on the same input. They are captured by reference, so
    // their state carries from sample to sample.
    return filterLooped(drive, kPasses, [&](float x) {
        return 0.8f * body.process(x) + 1.0f * pipe1.process(x) + 1.4f * pipe2.process(x) +
               0.8f * pipe3.process(x) + 0.45f * pipe4.process(x);
    });
}

Samples raspTone(const Samples& rasp)
{
    auto band = Biquad::bandpass(kRate, 850, 0.7);
    auto soften = Biquad::lowpass(kRate, 2800, 0.7);
    return filterLooped(rasp, kPasses, [&](float x) { return soften.process(band.process(x)); });
}

Samples clatterTone(const Samples& clatter)
{
    auto low = Biquad::bandpass(kRate, 2900, 2.5);
    auto high = Biquad::bandpass(kRate, 4600, 3.0);
    return filterLooped(clatter, kPasses, [&](float x) { return 0.6f * low.process(x) + 0.4f * high.process(x); });
}

} // namespace

Sound makeEngineLoop()
{
    const Excitation ex = buildExcitation();
    Samples exhaust = exhaustTone(ex);
    Samples rasp = raspTone(ex.rasp);
    Samples clatter = clatterTone(ex.clatter);
    // The layers leave their filters at unrelated levels; bringing them to one level first makes
    // the mix weights below mean what they say.
    normalise(exhaust, 1.0f);
    normalise(rasp, 1.0f);
    normalise(clatter, 1.0f);

    Samples mix(exhaust.size());
    const float drive = 2.4f;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float x = 0.8f * exhaust[i] + 0.3f * rasp[i] + 0.08f * clatter[i];
        // Dividing by tanh(drive) maps 1 to 1, while 0.5 rises to about 0.85, so quiet parts come
        // up and peaks flatten.
        mix[i] = std::tanh(drive * x) / std::tanh(drive); // grit from an overdriven pipe
    }
    // The bent, lopsided wave can carry an offset. 16 Hz lies below the 30 Hz firing rate, so the
    // offset goes and the beat stays.
    auto dcBlock = Biquad::highpass(kRate, 16, 0.7);
    auto topCut = Biquad::lowpass(kRate, 5000, 0.7);
    Sound s{"engine_loop.wav", kRate,
            filterLooped(mix, kPasses, [&](float x) { return topCut.process(dcBlock.process(x)); })};
    normalise(s.samples, 0.9f);
    return s;
}

} // namespace soundgen
