/*
 * Feeds a spring joint's settings to its constraint and reads its travel back. Setters store their
 * values and go through settingsChanged(), which updates the existing constraint in place rather
 * than rebuilding the joint.
 */
#include "platform/physics/spring_joint.h"

#include "platform/core/fields.h"
#include "platform/physics/joint_constraints.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace tt {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}

void SpringJoint::joinWorld(PhysicsWorld& world) {
    world_ = &world;
    setState(world.impl().addJoint(*this, physics_detail::JointKind::Spring));
}

void SpringJoint::settingsChanged() {
    // motorChanged() does nothing while the constraint is still unbuilt.
    if (state()) world_->impl().motorChanged(state());
}

void SpringJoint::setSliding(bool on) {
    if (on == sliding_) return;
    sliding_ = on;
    settingsChanged();
}

void SpringJoint::setSpring(float stiffness, float damping) {
    stiffness_ = stiffness;
    damping_ = damping;
    settingsChanged();
}

void SpringJoint::setRest(float travel) {
    rest_ = travel;
    settingsChanged();
}

void SpringJoint::setTravelLimits(float min, float max) {
    minTravel_ = min;
    maxTravel_ = max;
    settingsChanged();
}

float SpringJoint::travel() const {
    // A registered joint can lack a constraint: it is built in ensureStructure() and dropped when
    // one of its bodies leaves. Travel reads 0 meanwhile.
    if (!state() || !state()->constraint) return 0.0f;
    // The cast relies on joinWorld() having registered this joint as JointKind::Spring.
    const auto* spring = static_cast<const physics_detail::SpringConstraint*>(state()->constraint.get());
    // A turning constraint measures in radians: 0.5 comes out as about 28.6 degrees.
    return sliding_ ? spring->travel() : spring->travel() * kDegrees;
}

float SpringJoint::travelSpeed() const {
    if (!state() || !state()->constraint) return 0.0f;
    const auto* spring = static_cast<const physics_detail::SpringConstraint*>(state()->constraint.get());
    return sliding_ ? spring->travelSpeed() : spring->travelSpeed() * kDegrees;
}

void SpringJoint::describeFields(FieldVisitor& v) {
    describeJointFields(v);
    v.field("sliding", sliding_);
    v.field("stiffness", stiffness_);
    v.field("damping", damping_);
    v.field("rest", rest_);
    v.field("minTravel", minTravel_);
    v.field("maxTravel", maxTravel_);
}

} // namespace tt
