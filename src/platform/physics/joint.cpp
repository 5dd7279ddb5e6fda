/*
 * Holds the settings common to joints and their tie to the physics world. Each setter ignores an
 * equal value, stores a new one and asks for a rebuild, which does nothing while the joint has no
 * state.
 */
#include "platform/physics/joint.h"

#include "platform/core/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace tt {

// Must run here: once ~Joint has finished, leaveWorld would be pure virtual in the base.
Joint::~Joint() { leave(); }

void Joint::leaveWorld() {
    if (!state_) return;
    // Needs world_, which leave() clears only after this returns.
    world_->impl().removeJoint(state_);
    state_ = nullptr;
}

void Joint::rebuild() {
    if (state_) world_->impl().jointChanged(state_);
}

void Joint::setConnectedBody(RigidBody* body) {
    if (body == connectedBody_.get()) return;
    connectedBody_.reset(body);
    rebuild();
}

void Joint::setAnchor(Vec3 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    rebuild();
}

void Joint::setAxis(Vec3 axis) {
    if (axis == axis_) return;
    axis_ = axis;
    rebuild();
}

void Joint::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    rebuild();
}

void Joint::describeJointFields(FieldVisitor& v) {
    v.field("connectedBody", connectedBody_);
    v.field("anchor", anchor_);
    v.field("axis", axis_);
    v.field("enableCollision", enableCollision_);
}

} // namespace tt
