/*
 * Two stateful effects that take one sample and return one, giving only the wet signal; the caller
 * mixes in the dry one. Feed samples in order, and use a separate object for each signal.
 */
#include "music_effects.h"

namespace soundgen {

Reverb::Reverb(double roomFeedback, double damping)
    : feedback_(static_cast<float>(roomFeedback)), damping_(static_cast<float>(damping))
{
    // Mutually prime lengths (22 kHz) so the combs' echoes do not pile up on each other.
    const std::size_t combLengths[] = {557, 593, 641, 677, 709, 743};
    // Both tables need at least as many entries as the arrays in the class, whose sizes drive the
    // loops.
    const std::size_t allpassLengths[] = {277, 219, 113};
    for (std::size_t i = 0; i < combs_.size(); ++i)
        combs_[i].buf.assign(combLengths[i], 0.0f);
    for (std::size_t i = 0; i < allpasses_.size(); ++i)
        allpasses_[i].buf.assign(allpassLengths[i], 0.0f);
}

float Reverb::process(float x)
{
    float sum = 0.0f;
    for (Comb& c : combs_) {
        // Reading before overwriting the same slot makes the delay exactly the buffer length.
        const float out = c.buf[c.pos];
        c.store = out * (1.0f - damping_) + c.store * damping_;
        c.buf[c.pos] = x + c.store * feedback_;
        c.pos = (c.pos + 1) % c.buf.size();
        sum += out;
    }
    float y = sum / static_cast<float>(combs_.size());
    for (Allpass& a : allpasses_) {
        const float held = a.buf[a.pos];
        a.buf[a.pos] = y + held * 0.5f;
        a.pos = (a.pos + 1) % a.buf.size();
        y = held - y;
    }
    return y;
}

// delaySamples must be at least 1, since process indexes the buffer and takes a modulo by its
// size.
Echo::Echo(int rate, std::size_t delaySamples, float feedback)
    : buf_(delaySamples, 0.0f), feedback_(feedback), darken_(Biquad::lowpass(rate, 2500, 0.7))
{
}

float Echo::process(float x)
{
    const float delayed = buf_[pos_];
    buf_[pos_] = x + feedback_ * darken_.process(delayed);
    pos_ = (pos_ + 1) % buf_.size();
    return delayed;
}

} // namespace soundgen
