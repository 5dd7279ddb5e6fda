#pragma once
#include "platform/core/type_registry.h"
#include "platform/physics/joint.h"

namespace tt {

// A cone-twist joint for a ragdoll's bones: twist about `axis` between lowTwist and highTwist,
// swing of the axis up to swing1 about `swingAxis` and swing2 about the third axis (degrees).
class RagdollJoint : public Joint {
    TT_COMPONENT(RagdollJoint)
public:
    Vec3 swingAxis() const { return swingAxis_; }
    void setSwingAxis(Vec3 axis);
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void setTwistLimits(float low, float high);
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void setSwingLimits(float swing1, float swing2);

    void describeFields(FieldVisitor& v) override;

protected:
    void joinWorld(PhysicsWorld& world) override;

private:
    friend class physics_detail::WorldImpl;
    Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

} // namespace tt
