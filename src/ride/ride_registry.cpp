/*
 * Adds the ride's behaviours to the type registry it is given, and keeps no state of its own.
 */
#include "ride/ride_registry.h"

#include "platform/core/type_registry.h"
#include "ride/bike_controller.h"
#include "ride/fall_handler.h"
#include "ride/fault_zone.h"
#include "ride/ghost_rider.h"
#include "ride/physical_object_be.h"
#include "ride/smooth_follow_p.h"
#include "ride/wheel_contacts.h"
#include "ride/wheel_spin_look.h"

namespace tt {

// A new ride behaviour needs a line here besides its TT_COMPONENT mark. The wheel and camera types
// are listed too, although they have headers of their own.
void registerRideTypes(TypeRegistry& registry) {
    registry.add<bikeController>();
    registry.add<rearWheelCollisions>();
    registry.add<frontWheelCollisions>();
    registry.add<SmoothFollowP>();
    registry.add<piloteCollisions>();
    registry.add<fallHandler>();
    registry.add<chekpoint>();
    registry.add<faultZone>();
    registry.add<physicalObjectBe>();
    registry.add<centerOfMass>();
    registry.add<wheelSpinLook>();
    registry.add<ghostRider>();
}

} // namespace tt
