/*
 * Keeps a Bullet world in step with the bodies, colliders and joints registered by their
 * components. Structural changes mostly just set stale flags, and ensureStructure() does the
 * pending work in one pass; body settings, motors and most centre changes are applied at once. The
 * state objects are owned by three vectors, while components, Bullet user pointers and the work
 * lists hold raw pointers to them. Removal must therefore detach a state from Bullet and its
 * component before freeing it.
 */
#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cassert>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"

namespace tt::physics_detail {

namespace {

// Which pairs meet: nothing of one body meets itself, a pair needs a body on one side,
// and two solids only meet when one of them is dynamic.
class PairFilter : public btOverlapFilterCallback {
public:
    // Group 0 means no group: two bodies in group 3 match, two in group 0 do not.
    static bool sameGroup(const BodyState& a, const BodyState& b) {
        const int group = a.body->collisionGroup();
        return group != 0 && group == b.body->collisionGroup();
    }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Bullet skips its own group and mask test once a filter callback is set, so it is
        // repeated here, in both directions.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* l0 = static_cast<const ObjectLink*>(o0->getUserPointer());
        const auto* l1 = static_cast<const ObjectLink*>(o1->getUserPointer());
        if (!l0 || !l1) return true;
        // This also keeps a body apart from its own triggers, whose links name the same body.
        if (l0->body && l0->body == l1->body) return false;
        if (l0->body && l1->body && sameGroup(*l0->body, *l1->body)) return false;
        if (!l0->body && !l1->body) return false;
        // Kinematic bodies count as not moving, so two of them, or one and a static solid, make no
        // pair. A trigger still meets them.
        if (!l0->trigger && !l1->trigger && !l0->moving && !l1->moving) return false;
        return true;
    }
};

template <class T>
void eraseState(std::vector<std::unique_ptr<T>>& list, const T* item) {
    // The item must be in the list, as erasing end() is undefined. Erasing frees the state and
    // keeps the others in creation order.
    list.erase(std::find_if(list.begin(), list.end(), [item](auto& p) { return p.get() == item; }));
}

} // namespace

BodyState* owningBody(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        for (auto& c : n->components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()))
                if (body->state()) return body->state();
    return nullptr;
}

ColliderState* colliderAt(const btCollisionObject* object, int childIndex) {
    const auto* link = static_cast<const ObjectLink*>(object->getUserPointer());
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    const BodyState* b = link->body;
    if (!b || b->children.empty()) return nullptr;
    // Bullet sees the child's own shape here, not the compound, so childIndex says nothing.
    if (b->direct) return b->children[0];
    // Children are listed by compound child index. A contact found before a child left the compound
    // (a crash lets the wheels go) can still name it until the next step: no collider then.
    if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
    return b->children[childIndex];
}

// Each step up puts the parent's frame on the left. Poses carry no scale, so positions are scaled
// here: under a parent of world scale 2, a local (1, 0, 0) becomes (2, 0, 0). If `ancestor` is not
// above `node`, the walk ends at the root and gives the pose from there.
btTransform poseInAncestor(const Node& node, const Node& ancestor) {
    btTransform t = btTransform::getIdentity();
    for (const Node* n = &node; n && n != &ancestor; n = n->parent()) {
        const Vec3 scale = n->parent() ? n->parent()->worldScale() : Vec3(1.0f);
        t = btTransform(toBt(n->localRotation()), toBt(scale * n->localPosition())) * t;
    }
    return t;
}

btTransform nodeWorldTransform(const Node& node) { return toBt(node.worldPose()); }

WorldImpl::WorldImpl(Scene& scene) : scene_(&scene) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<MaterialSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects never move on their own; we refresh their bounds when code moves them.
    world_->setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world_->getSolverInfo();
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Chains of jointed bodies of very different masses (a sprung wheel carrier between a wheel
    // and a frame) settle only after more passes than single joints need.
    info.m_numIterations = 40;
    // Pair and manifold order already follow the order of operations (Bullet keys pairs by
    // proxy number, not address); Bullet's extra sorting would allocate every step.
    world_->getDispatchInfo().m_deterministicOverlappingPairs = false;
}

// World_ is reset by hand because filter_ is declared after it and would otherwise be destroyed
// first, while the pair cache still points to it.
WorldImpl::~WorldImpl() {
    releaseAll();
    world_.reset();
}

// Constraints go first, as they refer to the Bullet bodies, then colliders, then bodies. Clearing
// state_ makes a later RigidBody::leaveWorld() return early instead of reaching into a world that
// is gone.
void WorldImpl::releaseAll() {
    contacts_.clear();
    for (auto& j : joints_) {
        dropConstraint(j.get());
        j->joint->state_ = nullptr;
        j->joint->world_ = nullptr;
    }
    joints_.clear();
    for (auto& c : colliders_) {
        unplace(c.get());
        c->collider->state_ = nullptr;
        c->collider->world_ = nullptr;
    }
    colliders_.clear();
    for (auto& b : bodies_) {
        if (b->rb->isInWorld()) world_->removeRigidBody(b->rb.get());
        b->body->state_ = nullptr;
        b->body->world_ = nullptr;
    }
    bodies_.clear();
    // These lists hold raw pointers to the states just freed.
    writeOrder_.clear();
    statics_.clear();
    riders_.clear();
    posedParts_.clear();
}

BodyState* WorldImpl::addBody(RigidBody& body) {
    auto state = std::make_unique<BodyState>();
    BodyState* b = state.get();
    b->body = &body;
    b->ref.reset(&body);
    b->serial = nextSerial_++;
    b->compound = std::make_unique<btCompoundShape>();
    b->link.body = b;
    // The offset is still identity, so the node's pose and Bullet's centre-of-mass pose are the
    // same here.
    const btTransform start = nodeWorldTransform(body.node());
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, b->compound.get(), b->localInertia);
    info.m_startWorldTransform = start;
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(&b->link);
    b->rb->setLinearVelocity(toBt(body.velocity_));
    b->rb->setAngularVelocity(toBt(body.angularVelocity_));
    b->stamp = body.node().hierarchyStamp();
    b->lastGood = start;
    b->dynamic = !body.isKinematic();
    bodies_.push_back(std::move(state));
    applyBodySettings(b);
    // Colliders below may now belong to this body instead of an ancestor's or the world.
    for (auto& c : colliders_) c->placementStale = true;
    // Nothing is resolved yet: owningBody() cannot find this body until joinWorld() has stored the
    // returned state.
    structureStale_ = listsStale_ = orderStale_ = true;
    return b;
}

void WorldImpl::removeBody(BodyState* b) {
    // The joints stay registered and are only marked for rebuilding. The loop relies on
    // dropConstraint() taking the joint off b->joints.
    while (!b->joints.empty()) {
        JointState* j = b->joints.back();
        dropConstraint(j);
        j->stale = true;
    }
    for (auto& c : colliders_) {
        if (c->body == b) unplace(c.get());
        // Colliders of this body may now fall to a body further up or to the world, so their
        // owners are worked out again.
        c->placementStale = true;
    }
    if (b->rb->isInWorld()) world_->removeRigidBody(b->rb.get());
    b->body->state_ = nullptr;
    // This frees b and its Bullet body, so it comes after the removal from the world and b must
    // not be used below.
    eraseState(bodies_, b);
    structureStale_ = listsStale_ = orderStale_ = true;
}

ColliderState* WorldImpl::addCollider(Collider& collider) {
    auto state = std::make_unique<ColliderState>();
    ColliderState* c = state.get();
    c->collider = &collider;
    c->ref.reset(&collider);
    c->serial = nextSerial_++;
    colliders_.push_back(std::move(state));
    // A new state starts with shape and placement stale, so ensureStructure() will build it.
    structureStale_ = listsStale_ = true;
    return c;
}

void WorldImpl::removeCollider(ColliderState* c) {
    unplace(c);
    // The tracker must let go of c before it is freed.
    contacts_.forget(c);
    c->collider->state_ = nullptr;
    eraseState(colliders_, c);
    structureStale_ = listsStale_ = true;
}

JointState* WorldImpl::addJoint(Joint& joint, JointKind kind) {
    auto state = std::make_unique<JointState>();
    JointState* j = state.get();
    j->joint = &joint;
    j->kind = kind;
    j->serial = nextSerial_++;
    joints_.push_back(std::move(state));
    structureStale_ = true;
    return j;
}

void WorldImpl::removeJoint(JointState* j) {
    dropConstraint(j);
    j->joint->state_ = nullptr;
    // No stale flag is needed: the work lists hold no joints, and nothing else is left to build.
    eraseState(joints_, j);
}

void WorldImpl::colliderShapeChanged(ColliderState* c) {
    c->shapeStale = true;
    structureStale_ = true;
}

void WorldImpl::colliderKindChanged(ColliderState* c) {
    // A trigger turned solid starts its contacts afresh, as the new kind, without notices.
    contacts_.forget(c);
    c->placementStale = true;
    structureStale_ = true;
}

void WorldImpl::bodyMassChanged(BodyState* b) {
    b->massStale = true;
    structureStale_ = true;
}

void WorldImpl::bodySettingsChanged(BodyState* b) { applyBodySettings(b); }

void WorldImpl::bodyCenterChanged(BodyState* b) {
    const RigidBody& r = *b->body;
    // With a mass update pending, naturalCenter may be out of date, so the change is left to
    // ensureStructure().
    if (b->massStale) {
        structureStale_ = true;
        return;
    }
    btTransform offset = b->offset;
    // Only the origin is replaced; the rotation part of the offset stays.
    offset.setOrigin(r.customCenterOfMass_ ? toBt(r.centerOfMass_) : b->naturalCenter);
    applyOffset(b, offset);
}

void WorldImpl::jointChanged(JointState* j) {
    // Unlike motorChanged(), this discards the constraint and has it built anew.
    dropConstraint(j);
    j->stale = true;
    structureStale_ = true;
}

void WorldImpl::motorChanged(JointState* j) {
    if (!j->constraint) return;
    if (j->kind == JointKind::Spring) applySpring(j);
    else applyMotor(j);
}

void WorldImpl::gravityChanged() {
    // Each Bullet body keeps its own gravity and useGravity differs between them, so the settings
    // are applied body by body.
    for (auto& b : bodies_) applyBodySettings(b.get());
}

void WorldImpl::ensureStructure() {
    if (!structureStale_) return;
    // Cleared before the work, so a nested call returns at once and a change raised meanwhile sets
    // it again for the next call.
    structureStale_ = false;
    // The order matters: shapes and placements determine a body's mass, and mass can move the
    // centre-of-mass frame that Bullet's constraints are expressed in. Each asserted flag must be
    // cleared by the call before it, or the stale item would go unnoticed until the next
    // structural change.
    for (auto& c : colliders_) {
        if (c->placementStale || c->shapeStale) resolveCollider(c.get());
        assert(!c->placementStale && !c->shapeStale);
    }
    for (auto& b : bodies_) {
        if (b->massStale) recomputeMass(b.get());
        assert(!b->massStale);
    }
    for (auto& j : joints_) {
        if (j->stale) buildJoint(j.get());
        assert(!j->stale);
    }
    if (listsStale_) rebuildLists();
    assert(!listsStale_);
}

} // namespace tt::physics_detail
