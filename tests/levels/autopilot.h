#pragma once
#include <string>

#include "levels/course_probe.h"
#include "levels/rider.h"
#include "levels/rocker.h"

namespace tt::test {

// Rides a course the way a careful player would, by simple rules: full throttle on the open
// track, a run-up and a lean back then forward at a step, slowing down before a drop, full
// speed at a gap, and leaning to keep the bike's pitch near the slope of the ground.
class Autopilot {
public:
    explicit Autopilot(const CourseProbe& probe) : probe_(probe) {}
    // `dt` is the time since the last decision.
    RiderCommand decide(const RiderView& view, float dt = 1.0f / 60.0f);
    // The feature being handled and the last decision, for traces.
    const std::string& note() const { return note_; }

private:
    enum class Kind { None, Step, Drop, Gap };
    struct Feature {
        Kind kind = Kind::None;
        float z = 0.0f;       // the face or the edge
        float height = 0.0f;  // step height, or drop height
    };
    struct Ground {
        float slope = 0.0f;    // degrees, of the ground under the wheels (0 unless both touch it)
        float landing = 0.0f;  // degrees, of the ground where a flying bike comes down
        Feature next;
    };
    Ground look(const RiderView& view) const;
    void keepPitch(const RiderView& view, const Ground& ground, RiderCommand& command) const;
    RiderCommand climbStep(const RiderView& view);
    void holdSpeed(float speed, float target, RiderCommand& command) const;

    bool rockIfCaught(const RiderView& view, float dt, RiderCommand& command);

    const CourseProbe& probe_;
    Rocker rocker_;
    float stillFor_ = 0.0f;    // seconds on the throttle without going anywhere
    float rockingFor_ = -1.0f;  // seconds of rocking so far, negative when not rocking
    float caughtAt_ = 0.0f;    // the front wheel's z when the rocking began
    float stepFace_ = 0.0f;  // the face of the step being climbed, while climbing
    int stepPhase_ = 0;      // 0 none, 1 front wheel up, 2 weight forward for the rear wheel
    std::string note_;
};

} // namespace tt::test
