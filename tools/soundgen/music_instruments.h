#pragma once

#include "synth.h"

namespace soundgen {

double midiToHz(int note);

struct PluckTone {
    double brightness = 0.5;  // 0..1, lowpass on the pluck's noise burst
    double ringSeconds = 1.5; // time for the fundamental to fall 60 dB
};

// Karplus-Strong string, fractionally tuned so high notes stay in tune at 22 kHz.
Samples pluckString(int rate, double freq, double seconds, const PluckTone& tone, Rng& rng);
Samples bassNote(int rate, double freq, double seconds);
Samples padNote(int rate, double freq, double seconds);
Samples softKick(int rate);
Samples shakerHit(int rate, Rng& rng);
Samples congaHit(int rate, double freq);

} // namespace soundgen
