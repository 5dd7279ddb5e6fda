/*
 * Runs the in-level HUD and the pause menu. Both find the rig by name as they wake and keep its
 * controller for the button handlers; the HUD finds the menu as well. Each frame the HUD boils
 * touches, ride keys and a setting down to one choice, whether the four hold buttons are drawn.
 * The menu hides itself at start and comes back through Activate, which first fits it to the
 * level.
 */
#include "hud/hud_panels.h"

#include "hud/btn_pressed_state.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "progress/level_names.h"
#include "progress/pref_keys.h"
#include "platform/prefs/preference_store.h"
#include "ride/bike_controller.h"

namespace tt {

void MedalsPanel::describeFields(FieldVisitor& f) {
    f.field("goldMedal", goldMedal);
    f.field("silverMedal", silverMedal);
    f.field("bronzeMedal", bronzeMedal);
    f.field("goldMedalOK", goldMedalOK);
    f.field("silverMedalOK", silverMedalOK);
    f.field("bronzeMedalOK", bronzeMedalOK);
}

void GUIInGame2017::describeFields(FieldVisitor& f) {
    f.field("accelerateBtn", accelerateBtn);
    f.field("brakeBtn", brakeBtn);
    f.field("leanLeftBtn", leanLeftBtn);
    f.field("leanRightBtn", leanRightBtn);
    f.field("pauseBtn", pauseBtn);
    f.field("backToPreviousCkptBtn", backToPreviousCkptBtn);
    f.field("timerText", timerText);
    f.field("medalsPanel", medalsPanel);
    f.field("pauseMenu", pauseMenu);
    f.field("bc", bc);
    f.field("progressiveLeanPad", progressiveLeanPad);
    f.field("splitText", splitText);
}

void GUIInGame2017::awake() {
    // Both lookups replace whatever the scene wired.
    Node* menu = scene().find("Canvas menu");
    // A missing node leaves the reference null, and the button handlers test for that before using
    // it.
    pauseMenu.reset(menu ? menu->get<PauseMenu>() : nullptr);
    Node* rig = scene().find("bikeAndPilotePrefab");
    bc.reset(rig ? rig->get<bikeController>() : nullptr);
}

void GUIInGame2017::frame() {
    const InputState& in = engine().input();
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) touchSeen_ = true;
    // Read after the touches, so a ride key pressed in the same frame as a new touch wins and the
    // buttons go.
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::PadA, Key::PadB})
        if (in.pressed(k)) touchSeen_ = false;
    // A mouse counts as a finger here: without keys, it needs the buttons as much.
    const bool forced = engine().prefs().getInt(keys::kShowTouchButtons, 0) == 1;
    showTouchButtons(forced || touchSeen_);
}

// Only the pictures go: the buttons still take a touch where they sit, so the first touch on
// one both rides and shows them.
void GUIInGame2017::showTouchButtons(bool shown) {
    // Nothing is touched unless the state changes. touchShown_ starts true, so a first frame with
    // no touch and no setting gets past this line and hides the buttons.
    if (shown == touchShown_) return;
    touchShown_ = shown;
    for (const auto* b : {&accelerateBtn, &brakeBtn, &leanLeftBtn, &leanRightBtn}) {
        if (!*b) continue;
        Node& button = (*b)->node();
        if (auto* image = button.get<CanvasImage>()) image->setEnabled(shown);
        for (auto* text : button.getInChildren<CanvasText>(true)) text->setEnabled(shown);
    }
}

void PauseMenu::describeFields(FieldVisitor& f) {
    f.field("lastLevelText", lastLevelText);
    f.field("nextLevelBtn", nextLevelBtn);
    f.field("notificationArea", notificationArea);
    f.field("closeMenuBtn", closeMenuBtn);
    f.field("goldMedal", goldMedal);
    f.field("silverMedal", silverMedal);
    f.field("bronzeMedal", bronzeMedal);
    f.field("bc", bc);
    f.field("runResult", runResult);
    f.field("watchBtn", watchBtn);
}

void PauseMenu::describeHandlers(HandlerTable& h) { h.add("Activate", [this] { Activate(); }); }

void PauseMenu::awake() {
    Node* rig = scene().find("bikeAndPilotePrefab");
    bc.reset(rig ? rig->get<bikeController>() : nullptr);
}

void PauseMenu::start() { node().setActive(false); }

void PauseMenu::Activate() {
    const std::string& level = engine().loadedSceneName();
    // Of the last-level text and the next button, one is shown and the other hidden, before the
    // menu itself becomes visible.
    const bool last = isLastLevelOfType(level);
    if (lastLevelText) lastLevelText->setActive(last);
    if (nextLevelBtn) nextLevelBtn->setActive(!last);
    node().setActive(true);
}

} // namespace tt
