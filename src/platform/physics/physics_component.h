#pragma once
#include "platform/core/component.h"

namespace tt {

class PhysicsWorld;
namespace physics_detail {
class WorldImpl;
}

// Base of bodies, colliders and joints: they live in their scene's physics world while they
// are active and enabled. A world made anew at a scene load takes over the survivors.
class PhysicsComponent : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    // True while the component has a presence in a physics world.
    bool inWorld() const { return world_ != nullptr; }

protected:
    // Derived destructors call leave(): the base cannot reach the derived part any more.
    void leave();
    virtual void joinWorld(PhysicsWorld& world) = 0;
    virtual void leaveWorld() = 0;

    PhysicsWorld* world_ = nullptr;

private:
    friend class PhysicsWorld;
    friend class physics_detail::WorldImpl;
    bool wanted_ = false;  // between onEnable and onDisable
};

} // namespace tt
