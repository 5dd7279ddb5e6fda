/*
 * Keeps a hinge's motor and limit settings and passes changes on to the physics world. A setter
 * stores its value first; only while the joint has a state does it call motorChanged, so edits
 * made outside a world simply wait. Motor and limit edits do not go through the rebuild that
 * anchor or axis changes ask for. The two readings come from the live Bullet constraint, converted
 * from radians, and are zero while there is none.
 */
#include "platform/physics/hinge_joint.h"

#include "platform/core/fields.h"
#include "platform/physics/joint_constraints.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace tt {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}

void HingeJoint::joinWorld(PhysicsWorld& world) {
    world_ = &world;
    setState(world.impl().addJoint(*this, physics_detail::JointKind::Hinge));
}

void HingeJoint::setMotor(const JointMotor& motor) {
    if (motor == motor_) return;
    motor_ = motor;
    if (state()) world_->impl().motorChanged(state());
}

void HingeJoint::setUseMotor(bool on) {
    if (on == useMotor_) return;
    useMotor_ = on;
    if (state()) world_->impl().motorChanged(state());
}

// JointLimits has no equality operator, so unlike its neighbours this setter reports even an
// unchanged value.
void HingeJoint::setLimits(const JointLimits& limits) {
    limits_ = limits;
    if (state()) world_->impl().motorChanged(state());
}

void HingeJoint::setUseLimits(bool on) {
    if (on == useLimits_) return;
    useLimits_ = on;
    if (state()) world_->impl().motorChanged(state());
}

float HingeJoint::angle() const {
    if (!state() || !state()->constraint) return 0.0f;
    return static_cast<physics_detail::MotorHinge*>(state()->constraint.get())->getHingeAngle() * kDegrees;
}

float HingeJoint::velocity() const {
    if (!state() || !state()->constraint) return 0.0f;
    auto* hinge = static_cast<physics_detail::MotorHinge*>(state()->constraint.get());
    const btRigidBody& a = hinge->getRigidBodyA();
    const btRigidBody& b = hinge->getRigidBodyB();
    const btVector3 axis = a.getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) * kDegrees;
}

void HingeJoint::describeFields(FieldVisitor& v) {
    describeJointFields(v);
    v.field("useMotor", useMotor_);
    v.field("motorTargetVelocity", motor_.targetVelocity);
    v.field("motorForce", motor_.force);
    v.field("motorFreeSpin", motor_.freeSpin);
    v.field("useLimits", useLimits_);
    v.field("limitMin", limits_.min);
    v.field("limitMax", limits_.max);
}

} // namespace tt
