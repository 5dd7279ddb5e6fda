/*
 * Places colliders in Bullet and keeps each body's shape, mass and frame consistent with them.
 * Solid colliders under a body become children of its compound, while triggers and bodyless
 * colliders get a collision object of their own. Adding or removing children marks the mass stale;
 * recomputing it finds the centre and principal axes, and the body's frame is then moved there
 * while the node stays put. Two rules run through this: a body's pose is its node's pose times
 * offset, and the children list matches the compound's children index by index.
 */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_shapes.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

namespace {

constexpr btScalar kMinimumMass = 1e-4f;
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

btTransform centerTransform(const Collider& c) {
    return btTransform(btQuaternion::getIdentity(), toBt(c.center() * c.node().worldScale()));
}

btVector3 axisFactor(RigidBodyConstraints set, RigidBodyConstraints x, RigidBodyConstraints y, RigidBodyConstraints z) {
    return btVector3(hasConstraint(set, x) ? 0.0f : 1.0f, hasConstraint(set, y) ? 0.0f : 1.0f,
                     hasConstraint(set, z) ? 0.0f : 1.0f);
}

int depthOf(const Node& node) {
    int depth = 0;
    for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
    return depth;
}

} // namespace

// Brings one collider to the placement its trigger flag and owning body call for. If shape,
// placement and owner still fit, it returns without touching Bullet.
void WorldImpl::resolveCollider(ColliderState* c) {
    Collider& collider = *c->collider;
    BodyState* owner = owningBody(collider.node());
    const ColliderShape desc = collider.shape();
    const Vec3 scale = collider.node().worldScale();
    const bool wantsTriangles = desc.kind == ColliderShape::Kind::TriangleMesh && !owner;
    // The last test catches a mesh whose owner came or went: under a body a mesh must be convex,
    // alone it keeps its triangles. A triangle shape that gains a body has convex false and
    // wantsTriangles false, and those being equal forces a rebuild.
    const bool rebuild = c->shapeStale || scale != c->builtScale ||
                         (c->built.shape && c->built.convex == wantsTriangles);
    Placement want = collider.isTrigger() ? (owner ? Placement::BodyTrigger : Placement::StaticTrigger)
                                          : (owner ? Placement::BodyChild : Placement::StaticSolid);
    c->placementStale = false;
    if (!rebuild && c->placement == want && c->body == owner) return;
    // Taken out before buildColliderShape replaces c->built, because removal finds the compound's
    // child by its old shape.
    unplace(c);
    if (rebuild) {
        c->shapeStale = false;
        c->builtScale = scale;
        std::string problem;
        if (!buildColliderShape(desc, scale, owner != nullptr, c->built, problem))
            scene_->engine().log().line("physics: " + std::string(collider.typeName()) + " on '" +
                                        collider.node().path() + "' is left out: " + problem);
    }
    if (c->built.shape) place(c, owner, want);
}

void WorldImpl::place(ColliderState* c, BodyState* owner, Placement placement) {
    Collider& collider = *c->collider;
    c->placement = placement;
    c->body = owner;
    c->stamp = collider.node().hierarchyStamp();
    listsStale_ = true;
    // relative is in the body node's coordinates and free of the mass offset, so it stays valid
    // when the centre of mass moves; only the compound holds the shifted pose.
    if (owner) c->relative = poseInAncestor(collider.node(), owner->body->node()) * centerTransform(collider);
    if (placement != Placement::BodyChild) {
        addStandalone(c, placement, owner);
        return;
    }
    owner->compound->addChildShape(owner->offsetInverse * c->relative, c->built.shape.get());
    owner->children.push_back(c);
    assert(owner->children.size() == static_cast<std::size_t>(owner->compound->getNumChildShapes()));
    owner->massStale = true;
    forgetBodyPairs(owner);
    owner->rb->activate(true);
}

void WorldImpl::addStandalone(ColliderState* c, Placement placement, BodyState* owner) {
    Collider& collider = *c->collider;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c->built.shape.get());
    const btTransform world = nodeWorldTransform(collider.node()) * centerTransform(collider);
    object->setWorldTransform(world);
    object->setInterpolationWorldTransform(world);
    const bool trigger = placement != Placement::StaticSolid;
    c->link = ObjectLink{owner, c, trigger, false};
    // Bullet keeps this address, so the ColliderState must stay where it is in memory while the
    // object is in the world.
    object->setUserPointer(&c->link);
    int group = btBroadphaseProxy::StaticFilter;
    // Bullet makes a pair only when each side's mask accepts the other's group. Leaving out
    // StaticFilter keeps static solids from pairing with each other, and static triggers from
    // pairing with static solids.
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (placement == Placement::StaticSolid) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->setActivationState(ISLAND_SLEEPING);
    } else if (placement == Placement::StaticTrigger) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setActivationState(ISLAND_SLEEPING);
        group = btBroadphaseProxy::SensorTrigger;
    } else {
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setActivationState(DISABLE_DEACTIVATION);
        group = btBroadphaseProxy::SensorTrigger;
        mask = btBroadphaseProxy::AllFilter;
    }
    world_->addCollisionObject(object.get(), group, mask);
    c->object = std::move(object);
}

void WorldImpl::unplace(ColliderState* c) {
    if (c->placement == Placement::None) return;
    listsStale_ = true;
    if (c->placement != Placement::BodyChild) {
        world_->removeCollisionObject(c->object.get());
        c->object.reset();
    } else {
        BodyState* b = c->body;
        b->compound->removeChildShape(c->built.shape.get());
        // A direct body uses the child's own shape, so it goes back to the compound before that
        // shape can be replaced.
        if (b->direct) {
            b->direct = false;
            b->rb->setCollisionShape(b->compound.get());
        }
        rebuildChildList(b);
        b->massStale = true;
        structureStale_ = true;
        forgetBodyPairs(b);
        b->rb->activate(true);
    }
    c->placement = Placement::None;
    c->body = nullptr;
}

// Matches by shape pointer, so a collider whose shape has left the compound drops out too.
// Removing A from A, B, C makes Bullet move the last child into the gap, and the list becomes C,
// B.
void WorldImpl::rebuildChildList(BodyState* b) {
    // Bullet may reorder children on removal; contact points name children by index.
    std::vector<ColliderState*> ordered;
    ordered.reserve(b->compound->getNumChildShapes());
    for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
        const btCollisionShape* shape = b->compound->getChildShape(i);
        for (ColliderState* c : b->children)
            if (c->built.shape.get() == shape) {
                ordered.push_back(c);
                break;
            }
    }
    b->children.swap(ordered);
    assert(b->children.size() == static_cast<std::size_t>(b->compound->getNumChildShapes()) &&
           "every compound child is one of the body's colliders");
}

void WorldImpl::recomputeMass(BodyState* b) {
    b->massStale = false;
    RigidBody& r = *b->body;
    btScalar volume = 0;
    btVector3 moment(0, 0, 0);
    for (const ColliderState* c : b->children) {
        volume += c->built.volume;
        moment += c->built.volume * (c->relative * c->built.centroid);
    }
    const btScalar mass = std::max(r.mass(), kMinimumMass);
    btVector3 center(0, 0, 0);
    btMatrix3x3 inertia = btMatrix3x3::getIdentity() * btScalar(0.1f * mass);  // a 0.5 m ball without shapes
    if (volume > 0) {
        center = moment / volume;
        const btScalar density = mass / volume;
        inertia = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ColliderState* c : b->children) {
            // Children without volume are left out; if no child has any, the default ball inertia
            // above stands.
            if (c->built.volume <= 0) continue;
            const btMatrix3x3& rot = c->relative.getBasis();
            const btVector3 d = c->relative * c->built.centroid - center;
            // built.inertia is taken at unit density about the shape's centroid, so it is turned
            // into the body node's axes here and scaled by density below.
            btMatrix3x3 shifted = rot * c->built.inertia * rot.transpose();
            // The parallel axis rule moves it to the common centre: volume 2 at d = (3, 0, 0) adds
            // 18 to the yy and zz terms and nothing to xx.
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    shifted[i][k] += c->built.volume * ((i == k ? d.length2() : 0.0f) - d[i] * d[k]);
            inertia = inertia + shifted * density;
        }
    }
    // Rounding leaves specks off the diagonal of symmetric shapes (a wheel's two equal axes);
    // left in, they would turn the body's frame for nothing.
    const btScalar speck = 1e-5f * (std::abs(inertia[0][0]) + std::abs(inertia[1][1]) + std::abs(inertia[2][2]));
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (i != k && std::abs(inertia[i][k]) < speck) inertia[i][k] = 0;
    btMatrix3x3 principal;
    btMatrix3x3 diagonalised = inertia;
    // Bullet stores inertia as three numbers along the body's axes, so the body's frame is turned
    // to the principal axes, where the off-diagonal terms vanish.
    diagonalised.diagonalize(principal, 1e-9f, 32);
    // Bullet reads a zero inertia component as infinite, which would lock that axis; the floor
    // prevents it.
    const btScalar floor = 1e-6f * mass;
    b->localInertia = btVector3(std::max(diagonalised[0][0], floor), std::max(diagonalised[1][1], floor),
                                std::max(diagonalised[2][2], floor));
    b->naturalCenter = center;
    // Goes first because it settles b->dynamic, which applyOffset reads.
    applyBodySettings(b);
    applyOffset(b, btTransform(principal, r.customCenterOfMass_ ? toBt(r.centerOfMass_) : center));
}

void WorldImpl::applyOffset(BodyState* b, const btTransform& offset) {
    btRigidBody& rb = *b->rb;
    if (!sameTransform(offset, b->offset)) {
        const btTransform oldOffset = b->offset;
        const btTransform body = rb.getCenterOfMassTransform();
        // Found with the old offsetInverse, before it is overwritten: the node's pose is what must
        // not change.
        const btTransform node = body * b->offsetInverse;
        b->offset = offset;
        b->offsetInverse = offset.inverse();
        const int n = b->compound->getNumChildShapes();
        for (int i = 0; i < n; ++i)
            b->compound->updateChildTransform(i, b->offsetInverse * b->children[i]->relative, i + 1 == n);
        const btTransform moved = node * offset;
        // Every point of the body keeps its velocity; the centre's changes with the lever arm.
        const btVector3 shift = moved.getOrigin() - body.getOrigin();
        // With a spin of (0, 0, 2) and a shift of (1, 0, 0), the linear velocity gains (0, 2, 0).
        const btVector3 linear = rb.getLinearVelocity() + rb.getAngularVelocity().cross(shift);
        if (b->dynamic && !b->frozen) {
            rb.setCenterOfMassTransform(moved);
            rb.setLinearVelocity(linear);
        } else {
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms, so both are set and the frame change is not taken for motion.
            rb.setWorldTransform(moved);
            rb.setInterpolationWorldTransform(moved);
        }
        if (isFinite(moved)) b->lastGood = moved;
        // Contact points are kept in body coordinates: re-express them in the new frame.
        const btTransform fix = b->offsetInverse * oldOffset;
        for (int m = 0; m < dispatcher_->getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
            const bool first = manifold->getBody0() == &rb;
            if (!first && manifold->getBody1() != &rb) continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                btManifoldPoint& point = manifold->getContactPoint(p);
                btVector3& local = first ? point.m_localPointA : point.m_localPointB;
                local = fix * local;
            }
        }
        for (JointState* j : b->joints) refreshJointFrames(j);
        rb.activate(true);
    }
    updateDirectMode(b);
}

// A single convex child can stand in for the compound only if it sits at the body's frame, because
// a body's shape has no transform of its own. A custom centre of mass away from the shape's origin
// therefore keeps the compound.
void WorldImpl::updateDirectMode(BodyState* b) {
    const bool want = b->children.size() == 1 && b->children[0]->built.convex &&
                      nearIdentity(b->compound->getChildTransform(0), 1e-5f);
    btCollisionShape* shape = want ? b->children[0]->built.shape.get() : b->compound.get();
    if (b->rb->getCollisionShape() != shape) {
        b->direct = want;
        b->rb->setCollisionShape(shape);
        forgetBodyPairs(b);
        if (b->rb->isInWorld()) world_->updateSingleAabb(b->rb.get());
    }
    updateContinuous(b);
}

void WorldImpl::updateContinuous(BodyState* b) {
    // Bullet sweeps only bodies with a single convex shape: the one-collider bodies.
    const bool on = b->body->collisionDetection() == CollisionDetection::Continuous && b->direct;
    const btScalar radius = on ? b->children[0]->built.innerRadius : 0.0f;
    // An inner radius of 0.5 gives a swept sphere of 0.45, used once a step moves the body more
    // than 0.25. A radius of 0 turns sweeping off.
    b->rb->setCcdSweptSphereRadius(radius * 0.9f);
    b->rb->setCcdMotionThreshold(radius * 0.5f);
}

void WorldImpl::applyBodySettings(BodyState* b) {
    RigidBody& r = *b->body;
    btRigidBody& rb = *b->rb;
    const bool dynamic = !r.isKinematic() && !b->frozen;
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (dynamic) {
        rb.setMassProps(std::max(r.mass(), kMinimumMass), b->localInertia);
        rb.setCollisionFlags(flags);
    } else {
        // A zero mass makes Bullet set the static flag; setCollisionFlags comes after it and puts
        // back the cleared flags with the kinematic one added.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    }
    rb.updateInertiaTensor();
    // Drag is applied by the world each step; gyroscopic terms are left out.
    rb.setDamping(0, 0);
    // addRigidBody gives world gravity to dynamic bodies without this flag, so reinsertion would
    // otherwise undo useGravity being off.
    rb.setFlags(r.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // setGravity stores a force scaled by the current mass, so setMassProps must come before it.
    rb.setGravity(r.useGravity() && dynamic ? world_->getGravity() : btVector3(0, 0, 0));
    const RigidBodyConstraints set = r.constraints();
    rb.setLinearFactor(axisFactor(set, RigidBodyConstraints::FreezePositionX, RigidBodyConstraints::FreezePositionY,
                                  RigidBodyConstraints::FreezePositionZ));
    rb.setAngularFactor(axisFactor(set, RigidBodyConstraints::FreezeRotationX, RigidBodyConstraints::FreezeRotationY,
                                   RigidBodyConstraints::FreezeRotationZ));
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    updateContinuous(b);
    const bool kindChanged = dynamic != b->dynamic;
    b->dynamic = dynamic;
    b->link.moving = dynamic;
    if (kindChanged || !rb.isInWorld()) reinsertBody(b);
    if (dynamic && kindChanged) {
        // setActivationState would not leave DISABLE_DEACTIVATION, so the state is forced;
        // otherwise a formerly kinematic body would never sleep.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
}

void WorldImpl::reinsertBody(BodyState* b) {
    // Bullet sorts bodies into its lists, and pairs through the filter, when they are added.
    btRigidBody& rb = *b->rb;
    if (rb.isInWorld()) world_->removeRigidBody(&rb);
    if (b->dynamic) world_->addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    else
        world_->addRigidBody(&rb, btBroadphaseProxy::KinematicFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void WorldImpl::rebuildLists() {
    listsStale_ = false;
    statics_.clear();
    riders_.clear();
    posedParts_.clear();
    for (auto& c : colliders_) {
        switch (c->placement) {
        case Placement::StaticSolid:
        case Placement::StaticTrigger: statics_.push_back(c.get()); break;
        case Placement::BodyTrigger: riders_.push_back(c.get()); break;
        case Placement::BodyChild:
            // A collider on the body's own node moves with it, so only parts on other nodes need
            // their pose checked each step.
            if (&c->collider->node() != &c->body->body->node()) posedParts_.push_back(c.get());
            break;
        case Placement::None: break;
        }
    }
}

void WorldImpl::rebuildWriteOrder() {
    orderStale_ = false;
    writeOrder_.clear();
    for (auto& b : bodies_) {
        b->depth = depthOf(b->body->node());
        writeOrder_.push_back(b.get());
    }
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyState* x, const BodyState* y) {
        return x->depth != y->depth ? x->depth < y->depth : x->serial < y->serial;
    });
}

// Drops the cached algorithms and contact points but keeps the pairs, so the next step finds
// contacts afresh. A body that is not in the world has no broadphase handle and nothing to drop.
void WorldImpl::forgetBodyPairs(BodyState* b) {
    if (b->rb->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b->rb->getBroadphaseHandle(), dispatcher_.get());
}

void WorldImpl::forgetObjectPairs(btCollisionObject* object) {
    if (object->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher_.get());
}

} // namespace tt::physics_detail
