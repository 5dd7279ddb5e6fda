/*
 * Adds the HUD's behaviours to the registry, from which scene files get them by name. A new HUD
 * behaviour needs a line here and its header above, besides its own declaration.
 */
#include "hud/hud_registry.h"

#include "hud/btn_pressed_state.h"
#include "hud/clock_panel.h"
#include "hud/hud_buttons.h"
#include "hud/hud_panels.h"
#include "hud/lean_pad.h"
#include "platform/core/type_registry.h"

namespace tt {

void registerHudTypes(TypeRegistry& registry) {
    registry.add<BtnPressedState>();
    registry.add<GUIInGame2017>();
    registry.add<PauseMenu>();
    registry.add<MedalsPanel>();
    registry.add<LeanPad>();
    registry.add<ClockPanel>();
    registry.add<PauseBtn>();
    registry.add<BackToCheckpointBtn>();
    registry.add<CloseInGameMenuBtn>();
    registry.add<RestartLevelBtn>();
    registry.add<WatchBestRunBtn>();
    registry.add<NextLevelBtn>();
    registry.add<LoadMainMenu>();
    registry.add<QuitGameBtn>();
}

} // namespace tt
