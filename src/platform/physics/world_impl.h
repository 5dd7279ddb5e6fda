#pragma once
// The physics world's insides. Only the physics sources include this (it brings in Bullet).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/material_solver.h"

namespace tt {
class Collider;
class Joint;
class Node;
class RigidBody;
class Scene;
}

namespace tt::physics_detail {

struct BodyState;
struct ColliderState;
struct JointState;

enum class Placement : std::uint8_t { None, StaticSolid, StaticTrigger, BodyChild, BodyTrigger };

// Every collision object handed to Bullet points back here through its user pointer.
struct ObjectLink {
    BodyState* body = nullptr;          // the body it belongs to (a body's own object or its trigger)
    ColliderState* collider = nullptr;  // set for objects that carry one collider's shape
    bool trigger = false;
    bool moving = false;  // a dynamic body
};

// The Bullet shape of a collider and what it adds to its body's mass, in the collider's frame
// (the node's frame moved by the scaled centre).
struct BuiltShape {
    std::vector<btScalar> meshVertices;  // before the shape, so the shape goes first
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionShape> shape;
    btScalar volume = 0;
    btVector3 centroid{0, 0, 0};
    btMatrix3x3 inertia = btMatrix3x3::getIdentity();  // per unit density, about the centroid
    btScalar innerRadius = 0;                           // sphere that continuous detection sweeps
    bool convex = true;
};

struct ColliderState {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    std::uint64_t serial = 0;
    BuiltShape built;
    Vec3 builtScale{0.0f};
    bool shapeStale = true;
    bool placementStale = true;
    Placement placement = Placement::None;
    BodyState* body = nullptr;
    std::unique_ptr<btCollisionObject> object;  // static and trigger placements
    ObjectLink link;
    btTransform relative = btTransform::getIdentity();  // collider frame in the body node's frame
    std::uint64_t stamp = 0;
};

struct BodyState {
    RigidBody* body = nullptr;
    Ref<RigidBody> ref;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    ObjectLink link;
    std::vector<ColliderState*> children;  // index = compound child index
    std::vector<JointState*> joints;
    // Centre-of-mass frame in the node's frame: Bullet's body frame is this one.
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    btVector3 naturalCenter{0, 0, 0};
    btVector3 localInertia{1, 1, 1};
    bool direct = false;  // Bullet uses the one child's shape itself
    bool massStale = true;
    bool frozen = false;
    bool dynamic = true;
    std::uint64_t stamp = 0;
    int depth = 0;
    btTransform lastGood = btTransform::getIdentity();
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCenter{0, 0, 0};
};

enum class JointKind : std::uint8_t { Hinge, Ragdoll, Spring };

struct JointState {
    Joint* joint = nullptr;
    std::uint64_t serial = 0;
    JointKind kind = JointKind::Hinge;
    BodyState* a = nullptr;
    BodyState* b = nullptr;  // null: the world
    std::unique_ptr<btTypedConstraint> constraint;
    btTransform frameA = btTransform::getIdentity();  // in a's node frame
    btTransform frameB = btTransform::getIdentity();  // in b's node frame, or world
    bool stale = true;
};

// A collider's owner as it should be now: the nearest body on its node or above.
BodyState* owningBody(const Node& node);
ColliderState* colliderAt(const btCollisionObject* object, int childIndex);
// Pose of `node`'s frame in `ancestor`'s frame, from the local transforms alone.
btTransform poseInAncestor(const Node& node, const Node& ancestor);
btTransform nodeWorldTransform(const Node& node);

class WorldImpl {
public:
    explicit WorldImpl(Scene& scene);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    Scene& scene() const { return *scene_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    btDispatcher& dispatcher() { return *dispatcher_; }
    std::size_t bodyCount() const { return bodies_.size(); }

    // Registration, from the components.
    BodyState* addBody(RigidBody& body);
    void removeBody(BodyState* body);
    ColliderState* addCollider(Collider& collider);
    void removeCollider(ColliderState* collider);
    JointState* addJoint(Joint& joint, JointKind kind);
    void removeJoint(JointState* joint);
    // Detaches every component (the world is going away before them).
    void releaseAll();

    // Changes made by components.
    void colliderShapeChanged(ColliderState* c);
    void colliderKindChanged(ColliderState* c);
    void bodyMassChanged(BodyState* b);
    void bodySettingsChanged(BodyState* b);
    void bodyCenterChanged(BodyState* b);
    void jointChanged(JointState* j);
    void motorChanged(JointState* j);
    void gravityChanged();

    // Ownership, shapes, mass and joints brought up to date.
    void ensureStructure();
    void step(float dt);
    void endOfFrame() { ensureStructure(); }
    // Whole-world bookkeeping checks; step() runs them in TT_VALIDATE builds.
    void validate() const;

private:
    // Structure (world_structure.cpp).
    void resolveCollider(ColliderState* c);
    void place(ColliderState* c, BodyState* owner, Placement placement);
    void unplace(ColliderState* c);
    void addStandalone(ColliderState* c, Placement placement, BodyState* owner);
    void rebuildChildList(BodyState* b);
    void recomputeMass(BodyState* b);
    void applyOffset(BodyState* b, const btTransform& offset);
    void updateDirectMode(BodyState* b);
    void updateContinuous(BodyState* b);
    void applyBodySettings(BodyState* b);
    void reinsertBody(BodyState* b);
    void rebuildLists();
    void rebuildWriteOrder();
    void forgetBodyPairs(BodyState* b);
    void forgetObjectPairs(btCollisionObject* object);

    // Joints (world_joints.cpp).
    void buildJoint(JointState* j);
    void dropConstraint(JointState* j);
    void refreshJointFrames(JointState* j);
    void applyMotor(JointState* j);
    void applyRagdollLimits(JointState* j);
    void applySpring(JointState* j);

    // Stepping (world_step.cpp).
    void syncBodiesBeforeStep(float dt);
    void syncCollidersBeforeStep();
    void teleport(BodyState* b, const btTransform& nodeWorld);
    void writeBack();
    void checkFinite();
    void freeze(BodyState* b);

    Scene* scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<MaterialSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<BodyState>> bodies_;        // creation order
    std::vector<std::unique_ptr<ColliderState>> colliders_;  // creation order
    std::vector<std::unique_ptr<JointState>> joints_;        // creation order
    std::uint64_t nextSerial_ = 1;
    bool structureStale_ = false;
    bool listsStale_ = true;
    bool orderStale_ = true;

    // Work lists rebuilt when the structure changes.
    std::vector<BodyState*> writeOrder_;       // parents before children
    std::vector<ColliderState*> statics_;      // static placements
    std::vector<ColliderState*> riders_;       // triggers moving with a body
    std::vector<ColliderState*> posedParts_;   // solid children on nodes below their body's node

    ContactTracker contacts_;
    btScalar motorStep_ = 0.02f;
};

} // namespace tt::physics_detail
