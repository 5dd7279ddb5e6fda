/*
 * Adds the menu's state to a report: the mode as text, and the name of the first live child of the
 * "Menu Canvas" node.
 */
#include "frontend/menu_gui.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace tt {

namespace {
const char* modeName(menuGUI::MenuMode mode) {
    using M = menuGUI::MenuMode;
    // There is no default case, so compilers that check enum switches can warn when a new mode has
    // no name here.
    switch (mode) {
    case M::StartMenu: return "StartMenu";
    case M::SettingsMenu: return "SettingsMenu";
    case M::QuitMenu: return "QuitMenu";
    case M::LevelTypeSelectionMenu: return "LevelTypeSelectionMenu";
    case M::LevelSelection: return "LevelSelection";
    case M::DeleteProgressionConfirmation: return "DeleteProgressionConfirmation";
    case M::GameModeSelectionMenu: return "GameModeSelectionMenu";
    case M::TimeAttackSelectionPanel: return "TimeAttackSelectionPanel";
    case M::menu_2017: return "menu_2017";
    }
    return "?";
}
}  // namespace

void menuGUI::contributeReport(nlohmann::json& report) const {
    auto& menu = report["menu"];
    menu["mode"] = modeName(menuMode);
    // Stays null when the canvas is not found or none of its children is live.
    menu["screen"] = nullptr;
    if (Node* canvas = scene().find("Menu Canvas"))
        for (const auto& panel : canvas->children())
            if (panel->isLive()) {
                menu["screen"] = panel->name();
                break;
            }
}

} // namespace tt
