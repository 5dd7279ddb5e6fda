#pragma once

#include "sound.h"

#include <cstddef>
#include <cstdint>
#include <numbers>

namespace soundgen {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Our own generator and distributions: the standard ones differ between library vendors,
// and the files must come out byte for byte the same everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return uniform(-1.0, 1.0); }
    double gaussian();

private:
    std::uint64_t state_;
};

// RBJ cookbook biquad, transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(double rate, double freq, double q);
    static Biquad highpass(double rate, double freq, double q);
    static Biquad bandpass(double rate, double freq, double q); // 0 dB at the centre
    void setBandpass(double rate, double freq, double q);       // keeps the filter state
    float process(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Two-pole formant resonator with unity gain at DC, so a cascade keeps the voice's natural tilt.
class Resonator {
public:
    void set(double rate, double freq, double bandwidth);
    float process(float x);

private:
    double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Derivative of a Rosenberg glottal flow pulse: the buzz that formants shape into a vowel.
class GlottalSource {
public:
    explicit GlottalSource(double rate) : rate_(rate) {}
    // Returns the next sample; newPeriod tells the caller a fresh pulse has just begun.
    float next(double f0, double openQuotient, bool& newPeriod);

private:
    double rate_;
    double phase_ = 0;
    double prevFlow_ = 0;
};

double clamp01(double x);
double smoothStep(double edge0, double edge1, double x);
// Raised-cosine attack then linear-in-dB decay to silence at `length`.
double attackRelease(double t, double attack, double release, double length);
std::size_t secondsToSamples(int rate, double seconds);

void addAt(Samples& dst, std::size_t start, const Samples& src, float gain);
// Like addAt, but whatever runs past the end continues at the start: keeps loops seamless.
void addWrapped(Samples& dst, std::size_t start, const Samples& src, float gain);
void scale(Samples& s, float gain);
float peakOf(const Samples& s);
void normalise(Samples& s, float peak);
void fadeOut(Samples& s, int rate, double seconds);

// Runs a filter chain over a loop several times and keeps the last pass, so the filter's
// state at the end of the loop is its state at the start: no seam, and tails wrap round.
template <typename Chain>
Samples filterLooped(const Samples& in, int passes, Chain&& chain)
{
    Samples out(in.size());
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = chain(in[i]);
    return out;
}

} // namespace soundgen
