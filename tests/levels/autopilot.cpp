#include "levels/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tt::test {

namespace {
constexpr float kWheelRadius = 0.35f;
constexpr float kLookAhead = 30.0f;
constexpr float kStepFace = 0.12f;   // rise between two samples that makes a face, not a slope
constexpr float kEdge = 0.25f;       // fall between two samples that makes an edge
constexpr float kDeepest = 2.8f;     // a fall deeper than this is a gap to jump, not a drop
constexpr float kHighestStep = 1.0f;  // a higher rise is the far side of a gap
constexpr float kLowestStep = 0.15f;  // lower ones are ridden over
constexpr float kLiftDistance = 3.0f;  // the front wheel goes up this far before a step
constexpr float kSteepestWheelie = 45.0f;
constexpr float kTopSpeed = 12.0f;    // more than the bike does: full throttle
constexpr float kRunUpSpeed = 4.5f;   // at a step
constexpr float kDropSpeed = 4.5f;    // off a drop
constexpr float kDownhillSpeed = 5.0f;
constexpr float kBraking = 4.0f;     // m/s² the brake is counted on for
constexpr float kDegrees = 57.29578f;

float height(const std::vector<float>& p, std::size_t i) {
    return i < p.size() && p[i] != CourseProbe::none ? p[i] : -100.0f;
}
}  // namespace

Autopilot::Ground Autopilot::look(const RiderView& view) const {
    const float from = view.rear.z - 0.5f;
    const float start = std::min(view.rear.y, view.front.y) - kWheelRadius;
    const auto p = probe_.profile(from, view.front.z + kLookAhead, start, 0.7f, 12.0f);
    auto at = [&](float z) { return height(p, static_cast<std::size_t>(std::max(0.0f, (z - from) / CourseProbe::step))); };
    Ground g;
    if (view.rearGrounded && view.frontGrounded)
        g.slope = std::atan2(at(view.front.z) - at(view.rear.z), view.front.z - view.rear.z) * kDegrees;
    // Where the wheels' path meets the ground, and how that ground slopes.
    for (float t = 0.0f; t < 2.0f; t += 0.02f) {
        const float z = view.front.z + view.speed * t;
        const float y = view.front.y - kWheelRadius + view.climb * t - 4.905f * t * t;
        if (at(z) >= y) {
            g.landing = std::clamp(std::atan2(at(z + 1.0f) - at(z - 1.0f), 2.0f) * kDegrees, -30.0f, 20.0f);
            break;
        }
    }
    const std::size_t first = static_cast<std::size_t>((view.front.z + 0.05f - from) / CourseProbe::step);
    for (std::size_t k = first; k + 8 < p.size(); ++k) {
        const float h0 = height(p, k), h1 = height(p, k + 1);
        const float z = from + static_cast<float>(k + 1) * CourseProbe::step;
        if (h1 - h0 > kStepFace) {
            const float rise = height(p, k + 6) - h0;
            // Out of a pit the rise is the far side of a gap: the jump is already under way.
            if (rise > kHighestStep) continue;
            g.next = {Kind::Step, z, rise};
            break;
        }
        if (h0 - h1 > kEdge) {
            g.next = {h0 - h1 > kDeepest ? Kind::Gap : Kind::Drop, z, h0 - h1};
            break;
        }
    }
    return g;
}

void Autopilot::holdSpeed(float speed, float target, RiderCommand& command) const {
    if (speed < target - 0.2f) command.throttle = true;
    else if (speed > target + 0.8f) command.brake = true;
}

void Autopilot::keepPitch(const RiderView& view, const Ground& ground, RiderCommand& command) const {
    const bool flying = !view.rearGrounded && !view.frontGrounded;
    const float desired = flying ? ground.landing : ground.slope;
    const float error = view.pitch - desired;
    const float band = flying ? 5.0f : 8.0f;
    if (error > band) command.leanForward = true;
    else if (error < -band) command.leanBack = true;
}

RiderCommand Autopilot::climbStep(const RiderView& view) {
    RiderCommand command;
    command.throttle = true;
    if (stepPhase_ == 1) {
        // Front wheel up on the throttle; once it is over the face, the weight goes forward.
        // Stood up too far (a slow start at the face), it lets go and leans forward instead.
        const bool tooSteep = view.pitch > kSteepestWheelie;
        command.throttle = !tooSteep;
        command.leanBack = view.pitch < kSteepestWheelie - 10.0f;
        command.leanForward = tooSteep;
        if (view.front.z > stepFace_ + 0.1f) stepPhase_ = 2;
    } else {
        command.leanForward = true;
        if (view.rear.z > stepFace_ + 0.6f) stepPhase_ = 0;
    }
    char text[64];
    std::snprintf(text, sizeof text, "step %.1f: %s", stepFace_, command.leanForward ? "weight forward" : "front up");
    note_ = text;
    return command;
}

// Caught on an edge with the throttle open and going nowhere: rock until the front wheel is a
// metre on, and try again later if that does not do it.
bool Autopilot::rockIfCaught(const RiderView& view, float dt, RiderCommand& command) {
    if (rockingFor_ >= 0.0f) {
        rockingFor_ += dt;
        if (view.front.z > caughtAt_ + 1.0f || rockingFor_ > 8.0f) {
            rockingFor_ = -1.0f;
            stillFor_ = 0.0f;
            return false;
        }
        command = rocker_.at(rockingFor_);
        note_ = "rocking";
        return true;
    }
    stillFor_ = std::abs(view.speed) < 0.2f ? stillFor_ + dt : 0.0f;
    if (stillFor_ < 1.5f) return false;
    rockingFor_ = 0.0f;
    caughtAt_ = view.front.z;
    stepPhase_ = 0;
    command = rocker_.at(0.0f);
    return true;
}

RiderCommand Autopilot::decide(const RiderView& view, float dt) {
    RiderCommand rocking;
    if (rockIfCaught(view, dt, rocking)) return rocking;
    const Ground g = look(view);
    const float distance = g.next.z - view.front.z;
    const bool step = g.next.kind == Kind::Step && g.next.height > kLowestStep;
    if (stepPhase_ == 0 && step && distance < kLiftDistance && view.rearGrounded) {
        stepPhase_ = 1;
        stepFace_ = g.next.z;
    }
    if (stepPhase_ != 0) return climbStep(view);

    float target = kTopSpeed;
    if (step && distance < 15.0f) target = kRunUpSpeed;
    // Not while climbing: the sprung bike loses its way up a slope, and a seesaw's plank slides
    // back under a bike that crawls up it.
    if (g.next.kind == Kind::Drop && g.next.height > 0.6f && g.slope < 8.0f) {
        const float v = view.speed;
        if (distance < (v * v - kDropSpeed * kDropSpeed) / (2.0f * kBraking) + 3.0f) target = kDropSpeed;
    }
    if (g.slope < -12.0f) target = std::min(target, kDownhillSpeed);
    RiderCommand command;
    holdSpeed(view.speed, target, command);
    // Locked wheels landing is worse than a fast landing.
    if (!view.rearGrounded && !view.frontGrounded) command.brake = false;
    keepPitch(view, g, command);
    static const char* names[] = {"open", "step", "drop", "gap"};
    char text[96];
    std::snprintf(text, sizeof text, "%s %.1f (%.2f m) slope %.0f landing %.0f target %.1f",
                  names[static_cast<int>(g.next.kind)], g.next.z, g.next.height, g.slope, g.landing, target);
    note_ = text;
    return command;
}

}  // namespace tt::test
