#pragma once
#include "levels/rider.h"

namespace tt::test {

// Scripted rocking for a bike caught on an edge or log: the front up on the throttle with the
// weight back, the weight forward to bring the rear over, then off the throttle to roll back for
// another go. Each cycle is a little longer than the last, so that it does not fall into step
// with the bike's own rocking.
class Rocker {
public:
    // The command `seconds` after the rocking began.
    RiderCommand at(float seconds) const;
};

} // namespace tt::test
