#pragma once
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_component.h"

namespace tt {

class RigidBody;
class FieldVisitor;

namespace physics_detail {
struct JointState;
class WorldImpl;
}

// Ties the body on the joint's node to a connected body, or to the world when there is none.
// Anchor and axis are in the joint node's space; the connected side's anchor is taken from
// where the two bodies are when the joint comes into the world.
class Joint : public PhysicsComponent {
public:
    ~Joint() override;

    RigidBody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(RigidBody* body);
    Vec3 anchor() const { return anchor_; }
    void setAnchor(Vec3 anchor);
    Vec3 axis() const { return axis_; }
    void setAxis(Vec3 axis);
    // Whether the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    physics_detail::JointState* state() const { return state_; }

protected:
    void describeJointFields(FieldVisitor& v);
    // Rebuilds the joint with the current settings at the next step.
    void rebuild();
    void setState(physics_detail::JointState* state) { state_ = state; }
    void leaveWorld() override;

    Ref<RigidBody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;

private:
    friend class physics_detail::WorldImpl;
    physics_detail::JointState* state_ = nullptr;
};

} // namespace tt
