#pragma once
#include "platform/core/type_registry.h"
#include "platform/physics/joint.h"

namespace tt {

// A hinge motor record. targetVelocity in degrees per second about the hinge axis (right-hand
// rule, the joint's body relative to the connected one); force is the largest torque, N·m.
// With freeSpin the motor only speeds the hinge up towards the target, never slows it. A record
// with target 0 (a brake) also holds the angle at which the hinge came to rest, within its
// torque, so that a braked wheel does not creep under a steady load.
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;
    bool freeSpin = false;
    bool operator==(const JointMotor&) const = default;
};

// Degrees, the joint's body relative to the connected one, zero where the joint was made.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

class HingeJoint : public Joint {
    TT_COMPONENT(HingeJoint)
public:
    // The hinge keeps its record until given another; with the motor switched off it applies
    // no torque whatever the record says.
    const JointMotor& motor() const { return motor_; }
    void setMotor(const JointMotor& motor);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);

    const JointLimits& limits() const { return limits_; }
    void setLimits(const JointLimits& limits);
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);

    // Degrees and degrees per second of the joint's body relative to the connected one.
    float angle() const;
    float velocity() const;

    void describeFields(FieldVisitor& v) override;

protected:
    void joinWorld(PhysicsWorld& world) override;

private:
    friend class physics_detail::WorldImpl;
    JointMotor motor_;
    bool useMotor_ = false;
    JointLimits limits_;
    bool useLimits_ = false;
};

} // namespace tt
