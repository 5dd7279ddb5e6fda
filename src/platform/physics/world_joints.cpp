/*
 * Turns joint components into Bullet constraints and keeps their settings current. A joint's
 * frames are worked out in node coordinates and stored, then shifted into each body's
 * centre-of-mass frame for Bullet, so they can be derived again when a centre of mass moves.
 * Building also registers the joint with its bodies, and dropping undoes both. The functions that
 * apply motors, limits and springs return early without a constraint of their kind, so building
 * calls them last.
 */
#include <algorithm>

#include "platform/core/node.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/joint_constraints.h"
#include "platform/physics/ragdoll_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

namespace {

constexpr btScalar kRadians = 3.14159265358979f / 180.0f;
constexpr btScalar kSmallestSwing = 0.05f;  // Bullet treats narrower cones as locked

btMatrix3x3 basisFromColumns(const btVector3& x, const btVector3& y, const btVector3& z) {
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

btVector3 unitOr(Vec3 v, btVector3 fallback) {
    btVector3 b = toBt(v);
    return b.length2() > 1e-12f ? b.normalized() : fallback;
}

// Bullet's hinge turns about the frame's z axis.
btMatrix3x3 hingeBasis(Vec3 axis) {
    const btVector3 z = unitOr(axis, btVector3(1, 0, 0));
    btVector3 x, y;
    btPlaneSpace1(z, x, y);
    return basisFromColumns(x, y, z);
}

// The cone-twist joint twists about the frame's x axis; y is the first swing axis.
btMatrix3x3 twistBasis(Vec3 axis, Vec3 swingAxis) {
    const btVector3 x = unitOr(axis, btVector3(1, 0, 0));
    // Taking out the part along x leaves a perpendicular y. A swing axis that is zero or parallel
    // to x leaves nothing, for example with a spring whose axis is (0, 1, 0), and then an
    // arbitrary perpendicular is used.
    btVector3 y = toBt(swingAxis) - x * x.dot(toBt(swingAxis));
    if (y.length2() < 1e-12f) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    return basisFromColumns(x, y, x.cross(y));
}

BodyState* bodyOnNode(const Node& node) {
    if (auto* body = node.get<RigidBody>()) return body->state();
    return nullptr;
}

btTransform nodeFrameOf(const BodyState& b) { return b.rb->getCenterOfMassTransform() * b.offsetInverse; }

} // namespace

// Expects a joint without a constraint: building over one would destroy it while the world still
// points to it, and would list the joint twice on its bodies. dropConstraint clears both.
void WorldImpl::buildJoint(JointState* j) {
    j->stale = false;
    Joint& joint = *j->joint;
    BodyState* a = bodyOnNode(joint.node());
    RigidBody* connected = joint.connectedBody();
    BodyState* b = connected ? connected->state() : nullptr;
    // Waits, inert, until both of its bodies are in the world.
    if (!a || (connected && !b) || a == b) return;
    const Node& node = joint.node();
    btMatrix3x3 basis;
    btMatrix3x3 twistOffset = btMatrix3x3::getIdentity();
    if (j->kind == JointKind::Hinge) {
        basis = hingeBasis(joint.axis());
    } else if (j->kind == JointKind::Spring) {
        basis = twistBasis(joint.axis(), Vec3(0.0f, 1.0f, 0.0f));
    } else {
        const auto& r = static_cast<const RagdollJoint&>(joint);
        basis = twistBasis(r.axis(), r.swingAxis());
        // Bullet's twist range is symmetric about zero: move zero to the middle of the range.
        const btScalar middle = 0.5f * (r.lowTwistLimit() + r.highTwistLimit()) * kRadians;
        // Limits of -20 and 70 give a middle of 25, so frame A turns by -25 degrees and
        // applyRagdollLimits allows 45 either way. Only building sets this turn; applying the
        // limits again leaves it alone.
        twistOffset = btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -middle));
    }
    const btTransform frame(basis, toBt(joint.anchor() * node.worldScale()));
    const btTransform world = nodeFrameOf(*a) * frame;
    j->frameA = btTransform(basis * twistOffset, frame.getOrigin());
    // Frame B is the same place in the world seen from the other body, so the pose at build time
    // is the joint's zero, apart from a ragdoll's twist offset. Without a connected body it stays
    // in world coordinates.
    j->frameB = b ? nodeFrameOf(*b).inverse() * world : world;
    btRigidBody& other = b ? *b->rb : btTypedConstraint::getFixedBody();
    // Bullet wants frames relative to the centre of mass: with a centre at (0, 1, 0) and no
    // rotation, an anchor at (0, 3, 0) becomes (0, 2, 0).
    const btTransform inA = a->offsetInverse * j->frameA;
    const btTransform inB = b ? b->offsetInverse * j->frameB : j->frameB;
    if (j->kind == JointKind::Hinge) j->constraint = std::make_unique<MotorHinge>(*a->rb, other, inA, inB);
    else if (j->kind == JointKind::Spring) j->constraint = std::make_unique<SpringConstraint>(*a->rb, other, inA, inB);
    else j->constraint = std::make_unique<btConeTwistConstraint>(*a->rb, other, inA, inB);
    world_->addConstraint(j->constraint.get(), !joint.enableCollision());
    // Set before the settings are applied, because applyMotor and applySpring wake the bodies
    // through these pointers.
    j->a = a;
    j->b = b;
    a->joints.push_back(j);
    if (b) b->joints.push_back(j);
    if (j->kind == JointKind::Hinge) applyMotor(j);
    else if (j->kind == JointKind::Spring) applySpring(j);
    else applyRagdollLimits(j);
}

void WorldImpl::dropConstraint(JointState* j) {
    if (j->constraint) world_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    for (BodyState* b : {j->a, j->b})
        if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), j), b->joints.end());
    j->a = j->b = nullptr;
}

// applyOffset calls this after changing a body's offset; the stored node frames stay as they are,
// so the joint keeps its place on the nodes.
void WorldImpl::refreshJointFrames(JointState* j) {
    if (!j->constraint) return;
    const btTransform inA = j->a->offsetInverse * j->frameA;
    const btTransform inB = j->b ? j->b->offsetInverse * j->frameB : j->frameB;
    if (j->kind == JointKind::Hinge) static_cast<MotorHinge*>(j->constraint.get())->setFrames(inA, inB);
    else if (j->kind == JointKind::Spring) static_cast<SpringConstraint*>(j->constraint.get())->setFrames(inA, inB);
    else static_cast<btConeTwistConstraint*>(j->constraint.get())->setFrames(inA, inB);
}

void WorldImpl::applyMotor(JointState* j) {
    if (j->kind != JointKind::Hinge || !j->constraint) return;
    auto& hinge = *static_cast<MotorHinge*>(j->constraint.get());
    const auto& h = static_cast<const HingeJoint&>(*j->joint);
    const JointMotor& motor = h.motor();
    hinge.freeSpin = motor.freeSpin;
    hinge.holdAtRest = motor.targetVelocity == 0.0f && !motor.freeSpin;
    hinge.releaseHold();
    // Bullet limits the motor's impulse per step: torque times the step length.
    hinge.enableAngularMotor(h.useMotor(), motor.targetVelocity * kRadians, std::max(0.0f, motor.force) * motorStep_);
    if (h.useLimits())
        hinge.setLimit(std::min(h.limits().min, h.limits().max) * kRadians,
                       std::max(h.limits().min, h.limits().max) * kRadians);
    else
        hinge.setLimit(1.0f, -1.0f);  // lower above upper: free
    j->a->rb->activate(true);
    if (j->b) j->b->rb->activate(true);
}

// Swing limits lose their sign and are held at 0.05 rad or more, about 2.9 degrees, so a limit of
// 0 still leaves a narrow cone.
void WorldImpl::applyRagdollLimits(JointState* j) {
    if (j->kind != JointKind::Ragdoll || !j->constraint) return;
    auto& cone = *static_cast<btConeTwistConstraint*>(j->constraint.get());
    const auto& r = static_cast<const RagdollJoint&>(*j->joint);
    const btScalar twist = 0.5f * std::abs(r.highTwistLimit() - r.lowTwistLimit()) * kRadians;
    // Bullet's first span turns about the frame's z axis, the second about y (the swing axis).
    cone.setLimit(std::max(std::abs(r.swing2Limit()) * kRadians, kSmallestSwing),
                  std::max(std::abs(r.swing1Limit()) * kRadians, kSmallestSwing), twist);
}

void WorldImpl::applySpring(JointState* j) {
    if (j->kind != JointKind::Spring || !j->constraint) return;
    auto& spring = *static_cast<SpringConstraint*>(j->constraint.get());
    const auto& s = static_cast<const SpringJoint&>(*j->joint);
    const btScalar unit = s.sliding() ? 1.0f : kRadians;
    spring.setTravel(s.sliding(), std::min(s.minTravel(), s.maxTravel()) * unit,
                     std::max(s.minTravel(), s.maxTravel()) * unit);
    spring.stiffness = std::max(0.0f, s.stiffness());
    spring.damping = std::max(0.0f, s.damping());
    spring.rest = s.rest() * unit;
    j->a->rb->activate(true);
    if (j->b) j->b->rb->activate(true);
}

} // namespace tt::physics_detail
