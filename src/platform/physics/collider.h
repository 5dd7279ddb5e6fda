#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics_component.h"

namespace tt {

class RigidBody;

namespace physics_detail {
struct ColliderState;
class WorldImpl;
}

// What a collider asks the world to build, in its node's space before the centre offset.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::None;
    Vec3 size{1.0f};  // box
    float radius = 0.5f;
    float height = 2.0f;  // capsule, end to end
    int axis = 1;         // capsule direction: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<std::uint32_t>* indices = nullptr;
    std::string problem;  // why there is no shape, when kind is None
};

// A shape for contacts. On a node with a body, or below one without a body of its own, it is
// part of that body; with no body above it, it is static. A trigger reports overlaps and
// pushes nothing; it can be turned solid (and back) at run time.
class Collider : public PhysicsComponent {
public:
    ~Collider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Applies to contacts from the next step, existing ones included.
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& material);
    // The body this collider belongs to, or null when it is static or out of the world.
    RigidBody* attachedRigidBody() const;

    void describeFields(FieldVisitor& v) override;

    virtual ColliderShape shape() const = 0;
    physics_detail::ColliderState* state() const { return state_; }

protected:
    // Derived colliders call this when their size changes.
    void shapeChanged();
    void joinWorld(PhysicsWorld& world) override;
    void leaveWorld() override;

private:
    friend class physics_detail::WorldImpl;

    Vec3 center_{0.0f};
    bool trigger_ = false;
    PhysicMaterial material_;
    physics_detail::ColliderState* state_ = nullptr;
};

} // namespace tt
