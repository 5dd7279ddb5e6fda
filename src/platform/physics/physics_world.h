#pragma once
#include <memory>

namespace tt {

class Scene;

// One Bullet world per loaded scene.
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

private:
    Scene* scene_;
};

} // namespace tt
