/*
 * Hands the wheels' physics callbacks on to the bike controller, as ground contact from both
 * wheels and as tagged course volumes from the front wheel, and drops them while the controller
 * reference is unset.
 */
#include "ride/wheel_contacts.h"

#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "ride/bike_controller.h"

namespace tt {

void rearWheelCollisions::report(bool grounded) {
    if (bikeControllerScriptObject) bikeControllerScriptObject->setRearWheelGrounded(grounded);
}

void frontWheelCollisions::report(bool grounded) {
    if (bikeControllerScriptObject) bikeControllerScriptObject->setFrontWheelGrounded(grounded);
}

void frontWheelCollisions::onTriggerEnter(Collider& other) {
    if (!bikeControllerScriptObject) return;
    const Node& volume = other.node();
    // Left unset here because each tag branch below sets it, and a volume with none of the three
    // tags returns before it is read.
    CheckpointType type;
    if (volume.compareTag("startLine")) type = CheckpointType::START;
    else if (volume.compareTag("finishLine")) type = CheckpointType::FINISH;
    else if (volume.compareTag("checkpoint")) type = CheckpointType::CHECKPOINT;
    else return;
    bikeControllerScriptObject->HandleCheckpoint(volume.worldPosition(), type);
}

void rearWheelCollisions::describeFields(FieldVisitor& f) { f.field("bikeControllerScriptObject", bikeControllerScriptObject); }

void frontWheelCollisions::describeFields(FieldVisitor& f) { f.field("bikeControllerScriptObject", bikeControllerScriptObject); }

} // namespace tt
