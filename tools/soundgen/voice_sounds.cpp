/*
 * Makes the rider's grunt from three layers: a rendered voice, a knock at the start and a hiss
 * near the end. All three draw from one generator, so the order in which they are rendered affects
 * the result.
 */
#include "voice.h"

#include <cmath>

namespace soundgen {
namespace {

constexpr int kRate = 22050;

// The filter is taken by value, so each call works on its own copy and leaves the caller's state
// alone.
Samples filteredNoise(Rng& rng, std::size_t n, Biquad filter, const std::function<double(double)>& envelope)
{
    Samples s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(filter.process(static_cast<float>(rng.bipolar())) * envelope(t));
    }
    return s;
}

VoicePlan gruntPlan()
{
    VoicePlan plan;
    plan.seconds = 0.36;
    plan.pitch = [](double t) {
        if (t < 0.03)
            return 125.0 + 25.0 * t / 0.03;
        // The glide is exponential, so it falls evenly in musical pitch: halfway, at 0.15 s, it is
        // at about 110 Hz. It starts at the 150 Hz where the rise ends, so there is no jump.
        return 150.0 * std::pow(80.0 / 150.0, smoothStep(0.03, 0.27, t));
    };
    plan.formants = [](double t) { return mix(vowel::uh, vowel::oo, smoothStep(0.06, 0.22, t)); };
    plan.loudness = [](double t) {
        const double onset = smoothStep(0.0, 0.014, t);
        const double decay = t < 0.07 ? 1.0 : std::exp(-(t - 0.07) / 0.1);
        // The voice is silent from 0.25 s, while the hiss lasts until 0.32 s.
        return onset * decay * (1.0 - smoothStep(0.17, 0.25, t));
    };
    plan.breathiness = 0.15;
    plan.jitter = 0.025;
    plan.shimmer = 0.12;
    plan.openQuotient = 0.45; // pressed, as when the wind is knocked out
    return plan;
}

} // namespace

// "Oof": air knocked out, a voiced "uh" sliding down into "oo", and a breathy "f" to finish.
Sound makePilotGrunt()
{
    Rng rng(0x6A0F);
    Sound s{"pilot_grunt.wav", kRate, renderVoice(kRate, gruntPlan(), rng)};
    // Voice and layers are each brought to a peak of 1 before mixing, so 0.45 and 0.08 are true
    // proportions.
    normalise(s.samples, 1.0f);
    const std::size_t n = s.samples.size();
    auto knock = filteredNoise(rng, n, Biquad::bandpass(kRate, 800, 1.2),
                               [](double t) { return smoothStep(0.0, 0.003, t) * std::exp(-t / 0.015); });
    auto fricative = filteredNoise(rng, n, Biquad::bandpass(kRate, 3200, 0.8),
                                   [](double t) { return smoothStep(0.16, 0.21, t) * (1.0 - smoothStep(0.21, 0.32, t)); });
    normalise(knock, 1.0f);
    normalise(fricative, 1.0f);
    addAt(s.samples, 0, knock, 0.45f);
    addAt(s.samples, 0, fricative, 0.08f);
    fadeOut(s.samples, kRate, 0.02);
    normalise(s.samples, 0.85f);
    return s;
}

} // namespace soundgen
