#pragma once
#include "platform/core/math.h"

namespace tt::test {

// What the autopilot reads off the rig each frame. Pitch in degrees, nose up positive.
struct RiderView {
    float speed = 0.0f;  // along +z, m/s
    float climb = 0.0f;  // along +y, m/s
    float pitch = 0.0f;
    Vec3 rear{0.0f}, front{0.0f};  // wheel centres
    bool rearGrounded = false, frontGrounded = false;
};

struct RiderCommand {
    bool throttle = false, brake = false, leanBack = false, leanForward = false;
};

} // namespace tt::test
