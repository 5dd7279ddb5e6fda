#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/type_registry.h"

namespace tt {

class bikeController;

// Movable scenery with a rigid body, put back where it stood at the level start on every respawn.
class physicalObjectBe : public Behaviour {
    TT_COMPONENT(physicalObjectBe)
public:
    Ref<bikeController> m_bikeController;
    void describeFields(FieldVisitor& f) override;
    void start() override;
    void ResetPositionAndOrientation();

private:
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
};

// Marks the body whose centre of mass the ride moves; it does nothing itself.
class centerOfMass : public Behaviour {
    TT_COMPONENT(centerOfMass)
public:
    Ref<Node> objectWithRigidBody;
    void describeFields(FieldVisitor& f) override;
};

} // namespace tt
