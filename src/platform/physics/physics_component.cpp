/*
 * Joins the scene's physics world on enable, unless already in one, and leaves it on disable;
 * leave() may be called repeatedly.
 */
#include "platform/physics/physics_component.h"

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace tt {

void PhysicsComponent::onEnable() {
    wanted_ = true;
    if (!world_) joinWorld(scene().physics());
}

void PhysicsComponent::onDisable() {
    wanted_ = false;
    leave();
}

void PhysicsComponent::leave() {
    // leaveWorld may still use world_, so it is cleared afterwards.
    if (world_) leaveWorld();
    world_ = nullptr;
}

} // namespace tt
