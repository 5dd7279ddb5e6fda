/*
 * Wraps the Bullet world of one scene and forwards stepping, gravity and counts to WorldImpl. On
 * construction it also walks the scene tree and takes over enabled components that still belong to
 * an older world or to none.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"

namespace tt {

template <class T>
void PhysicsWorld::adoptAll(Node& node) {
    PhysicsWorld& world = *this;
    for (auto& c : node.components())
        if (auto* p = dynamic_cast<T*>(c.get())) {
            PhysicsComponent* component = p;
            // Skips disabled components and those already moved here.
            if (!component->wanted_ || component->world_ == &world) continue;
            // The scene makes the new world before it lets go of the old one.
            component->leave();
            component->joinWorld(world);
        }
    for (auto& child : node.children()) adoptAll<T>(*child);
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(&scene), impl_(std::make_unique<physics_detail::WorldImpl>(scene)) {
    adoptSurvivors();
}

// Defaulted here because unique_ptr needs the complete WorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Three full walks rather than one, so that all bodies are in before any collider, and both before
// any joint.
void PhysicsWorld::adoptSurvivors() {
    // Objects kept through a scene load lost the old world with it.
    adoptAll<RigidBody>(scene_->root());
    adoptAll<Collider>(scene_->root());
    adoptAll<Joint>(scene_->root());
}

void PhysicsWorld::step(float dt) {
    impl_->step(dt);
    // Counted last, so callbacks during a step still see the number of finished steps.
    ++steps_;
}

void PhysicsWorld::endOfFrame() { impl_->endOfFrame(); }

Vec3 PhysicsWorld::gravity() const { return physics_detail::toVec3(impl_->bullet().getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->bullet().setGravity(physics_detail::toBt(g));
    impl_->gravityChanged();
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

} // namespace tt
