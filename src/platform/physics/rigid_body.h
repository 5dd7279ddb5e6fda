#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_component.h"

namespace tt {

namespace physics_detail {
struct BodyState;
class WorldImpl;
}

// Axis locks in world axes; the numbers are the scene file's bitmask.
enum class RigidBodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool hasConstraint(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// Continuous detection sweeps fast bodies so that they do not pass through thin walls. It acts
// on bodies whose shape is one collider centred on the centre of mass (a wheel, a limb).
enum class CollisionDetection : int { Discrete = 0, Continuous = 1 };

// A simulated body. Its shape is made of the colliders on its node and on descendants that
// have no body of their own. The node's pose is the body's origin; the centre of mass is an
// offset from it in the node's space.
class RigidBody : public PhysicsComponent {
    TT_COMPONENT(RigidBody)
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float kg);
    // Linear and angular drag: the velocity loses drag × step length of itself each step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body follows its node and pushes dynamic bodies without being pushed.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);

    // World velocity of the centre of mass, m/s.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // World angular velocity, radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // World velocity of a point fixed to the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    // Centre of mass in the node's space. Setting it moves neither the node nor the joint
    // anchors and keeps every point of the body at its velocity; it is cheap to do every step.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    // Back to the centre worked out from the colliders.
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    RigidBodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidBodyConstraints c);
    CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection mode);

    // Applied over the next step.
    void addForce(Vec3 force);
    void addTorque(Vec3 torque);

    // Bodies that share a group other than 0 never touch each other: the parts of one machine,
    // which overlap where they are jointed. Read when the body's pairs are made.
    int collisionGroup() const { return collisionGroup_; }
    void setCollisionGroup(int group) { collisionGroup_ = group; }

    void wakeUp();
    bool isSleeping() const;
    // A body whose state became NaN or infinite is held still for good; see the log.
    bool frozenByFault() const;

    void describeFields(FieldVisitor& v) override;

    physics_detail::BodyState* state() const { return state_; }

protected:
    void joinWorld(PhysicsWorld& world) override;
    void leaveWorld() override;

private:
    friend class physics_detail::WorldImpl;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    Vec3 centerOfMass_{0.0f};
    bool customCenterOfMass_ = false;
    int collisionGroup_ = 0;
    // Held while the body is out of the world, applied when it joins.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};

    physics_detail::BodyState* state_ = nullptr;
};

} // namespace tt
