/*
 * Remembers where a piece of scenery stood at its start and puts it back there on request. start()
 * also hands the object to the controller, if one is set.
 */
#include "ride/physical_object_be.h"

#include "platform/core/node.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"

namespace tt {

void physicalObjectBe::start() {
    position = node().worldPosition();
    rotation = node().worldRotation();
    if (m_bikeController) m_bikeController->addPhysicalObject(this);
}

void physicalObjectBe::ResetPositionAndOrientation() {
    node().setWorldPosition(position);
    node().setWorldRotation(rotation);
    // Without this the body would keep the speed it had and drift off from the restored place.
    if (auto* body = node().get<RigidBody>()) {
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
}

void physicalObjectBe::describeFields(FieldVisitor& f) { f.field("m_bikeController", m_bikeController); }

void centerOfMass::describeFields(FieldVisitor& f) { f.field("objectWithRigidBody", objectWithRigidBody); }

} // namespace tt
