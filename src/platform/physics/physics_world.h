#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/math.h"

namespace tt {

class Scene;
class Node;

namespace physics_detail {
class WorldImpl;
}

// One Bullet world per loaded scene. Bodies, colliders and joints join it while they are
// active and enabled. Single-threaded and deterministic: the same calls give the same
// trajectories bit for bit.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of exactly dt: bodies moved by code are placed, the world steps,
    // poses go back to the nodes, then contact and trigger notifications are delivered.
    void step(float dt);
    // Removals asked for during the frame take effect here.
    void endOfFrame();

    Scene& scene() const { return *scene_; }
    Vec3 gravity() const;
    void setGravity(Vec3 g);
    std::uint64_t stepCount() const { return steps_; }
    std::size_t bodyCount() const;

    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    void adoptSurvivors();
    template <class T>
    void adoptAll(Node& node);

    Scene* scene_;
    std::unique_ptr<physics_detail::WorldImpl> impl_;
    std::uint64_t steps_ = 0;
};

} // namespace tt
