/*
 * Renders a voice from a plan: a pulse source plus breath noise passes through four resonators in
 * series, and the plan's loudness shapes the result. The plan's three functions must be set, since
 * calling an empty std::function throws.
 */
#include "voice.h"

#include <cmath>

namespace soundgen {

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Formants mix(const Formants& a, const Formants& b, double t)
{
    Formants out{};
    for (std::size_t i = 0; i < 4; ++i) {
        out.freq[i] = a.freq[i] + (b.freq[i] - a.freq[i]) * t;
        out.bandwidth[i] = a.bandwidth[i] + (b.bandwidth[i] - a.bandwidth[i]) * t;
    }
    return out;
}

Formants shifted(const Formants& f, double factor)
{
    // Only the frequencies scale; the bandwidths stay as they were.
    Formants out = f;
    for (double& x : out.freq)
        x *= factor;
    return out;
}

Samples renderVoice(int rate, const VoicePlan& plan, Rng& rng)
{
    Samples out(secondsToSamples(rate, plan.seconds));
    GlottalSource source(rate);
    std::array<Resonator, 4> tract{};
    auto breathBand = Biquad::highpass(rate, 400, 0.7);
    double periodPitch = 1.0;
    double periodGain = 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Retuning every 16 samples saves work, and sample 0 is included so the tract is set
        // before any sound enters it.
        if (i % 16 == 0) {
            const Formants f = plan.formants(t);
            // The cap at 0.45 of the rate, 9922.5 Hz at 22050, keeps formants below half the rate.
            for (std::size_t k = 0; k < 4; ++k)
                tract[k].set(rate, std::min(f.freq[k], 0.45 * rate), f.bandwidth[k]);
        }
        bool newPeriod = false;
        const double glottal = source.next(plan.pitch(t) * periodPitch, plan.openQuotient, newPeriod);
        // New wobble is drawn only when a pulse starts, so pitch and gain factors hold steady
        // within a period.
        if (newPeriod) {
            periodPitch = 1.0 + plan.jitter * rng.gaussian();
            periodGain = 1.0 + plan.shimmer * rng.gaussian();
        }
        const double breath = plan.breathiness * breathBand.process(static_cast<float>(rng.bipolar()));
        float x = static_cast<float>(glottal * periodGain + breath);
        for (Resonator& r : tract)
            x = r.process(x);
        out[i] = static_cast<float>(x * plan.loudness(t));
    }
    return out;
}

} // namespace soundgen
