#include "game/game_types.h"

#include "game/demo_behaviours.h"
#include "platform/core/type_registry.h"

namespace tt {

void registerGameTypes(TypeRegistry& registry) {
    registry.add<DemoSpinner>();
}

} // namespace tt
