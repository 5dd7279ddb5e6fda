/*
 * Reports a fall when a collider of the controller's own rig enters the zone, through the
 * fallHandler on the rig container.
 */
#include "ride/fault_zone.h"

#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "ride/bike_controller.h"
#include "ride/fall_handler.h"

namespace tt {

void faultZone::describeFields(FieldVisitor& f) { f.field("bikeControllerScriptObject", bikeControllerScriptObject); }

void faultZone::onTriggerEnter(Collider& other) {
    Node* rig = bikeControllerScriptObject ? bikeControllerScriptObject->frameContainer.get() : nullptr;
    // Without a rig there is nothing to compare the collider with, so the entry is ignored.
    if (!rig) return;
    const Node& part = other.node();
    if (&part != rig && !part.isDescendantOf(*rig)) return;  // loose crates may fall where they like
    if (auto* crash = rig->get<fallHandler>()) crash->handleFalling();
}

} // namespace tt
