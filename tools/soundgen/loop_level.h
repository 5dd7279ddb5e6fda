#pragma once

#include "synth.h"

namespace soundgen {

// Loudness of a loop, as the root mean square of its samples.
double rmsOf(const Samples& s);

// Brings a loop to a loudness (RMS, linear) so that loops of one kind play at one level, then
// rounds off the few peaks above `ceiling` with a soft knee so nothing clips. The knee acts
// sample by sample, so a seamless loop stays seamless.
void levelLoop(Samples& s, double rms, float ceiling = 0.92f);

} // namespace soundgen
