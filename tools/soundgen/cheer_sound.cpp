/*
 * Synthesises a 1.5 second crowd cheer from four layers: overlapping shouts, a few whoops,
 * filtered noise for the roar, and claps. Each layer is built in a buffer of the full length,
 * brought to a common level, and then mixed by weight, faded and levelled again. All layers draw
 * from one seeded Rng in turn, so adding, removing or moving a single draw changes every sound
 * made after it.
 */
#include "voice.h"

#include <cmath>

namespace soundgen {
namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 1.5;

// One "yeah!" in the crowd: pitch jumps up as the shout opens, then sags as breath runs out.
Samples crowdShout(Rng& rng)
{
    // Half the voices are high ones; their formants are shifted by 1.17 as well, so they sound
    // like smaller speakers and not just higher notes.
    const bool high = rng.uniform() < 0.5;
    const double base = high ? rng.uniform(190, 290) : rng.uniform(105, 160);
    const double size = high ? 1.17 : 1.0;
    const double lift = rng.uniform(0.2, 0.45);
    const double vibratoRate = rng.uniform(4.5, 6.5);
    const double vibratoPhase = rng.uniform(0, kTwoPi);
    const Formants from = shifted(rng.uniform() < 0.5 ? vowel::eh : vowel::ae, size);
    const Formants to = shifted(rng.uniform() < 0.7 ? vowel::ah : vowel::oh, size);
    const double seconds = rng.uniform(0.85, 1.2);
    const double attack = rng.uniform(0.05, 0.12);
    const double release = rng.uniform(0.3, 0.5);

    VoicePlan plan;
    plan.seconds = seconds;
    plan.pitch = [=](double t) {
        // With a lift of 0.3 the pitch climbs to 1.3 times the base by 0.25 s and sags to 1.2
        // times by the end. `seconds` is at least 0.85, so the sag's start at 0.4 stays before its
        // end.
        const double rise = 1.0 + lift * smoothStep(0.0, 0.25, t) - 0.1 * smoothStep(0.4, seconds, t);
        return base * rise * (1.0 + 0.015 * std::sin(kTwoPi * vibratoRate * t + vibratoPhase));
    };
    plan.formants = [=](double t) { return mix(from, to, smoothStep(0.05, 0.5, t)); };
    plan.loudness = [=](double t) { return attackRelease(t, attack, release, seconds); };
    plan.breathiness = 0.3;
    plan.jitter = 0.02;
    plan.shimmer = 0.1;
    plan.openQuotient = 0.5;
    return renderVoice(kRate, plan, rng);
}

// A "woo!" that climbs about an octave.
Samples whoop(Rng& rng)
{
    const double base = rng.uniform(240, 320);
    const double seconds = rng.uniform(0.6, 0.8);
    const double size = 1.15;
    VoicePlan plan;
    plan.seconds = seconds;
    plan.pitch = [=](double t) {
        // The exponent counts octaves: it rises to 1 by 0.35 s and falls back to 0.85, so a base
        // of 300 Hz reaches 600 and ends near 541, before vibrato.
        const double climb = std::pow(2.0, smoothStep(0.02, 0.35, t) - 0.15 * smoothStep(0.45, seconds, t));
        return base * climb * (1.0 + 0.02 * std::sin(kTwoPi * 5.5 * t));
    };
    plan.formants = [=](double t) { return shifted(mix(vowel::oo, vowel::foot, smoothStep(0.1, 0.5, t)), size); };
    plan.loudness = [=](double t) { return attackRelease(t, 0.06, 0.25, seconds); };
    plan.breathiness = 0.12;
    plan.jitter = 0.008;
    plan.shimmer = 0.05;
    return renderVoice(kRate, plan, rng);
}

// Full by 0.08 s, held until 0.75 s, then down to zero at the end. Roar and claps share it; the
// voices have their own attack and release.
double crowdEnvelope(double t)
{
    return smoothStep(0.0, 0.08, t) * (1.0 - smoothStep(0.75, kSeconds, t));
}

// Breathy roar under the voices, shaped by broad vowel-like bands.
Samples crowdRoar(Rng& rng, std::size_t n)
{
    // The filters carry state from sample to sample, so they are made once and fed in order.
    auto f1 = Biquad::bandpass(kRate, 700, 1.5);
    auto f2 = Biquad::bandpass(kRate, 1250, 2.0);
    auto f3 = Biquad::bandpass(kRate, 2600, 2.5);
    auto warm = Biquad::lowpass(kRate, 3000, 0.7);
    Samples s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float x = warm.process(static_cast<float>(rng.bipolar()));
        const double v = f1.process(x) + 0.7 * f2.process(x) + 0.4 * f3.process(x);
        s[i] = static_cast<float>(v * crowdEnvelope(t));
    }
    return s;
}

Samples claps(Rng& rng, std::size_t n)
{
    Samples s(n);
    for (int c = 0; c < 30; ++c) {
        Samples clap(secondsToSamples(kRate, 0.02));
        auto body = Biquad::bandpass(kRate, rng.uniform(1000, 1800), 1.2);
        for (std::size_t i = 0; i < clap.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The decay constant is 4 ms, so after the clap's 20 ms the noise is down to e^-5,
            // under 1%.
            clap[i] = static_cast<float>(body.process(static_cast<float>(rng.bipolar())) * std::exp(-t / 0.004));
        }
        // The latest clap ends at 1.32 s, inside the buffer.
        const double at = rng.uniform(0.05, 1.3);
        addAt(s, secondsToSamples(kRate, at), clap, static_cast<float>(rng.uniform(0.3, 1.0) * crowdEnvelope(at)));
    }
    return s;
}

} // namespace

Sound makeFinishCheer()
{
    Rng rng(0xC4EE5);
    const std::size_t n = secondsToSamples(kRate, kSeconds);
    Samples shouts(n);
    for (int v = 0; v < 16; ++v) {
        // The latest start plus the longest shout is 0.15 + 1.2 = 1.35 s, so no shout is cut off.
        // Start and gain are drawn in statements of their own because C++ does not fix the order
        // in which arguments are evaluated.
        const double start = rng.uniform(0.0, 0.15);
        const auto gain = static_cast<float>(rng.uniform(0.5, 1.0));
        addAt(shouts, secondsToSamples(kRate, start), crowdShout(rng), gain);
    }
    Samples whoops(n);
    for (double start : {0.06, 0.32, 0.58})
        addAt(whoops, secondsToSamples(kRate, start), whoop(rng), 1.0f);
    Samples roar = crowdRoar(rng, n);
    Samples clapping = claps(rng, n);
    // Levelling first makes the mixing weights below independent of how many voices or claps piled
    // up in a layer.
    for (Samples* layer : {&shouts, &whoops, &roar, &clapping})
        normalise(*layer, 1.0f);

    Sound s{"finish_cheer.wav", kRate, Samples(n)};
    for (std::size_t i = 0; i < n; ++i)
        s.samples[i] = 0.9f * shouts[i] + 0.7f * whoops[i] + 0.35f * roar[i] + 0.25f * clapping[i];
    // The weights add up to 2.2, so the mix can exceed full scale until the last step. The fade
    // comes first so that the final level is set on the samples as they will be heard.
    fadeOut(s.samples, kRate, 0.05);
    normalise(s.samples, 0.85f);
    return s;
}

} // namespace soundgen
