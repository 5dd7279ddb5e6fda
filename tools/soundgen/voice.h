#pragma once

#include "synth.h"

#include <array>
#include <functional>

namespace soundgen {

struct Formants {
    std::array<double, 4> freq;
    std::array<double, 4> bandwidth;
};

namespace vowel {
// Adult male averages; scale with `shifted` for smaller voices.
inline constexpr Formants ah{{730, 1090, 2440, 3400}, {90, 110, 160, 250}};
inline constexpr Formants uh{{640, 1190, 2390, 3400}, {80, 100, 150, 250}};
inline constexpr Formants oo{{300, 870, 2240, 3300}, {60, 90, 150, 250}};
inline constexpr Formants foot{{440, 1020, 2240, 3300}, {70, 100, 150, 250}};
inline constexpr Formants oh{{570, 840, 2410, 3300}, {80, 100, 150, 250}};
inline constexpr Formants eh{{530, 1840, 2480, 3500}, {80, 110, 160, 250}};
inline constexpr Formants ae{{660, 1720, 2410, 3500}, {90, 110, 160, 250}};
} // namespace vowel

Formants mix(const Formants& a, const Formants& b, double t);
Formants shifted(const Formants& f, double factor);

struct VoicePlan {
    double seconds = 0.5;
    std::function<double(double)> pitch;       // Hz at time t
    std::function<Formants(double)> formants;  // vocal tract shape at time t
    std::function<double(double)> loudness;    // 0..1 at time t
    double breathiness = 0.08;                 // aspiration noise in the source
    double jitter = 0.01;                      // per-period pitch wobble
    double shimmer = 0.08;                     // per-period loudness wobble
    double openQuotient = 0.6;
};

Samples renderVoice(int rate, const VoicePlan& plan, Rng& rng);

} // namespace soundgen
