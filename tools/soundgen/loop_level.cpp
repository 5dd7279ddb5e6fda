#include "loop_level.h"

#include <cmath>

namespace soundgen {

double rmsOf(const Samples& s)
{
    double sum = 0;
    for (float x : s)
        sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

void levelLoop(Samples& s, double rms, float ceiling)
{
    // The knee takes a little loudness away; two rounds land within a fraction of a dB.
    for (int round = 0; round < 2; ++round) {
        const double now = rmsOf(s);
        if (now <= 0)
            return;
        scale(s, static_cast<float>(rms / now));
        const float knee = 0.7f * ceiling;
        for (float& x : s) {
            const float a = std::fabs(x);
            if (a <= knee)
                continue;
            const float over = (a - knee) / (ceiling - knee);
            const float bent = knee + (ceiling - knee) * static_cast<float>(std::tanh(over));
            x = x < 0 ? -bent : bent;
        }
    }
}

} // namespace soundgen
