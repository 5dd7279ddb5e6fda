/*
 * Keeps a collider's settings and passes changes on to the physics world while the collider is in
 * it. Joining stores the state the world hands back, and that pointer doubles as the sign of
 * membership: setters work without it, but then only the stored values change. Leaving gives the
 * state back and clears the pointer.
 */
#include "platform/physics/collider.h"

#include "platform/core/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace tt {

// Done here because virtual calls from the base destructor would no longer reach this class's
// leaveWorld.
Collider::~Collider() { leave(); }

void Collider::joinWorld(PhysicsWorld& world) {
    world_ = &world;
    state_ = world.impl().addCollider(*this);
}

void Collider::leaveWorld() {
    // Makes a second leave harmless, and covers a collider that never joined.
    if (!state_) return;
    world_->impl().removeCollider(state_);
    state_ = nullptr;
}

void Collider::setCenter(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (state_) world_->impl().colliderKindChanged(state_);
}

void Collider::setMaterial(const PhysicMaterial& material) { material_ = material; }

RigidBody* Collider::attachedRigidBody() const {
    // The world is asked to bring its structure up to date before the body link is read, and
    // state_ is tested again after that call.
    if (!state_) return nullptr;
    world_->impl().ensureStructure();
    return state_ && state_->body ? state_->body->body : nullptr;
}

void Collider::shapeChanged() {
    if (state_) world_->impl().colliderShapeChanged(state_);
}

void Collider::describeFields(FieldVisitor& v) {
    v.field("center", center_);
    v.field("isTrigger", trigger_);
    v.field("staticFriction", material_.staticFriction);
    v.field("dynamicFriction", material_.dynamicFriction);
    v.field("bounciness", material_.bounciness);
    v.field("frictionCombine", material_.frictionCombine);
    v.field("bounceCombine", material_.bounceCombine);
    // The visitor can leave a number in a mode that names no enumerator; anything outside 0 to 3,
    // such as 7, becomes Average.
    for (auto* mode : {&material_.frictionCombine, &material_.bounceCombine})
        if (static_cast<int>(*mode) < 0 || static_cast<int>(*mode) > 3) *mode = PhysicMaterialCombine::Average;
}

} // namespace tt
