#pragma once

#include "synth.h"

#include <array>
#include <vector>

namespace soundgen {

// Small Schroeder/Freeverb-style room: parallel damped combs into series allpasses.
class Reverb {
public:
    explicit Reverb(double roomFeedback = 0.8, double damping = 0.3);
    float process(float x);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    std::array<Comb, 6> combs_;
    std::array<Allpass, 3> allpasses_;
    float feedback_, damping_;
};

// Feedback echo with a darkening filter in the loop, so repeats sit behind the dry note.
class Echo {
public:
    Echo(int rate, std::size_t delaySamples, float feedback);
    float process(float x);

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
    float feedback_;
    Biquad darken_;
};

} // namespace soundgen
