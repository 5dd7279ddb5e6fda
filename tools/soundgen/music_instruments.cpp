/*
 * Synthesises single notes and drum hits, each returned as a fresh buffer that the caller places
 * and scales. The string is a delay line fed back on itself; the other voices are sines or
 * filtered noise shaped by envelopes. Functions that take an Rng give a different result on each
 * call, the others repeat exactly.
 */
#include "music_instruments.h"

#include <cmath>

namespace soundgen {
namespace {

// A raised-cosine fade: 1 until `release` seconds before the end, 0.5 halfway through, 0 at the
// end and after it, so a note cut short does not click.
double releaseGain(double t, double seconds, double release)
{
    const double toEnd = seconds - t;
    if (toEnd >= release)
        return 1.0;
    return toEnd <= 0.0 ? 0.0 : 0.5 * (1.0 - std::cos(std::numbers::pi * toEnd / release));
}

// Brightness is the coefficient of two one-pole lowpasses in a row; at 1 the noise passes
// unchanged. length must not be 0, as the mean divides by it.
std::vector<double> pluckBurst(std::size_t length, double brightness, Rng& rng)
{
    std::vector<double> burst(length);
    double lp1 = 0.0, lp2 = 0.0;
    double mean = 0.0;
    for (double& x : burst) {
        lp1 += brightness * (rng.bipolar() - lp1);
        lp2 += brightness * (lp1 - lp2);
        x = lp2;
        mean += lp2;
    }
    mean /= static_cast<double>(length);
    for (double& x : burst)
        x -= mean; // a DC offset would ring forever in the loop
    return burst;
}

} // namespace

double midiToHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Samples pluckString(int rate, double freq, double seconds, const PluckTone& tone, Rng& rng)
{
    // Loop delay = line + 0.5 (averager) + frac (allpass) = one period.
    const double delay = rate / freq - 0.5;
    auto whole = static_cast<std::size_t>(std::floor(delay));
    double frac = delay - static_cast<double>(whole);
    // Keeps frac between 0.2 and 1.2, away from 0, where the allpass coefficient would near 1 and
    // ring. At 22050 Hz, note 71 gives a delay of 44.146, which becomes 43 + 1.146. freq must be
    // low enough to leave whole at 1 or more.
    if (frac < 0.2) {
        whole -= 1;
        frac += 1.0;
    }
    const double apCoef = (1.0 - frac) / (1.0 + frac);
    // Applied once per period: after ringSeconds * freq periods the product is 10^-3, which is -60
    // dB. For 440 Hz and 1.6 s that is 704 periods at about 0.990 each.
    const double loss = std::pow(10.0, -3.0 / (tone.ringSeconds * freq));
    std::vector<double> line = pluckBurst(whole, tone.brightness, rng);

    Samples out(secondsToSamples(rate, seconds));
    std::size_t pos = 0;
    double prev = 0.0, apIn = 0.0, apOut = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double delayed = line[pos];
        const double averaged = 0.5 * (delayed + prev);
        prev = delayed;
        const double tuned = apCoef * averaged + apIn - apCoef * apOut;
        apIn = averaged;
        apOut = tuned;
        line[pos] = tuned * loss;
        pos = (pos + 1) % whole;
        const double t = static_cast<double>(i) / rate;
        // A 2 ms onset takes the click off the pick without dulling the note.
        out[i] = static_cast<float>(delayed * smoothStep(0.0, 0.002, t) * releaseGain(t, seconds, 0.04));
    }
    return out;
}

Samples bassNote(int rate, double freq, double seconds)
{
    Samples out(secondsToSamples(rate, seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = kTwoPi * freq * t;
        // A fourth harmonic that dies within a few hundredths of a second, so it colours only the
        // attack.
        const double thumb = 0.25 * std::exp(-t / 0.03) * std::sin(4.0 * p);
        const double v = std::sin(p) + 0.28 * std::sin(2.0 * p) + 0.08 * std::sin(3.0 * p) + thumb;
        const double env = smoothStep(0.0, 0.006, t) * std::exp(-t / 0.7) * releaseGain(t, seconds, 0.04);
        out[i] = static_cast<float>(v * env);
    }
    return out;
}

Samples padNote(int rate, double freq, double seconds)
{
    Samples out(secondsToSamples(rate, seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double p = kTwoPi * freq * t;
        // Two sines 0.3% either side of the pitch beat slowly against each other, about 1.3 times
        // a second at 220 Hz.
        const double v = std::sin(p * 0.997) + std::sin(p * 1.003) + 0.25 * std::sin(2.0 * p);
        out[i] = static_cast<float>(v * attackRelease(t, 0.4, 0.6, seconds));
    }
    return out;
}

Samples softKick(int rate)
{
    Samples out(secondsToSamples(rate, 0.35));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch slides from 118 Hz to 48 Hz. Adding up the phase keeps the wave continuous;
        // multiplying a changing frequency by t would bend the pitch wrongly.
        phase += (48.0 + 70.0 * std::exp(-t / 0.035)) / rate;
        const double env = smoothStep(0.0, 0.0015, t) * std::exp(-t / 0.12) * releaseGain(t, 0.35, 0.05);
        out[i] = static_cast<float>(std::sin(kTwoPi * phase) * env);
    }
    return out;
}

Samples shakerHit(int rate, Rng& rng)
{
    Samples out(secondsToSamples(rate, 0.09));
    auto grains = Biquad::highpass(rate, 6000, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = smoothStep(0.0, 0.005, t) * std::exp(-t / 0.022) * releaseGain(t, 0.09, 0.02);
        out[i] = static_cast<float>(grains.process(static_cast<float>(rng.bipolar())) * env);
    }
    return out;
}

Samples congaHit(int rate, double freq)
{
    Samples out(secondsToSamples(rate, 0.3));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Starts 10% sharp and settles in a few hundredths of a second, like a struck skin.
        phase += freq * (1.0 + 0.1 * std::exp(-t / 0.01)) / rate;
        const double skin = std::sin(kTwoPi * phase) * std::exp(-t / 0.11);
        const double overtone = 0.3 * std::sin(kTwoPi * 1.52 * phase) * std::exp(-t / 0.04);
        const double env = smoothStep(0.0, 0.0008, t) * releaseGain(t, 0.3, 0.05);
        out[i] = static_cast<float>((skin + overtone) * env);
    }
    return out;
}

} // namespace soundgen
