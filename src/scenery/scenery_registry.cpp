/*
 * Adds the five scenery component types to the caller's registry; terrain has no header of its own
 * and comes in with water_behavior.h.
 */
#include "scenery/scenery_registry.h"

#include "platform/core/type_registry.h"
#include "scenery/combine_children.h"
#include "scenery/fps_script.h"
#include "scenery/place_sound.h"
#include "scenery/water_behavior.h"

namespace tt {

void registerSceneryTypes(TypeRegistry& registry) {
    registry.add<waterBehavior>();
    registry.add<terrain>();
    registry.add<CombineChildren>();
    registry.add<FPSScript>();
    registry.add<placeSound>();
}

} // namespace tt
