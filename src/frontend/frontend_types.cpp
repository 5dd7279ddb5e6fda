/*
 * Adds the menu's behaviours to the type registry, one call for each class. A new menu behaviour
 * needs its own line here before the registry can know it.
 */
#include "frontend/frontend_types.h"

#include "frontend/chapter_arrows.h"
#include "frontend/game_mode_buttons.h"
#include "frontend/level_btn.h"
#include "frontend/levels_manager_ui.h"
#include "frontend/menu_gui.h"
#include "frontend/settings_more.h"
#include "frontend/start_menu_2017.h"
#include "platform/core/type_registry.h"

namespace tt {

void registerFrontendTypes(TypeRegistry& registry) {
    registry.add<menuGUI>();
    registry.add<StartMenu2017>();
    registry.add<SettingsMorePage>();
    registry.add<CareerBtn>();
    registry.add<TimeAttackBtn>();
    registry.add<LevelSelectionBtn>();
    registry.add<LevelBtn>();
    registry.add<LevelsManagerUICompetition>();
    registry.add<LevelsManagerUITimeAttack>();
    // The arrows are registered as their four concrete classes, since the ChapterArrow template
    // itself carries no component name.
    registry.add<NextChapterBtn>();
    registry.add<PreviousChapterBtn>();
    registry.add<NextChapterBtnComp>();
    registry.add<PreviousChapterBtnComp>();
}

} // namespace tt
