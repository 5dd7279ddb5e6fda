/*
 * Registers a ragdoll joint with the physics world and passes on changes to its axis and limits.
 * Joining only creates the joint's state; the Bullet constraint is built later, in
 * WorldImpl::ensureStructure().
 */
#include "platform/physics/ragdoll_joint.h"

#include "platform/core/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace tt {

void RagdollJoint::joinWorld(PhysicsWorld& world) {
    world_ = &world;
    setState(world.impl().addJoint(*this, physics_detail::JointKind::Ragdoll));
}

void RagdollJoint::setSwingAxis(Vec3 axis) {
    if (axis == swingAxis_) return;
    swingAxis_ = axis;
    rebuild();
}

// There is no comparison as in setSwingAxis: each call rebuilds, even with equal limits.
void RagdollJoint::setTwistLimits(float low, float high) {
    lowTwist_ = low;
    highTwist_ = high;
    rebuild();
}

void RagdollJoint::setSwingLimits(float swing1, float swing2) {
    swing1_ = swing1;
    swing2_ = swing2;
    rebuild();
}

void RagdollJoint::describeFields(FieldVisitor& v) {
    describeJointFields(v);
    v.field("swingAxis", swingAxis_);
    v.field("lowTwistLimit", lowTwist_);
    v.field("highTwistLimit", highTwist_);
    v.field("swing1Limit", swing1_);
    v.field("swing2Limit", swing2_);
}

} // namespace tt
