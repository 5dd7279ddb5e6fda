/*
 * Advances the simulation by one step and keeps nodes and Bullet objects in agreement. Node
 * changes are pushed into Bullet first, one simulation step runs, results are checked and written
 * back to the nodes, and contacts are delivered last. Hierarchy stamps show which nodes changed
 * since the previous sync. A body whose pose or velocity stops being finite is put back at its
 * last good pose and left out of later body syncs and write-backs.
 */
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

namespace {

btTransform centerTransform(const Collider& c) {
    return btTransform(btQuaternion::getIdentity(), toBt(c.center() * c.node().worldScale()));
}

bool finiteState(const btRigidBody& rb) {
    return isFinite(rb.getCenterOfMassTransform()) && isFinite(rb.getLinearVelocity()) &&
           isFinite(rb.getAngularVelocity());
}

} // namespace

void WorldImpl::step(float dt) {
    ensureStructure();
    // applyMotor turns torque into impulse with motorStep_, so a new dt must reach it before the
    // step. It also wakes the hinge's bodies, so a dt that keeps changing keeps them awake.
    if (dt != motorStep_) {
        motorStep_ = dt;
        for (auto& j : joints_)
            if (j->constraint) applyMotor(j.get());
    }
    // This is the speed gravity adds in one step: 9.81 at dt 0.02 gives about 0.196. The floor of
    // 0.02 covers weak or zero gravity.
    solver_->setSlideSpeed(std::max(0.02f, world_->getGravity().length() * dt));
    syncBodiesBeforeStep(dt);
    syncCollidersBeforeStep();
    // Exactly one internal step of dt, whatever the accumulated time.
    world_->stepSimulation(dt, 0, dt);
    checkFinite();
    writeBack();
#ifdef TT_VALIDATE
    validate();
#endif
    contacts_.gather(*dispatcher_);
    contacts_.deliver();
}

void WorldImpl::syncBodiesBeforeStep(float dt) {
    for (auto& owned : bodies_) {
        BodyState* b = owned.get();
        if (b->frozen) continue;
        RigidBody& r = *b->body;
        btRigidBody& rb = *b->rb;
        const std::uint64_t stamp = r.node().hierarchyStamp();
        if (!b->dynamic) {
            // Bullet works out a kinematic body's velocity from where it was put.
            rb.setWorldTransform(nodeWorldTransform(r.node()) * b->offset);
        } else if (stamp != b->stamp) {
            teleport(b, nodeWorldTransform(r.node()));
            orderStale_ = true;  // may have been re-parented
        }
        b->stamp = stamp;
        if (b->dynamic) {
            // The factors are 0 on frozen axes, which removes any velocity set there since the
            // last step.
            btVector3 v = rb.getLinearVelocity() * rb.getLinearFactor();
            btVector3 w = rb.getAngularVelocity() * rb.getAngularFactor();
            // Drag 2 at dt 0.02 keeps 0.96 of the velocity. Once drag * dt passes 1, the clamp
            // stops the body instead of reversing it.
            if (r.drag() > 0) v *= std::max(0.0f, 1.0f - r.drag() * dt);
            if (r.angularDrag() > 0) w *= std::max(0.0f, 1.0f - r.angularDrag() * dt);
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(w);
        }
        // Runs before lastGood is stored, so freeze has a finite pose to go back to.
        if (!finiteState(rb)) {
            freeze(b);
            continue;
        }
        b->lastGood = rb.getCenterOfMassTransform();
        b->preLinear = rb.getLinearVelocity();
        b->preAngular = rb.getAngularVelocity();
        b->preCenter = rb.getCenterOfMassPosition();
    }
}

void WorldImpl::teleport(BodyState* b, const btTransform& nodeWorld) {
    btRigidBody& rb = *b->rb;
    rb.setCenterOfMassTransform(nodeWorld * b->offset);
    // Old contact points would be refreshed against the new pose and report nonsense.
    forgetBodyPairs(b);
    rb.activate(true);
}

void WorldImpl::syncCollidersBeforeStep() {
    for (ColliderState* c : statics_) {
        const Node& node = c->collider->node();
        const std::uint64_t stamp = node.hierarchyStamp();
        if (stamp == c->stamp) continue;
        c->stamp = stamp;
        if (node.worldScale() != c->builtScale) colliderShapeChanged(c);
        c->object->setWorldTransform(nodeWorldTransform(node) * centerTransform(*c->collider));
        world_->updateSingleAabb(c->object.get());
        forgetObjectPairs(c->object.get());
    }
    // Triggers below a body follow their nodes, which animation may pose every step.
    for (ColliderState* c : riders_)
        c->object->setWorldTransform(nodeWorldTransform(c->collider->node()) * centerTransform(*c->collider));
    // A part's stamp can change while its pose within the body does not; comparing the relative
    // pose avoids a needless mass computation then.
    for (ColliderState* c : posedParts_) {
        const Node& node = c->collider->node();
        const std::uint64_t stamp = node.hierarchyStamp();
        if (stamp == c->stamp) continue;
        c->stamp = stamp;
        BodyState* b = c->body;
        const btTransform relative = poseInAncestor(node, b->body->node()) * centerTransform(*c->collider);
        if (sameTransform(relative, c->relative)) continue;
        c->relative = relative;
        // The children list and the compound keep the same order, so a position in one is the
        // child index in the other.
        const auto it = std::find(b->children.begin(), b->children.end(), c);
        b->compound->updateChildTransform(static_cast<int>(it - b->children.begin()), b->offsetInverse * relative);
        recomputeMass(b);
    }
}

void WorldImpl::checkFinite() {
    for (auto& b : bodies_)
        if (!b->frozen && b->dynamic && !finiteState(*b->rb)) freeze(b.get());
}

void WorldImpl::freeze(BodyState* b) {
    // Held where it last was sound, as a kinematic body, so nothing it touches catches it.
    b->frozen = true;
    btRigidBody& rb = *b->rb;
    rb.setCenterOfMassTransform(b->lastGood);
    // Zeroed before applyBodySettings, which multiplies velocities by the axis factors: a NaN
    // would survive that.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    applyBodySettings(b);
    forgetBodyPairs(b);
    Node& node = b->body->node();
    node.setWorldPoseFromSimulation(toPose(b->lastGood * b->offsetInverse));
    scene_->engine().log().line("physics: the body of '" + node.path() +
                                "' reached a non-finite position or velocity and is frozen");
}

// Parents come before children: moving a parent carries its children along, and a child body
// written later still ends at its own simulated pose.
void WorldImpl::writeBack() {
    if (orderStale_) rebuildWriteOrder();
    for (BodyState* b : writeOrder_) {
        if (!b->dynamic || b->frozen) continue;
        const btTransform node = b->rb->getCenterOfMassTransform() * b->offsetInverse;
        b->body->node().setWorldPoseFromSimulation(toPose(node));
    }
}

} // namespace tt::physics_detail
