/*
 * Holds the signal blocks the sounds are built from: repeatable noise, filters, a voice source,
 * envelopes and helpers that mix and level buffers. Generator, filters and source keep state
 * between calls, so they must be fed one sample at a time and in order. The buffer helpers change
 * their target in place and never resize it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Unsigned overflow is intended. The added constant is odd, so the state passes through all 2^64
// values before it repeats, whatever the seed.
std::uint64_t Rng::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and 1.0 is never
// returned.
double Rng::uniform()
{
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Rng::gaussian()
{
    // Box-Muller. Turning [0, 1) into (0, 1] keeps zero away from the logarithm. Each call uses up
    // exactly two draws.
    const double u1 = 1.0 - uniform();
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

namespace {

struct Angles {
    double cosw, alpha;
};

Angles anglesFor(double rate, double freq, double q)
{
    // Expects freq between 0 and half the rate, and q above zero.
    const double w0 = kTwoPi * freq / rate;
    return {std::cos(w0), std::sin(w0) / (2.0 * q)};
}

} // namespace

Biquad Biquad::lowpass(double rate, double freq, double q)
{
    const auto [c, alpha] = anglesFor(rate, freq, q);
    // Dividing every coefficient by a0 here saves process() from doing it per sample.
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 - c) / 2.0 / a0;
    f.b1_ = (1.0 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::highpass(double rate, double freq, double q)
{
    const auto [c, alpha] = anglesFor(rate, freq, q);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 + c) / 2.0 / a0;
    f.b1_ = -(1.0 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::bandpass(double rate, double freq, double q)
{
    Biquad f;
    f.setBandpass(rate, freq, q);
    return f;
}

void Biquad::setBandpass(double rate, double freq, double q)
{
    const auto [c, alpha] = anglesFor(rate, freq, q);
    const double a0 = 1.0 + alpha;
    // b0_ and b2_ cancel at DC and at half the rate, so both ends of the spectrum are blocked.
    b0_ = alpha / a0;
    b1_ = 0.0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x)
{
    const double y = b0_ * x + z1_;
    // z1_ needs the old z2_, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

void Resonator::set(double rate, double freq, double bandwidth)
{
    const double t = 1.0 / rate;
    // A wider bandwidth makes the ringing die away faster. The past outputs are kept, so a running
    // resonator can be retuned; before the first call it passes its input through unchanged.
    c_ = -std::exp(-kTwoPi * bandwidth * t);
    b_ = 2.0 * std::exp(-std::numbers::pi * bandwidth * t) * std::cos(kTwoPi * freq * t);
    a_ = 1.0 - b_ - c_;
}

float Resonator::process(float x)
{
    const double y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

float GlottalSource::next(double f0, double openQuotient, bool& newPeriod)
{
    phase_ += f0 / rate_;
    // Keeping the fraction past 1.0 stops rounding to whole samples from pulling the pitch off. f0
    // must be above zero, as it divides below.
    newPeriod = phase_ >= 1.0;
    if (newPeriod)
        phase_ -= std::floor(phase_);
    // The flow rises, falls faster, then stays at zero until the period ends. With an openQuotient
    // of 0.6 it rises until phase 0.372 and is closed from 0.6 on.
    const double rise = 0.62 * openQuotient;
    const double fall = openQuotient - rise;
    double flow = 0.0;
    if (phase_ < rise)
        flow = 0.5 * (1.0 - std::cos(std::numbers::pi * phase_ / rise));
    else if (phase_ < openQuotient)
        flow = std::cos(0.5 * std::numbers::pi * (phase_ - rise) / fall);
    // Scale by period so loudness does not climb with pitch.
    const double derivative = (flow - prevFlow_) * rate_ / (f0 * 8.0);
    prevFlow_ = flow;
    return static_cast<float>(derivative);
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double smoothStep(double edge0, double edge1, double x)
{
    // The edges must differ. The curve is flat at both, so ramps join without a kink.
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

double attackRelease(double t, double attack, double release, double length)
{
    if (t < 0.0 || t >= length)
        return 0.0;
    double gain = 1.0;
    if (t < attack)
        gain = 0.5 * (1.0 - std::cos(std::numbers::pi * t / attack));
    const double toEnd = length - t;
    // Both ramps are raised cosines, and where they overlap their gains multiply. With length 0.12
    // and release 0.045, the gain at 0.0975 s is one half.
    if (toEnd < release)
        gain *= 0.5 * (1.0 - std::cos(std::numbers::pi * toEnd / release));
    return gain;
}

std::size_t secondsToSamples(int rate, double seconds)
{
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

void addAt(Samples& dst, std::size_t start, const Samples& src, float gain)
{
    for (std::size_t i = 0; i < src.size() && start + i < dst.size(); ++i)
        dst[start + i] += gain * src[i];
}

void addWrapped(Samples& dst, std::size_t start, const Samples& src, float gain)
{
    // dst must not be empty. With 10 samples and start 8, a source of 4 lands on 8, 9, 0 and 1.
    const std::size_t n = dst.size();
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[(start + i) % n] += gain * src[i];
}

void scale(Samples& s, float gain)
{
    for (float& x : s)
        x *= gain;
}

float peakOf(const Samples& s)
{
    float peak = 0.0f;
    for (float x : s)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

void normalise(Samples& s, float peak)
{
    const float current = peakOf(s);
    // A silent buffer stays as it is, which avoids a division by zero.
    if (current > 0.0f)
        scale(s, peak / current);
}

void fadeOut(Samples& s, int rate, double seconds)
{
    const std::size_t len = std::min(s.size(), secondsToSamples(rate, seconds));
    for (std::size_t i = 0; i < len; ++i) {
        // Counting from i + 1 brings the very last sample to exactly zero. A fade longer than the
        // sound covers all of it.
        const double t = static_cast<double>(i + 1) / static_cast<double>(len);
        s[s.size() - len + i] *= static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * t)));
    }
}

} // namespace soundgen
