/*
 * Finds the rocking cycle that the given time falls in and picks the keys by the share of it gone,
 * keeping no state between calls.
 */
#include "levels/rocker.h"

namespace tt::test {

RiderCommand Rocker::at(float seconds) const {
    float cycle = 1.4f, t = seconds;
    // At 2.0 s the first cycle of 1.4 s is used up, leaving 0.6 s of a 1.55 s one: f is 0.39,
    // still leaning back.
    while (t >= cycle) {
        t -= cycle;
        cycle += 0.15f;
    }
    const float f = t / cycle;
    RiderCommand c;
    if (f < 0.4f) {
        c.throttle = c.leanBack = true;
    } else if (f < 0.75f) {
        c.throttle = c.leanForward = true;
    } else {
        c.leanBack = true;
    }
    return c;
}

} // namespace tt::test
