/*
 * Fills the registry with the game's behaviours, adding two types directly and handing the same
 * registry to the ride, HUD, scenery and frontend groups in turn.
 */
#include "game/game_types.h"

#include "ads/ads_man.h"
#include "frontend/frontend_types.h"
#include "game/demo_behaviours.h"
#include "hud/hud_registry.h"
#include "ride/ride_registry.h"
#include "scenery/scenery_registry.h"
#include "platform/core/type_registry.h"

namespace tt {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<DemoSpinner>();
    registry.add<AdsMan>();
    registerRideTypes(registry);
    registerHudTypes(registry);
    registerSceneryTypes(registry);
    registerFrontendTypes(registry);
}

} // namespace tt
