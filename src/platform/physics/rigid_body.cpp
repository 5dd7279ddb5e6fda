/*
 * The component side of a simulated body: it holds the settings and forwards changes to the Bullet
 * body behind state_. That pointer is null while the body is out of the world; setters then only
 * store, and getters answer from the stored fields. Once joined, velocities and centre of mass are
 * read from the world's state instead. Mass and centre changes may wait there for
 * ensureStructure(), so the centre getters call it first.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/node.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"

namespace tt {

using physics_detail::toBt;
using physics_detail::toVec3;

RigidBody::RigidBody() = default;
// Leaving has to start here: once this destructor has finished, a virtual call no longer reaches
// RigidBody::leaveWorld().
RigidBody::~RigidBody() { leave(); }

void RigidBody::joinWorld(PhysicsWorld& world) {
    world_ = &world;
    // addBody() reads velocity_ and angularVelocity_, so what was set while outside takes effect
    // on joining.
    state_ = world.impl().addBody(*this);
}

void RigidBody::leaveWorld() {
    if (!state_) return;
    // Saved before removeBody(), which destroys the Bullet body along with its state. A body that
    // joins again carries on at these velocities.
    velocity_ = toVec3(state_->rb->getLinearVelocity());
    angularVelocity_ = toVec3(state_->rb->getAngularVelocity());
    world_->impl().removeBody(state_);
    state_ = nullptr;
}

// Numbers that are not finite are a caller's bug: release builds drop them, debug builds stop.
// Velocities are the exception: a body set moving at infinity is frozen, as a body that blew up is.
void RigidBody::setMass(float kg) {
    assert(std::isfinite(kg));
    // Written as a negated test so that NaN is refused too: comparisons with it are false, so kg
    // <= 0.0f would let it through.
    if (!(kg > 0.0f) || kg == mass_) return;
    mass_ = kg;
    if (state_) world_->impl().bodyMassChanged(state_);
}

void RigidBody::setDrag(float drag) {
    assert(std::isfinite(drag));
    // The order of arguments matters: std::max returns the first when the comparison is false, so
    // NaN gives 0, as does a negative drag.
    drag_ = std::max(0.0f, drag);
}
void RigidBody::setAngularDrag(float drag) {
    assert(std::isfinite(drag));
    angularDrag_ = std::max(0.0f, drag);
}

void RigidBody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (state_) world_->impl().bodySettingsChanged(state_);
}

void RigidBody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (state_) world_->impl().bodySettingsChanged(state_);
}

Vec3 RigidBody::velocity() const { return state_ ? toVec3(state_->rb->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (!state_ || !state_->dynamic) return;
    // The factor scales each axis: a factor of (1, 0, 1) turns a velocity of (3, 4, 5) into (3, 0,
    // 5).
    state_->rb->setLinearVelocity(toBt(v) * state_->rb->getLinearFactor());
    state_->rb->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return state_ ? toVec3(state_->rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (!state_ || !state_->dynamic) return;
    state_->rb->setAngularVelocity(toBt(w) * state_->rb->getAngularFactor());
    state_->rb->activate(true);
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    // Out of the world the node's origin stands in for the centre of mass. Turning at (0, 2, 0), a
    // point 1 along x from it gains (0, 0, -2).
    if (!state_) return velocity_ + glm::cross(angularVelocity_, worldPoint - node().worldPosition());
    const btRigidBody& rb = *state_->rb;
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes,
    // hence the plain subtraction.
    return toVec3(rb.getVelocityInLocalPoint(toBt(worldPoint) - rb.getCenterOfMassPosition()));
}

Vec3 RigidBody::centerOfMass() const {
    if (!state_) return customCenterOfMass_ ? centerOfMass_ : Vec3(0.0f);
    // A pending mass change can still move the centre, so it is settled before the offset is read.
    world_->impl().ensureStructure();
    return toVec3(state_->offset.getOrigin());
}

void RigidBody::setCenterOfMass(Vec3 local) {
    assert(physics_detail::isFinite(local));
    if (!physics_detail::isFinite(local)) return;
    // The flag is tested as well because resetCenterOfMass() leaves the old value in
    // centerOfMass_; setting that same value again must still take effect.
    if (customCenterOfMass_ && local == centerOfMass_) return;
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    if (state_) world_->impl().bodyCenterChanged(state_);
}

void RigidBody::resetCenterOfMass() {
    if (!customCenterOfMass_) return;
    customCenterOfMass_ = false;
    if (state_) world_->impl().bodyCenterChanged(state_);
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (!state_) return node().worldPosition();
    world_->impl().ensureStructure();
    return toVec3(state_->rb->getCenterOfMassPosition());
}

void RigidBody::setConstraints(RigidBodyConstraints c) {
    if (constraints_ == c) return;
    constraints_ = c;
    if (state_) world_->impl().bodySettingsChanged(state_);
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
    if (detection_ == mode) return;
    detection_ = mode;
    if (state_) world_->impl().bodySettingsChanged(state_);
}

void RigidBody::addForce(Vec3 force) {
    assert(physics_detail::isFinite(force));
    // Out of the world or kinematic, the force is dropped, not kept for later.
    if (!state_ || !state_->dynamic) return;
    state_->rb->applyCentralForce(toBt(force));
    // Bullet does not integrate a sleeping body, so the force would not move it without this.
    state_->rb->activate(true);
}

void RigidBody::addTorque(Vec3 torque) {
    assert(physics_detail::isFinite(torque));
    if (!state_ || !state_->dynamic) return;
    state_->rb->applyTorque(toBt(torque));
    state_->rb->activate(true);
}

void RigidBody::wakeUp() {
    if (state_ && state_->dynamic) state_->rb->activate(true);
}

// False, too, for kinematic bodies and for those out of the world.
bool RigidBody::isSleeping() const { return state_ && state_->dynamic && !state_->rb->isActive(); }

bool RigidBody::frozenByFault() const { return state_ && state_->frozen; }

void RigidBody::describeFields(FieldVisitor& v) {
    v.field("mass", mass_);
    v.field("drag", drag_);
    v.field("angularDrag", angularDrag_);
    v.field("useGravity", useGravity_);
    v.field("isKinematic", kinematic_);
    int constraints = static_cast<int>(constraints_);
    v.field("constraints", constraints);
    // Bits outside the known locks are dropped: 143 & 126 leaves 14, which is FreezePosition.
    constraints_ = static_cast<RigidBodyConstraints>(constraints & static_cast<int>(RigidBodyConstraints::FreezeAll));
    v.field("collisionDetection", detection_);
    // An unknown number from the visitor falls back to Discrete.
    if (detection_ != CollisionDetection::Continuous) detection_ = CollisionDetection::Discrete;
    v.field("centerOfMass", centerOfMass_);
    v.field("customCenterOfMass", customCenterOfMass_);
    v.field("collisionGroup", collisionGroup_);
    // Zero, negative and NaN masses become 1, since the visitor writes mass_ without passing
    // through setMass().
    if (!(mass_ > 0.0f)) mass_ = 1.0f;
}

} // namespace tt
