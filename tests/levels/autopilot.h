#pragma once
#include <string>

#include "levels/course_probe.h"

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

// Rides a course the way a careful player would, by simple rules: full throttle on the open
// track, a run-up and a lean back then forward at a step, slowing down before a drop, full
// speed at a gap, and leaning to keep the bike's pitch near the slope of the ground.
class Autopilot {
public:
    explicit Autopilot(const CourseProbe& probe) : probe_(probe) {}
    RiderCommand decide(const RiderView& view);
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

    const CourseProbe& probe_;
    float stepFace_ = 0.0f;  // the face of the step being climbed, while climbing
    int stepPhase_ = 0;      // 0 none, 1 front wheel up, 2 weight forward for the rear wheel
    std::string note_;
};

} // namespace tt::test
