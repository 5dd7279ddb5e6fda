/*
 * Carries out the clicks of the HUD and pause-menu buttons. The in-level ones reach the ride
 * through wired references and do nothing while these are unset. The others ask the engine for a
 * scene change or a quit, after the advert call where there is one.
 */
#include "hud/hud_buttons.h"

#include "ads/ads_man.h"
#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "progress/level_names.h"
#include "ride/bike_controller.h"

namespace tt {

void PauseBtn::Click() {
    if (!guiInGame2017) return;
    if (guiInGame2017->pauseMenu) guiInGame2017->pauseMenu->Activate();
    if (guiInGame2017->bc) guiInGame2017->bc->SetPauseMode(true);
}

void BackToCheckpointBtn::Click() {
    if (guiInGame2017 && guiInGame2017->bc) guiInGame2017->bc->GoBackToPreviousCheckpoint();
}

void CloseInGameMenuBtn::Close() {
    if (!pauseMenu) return;
    // The menu is hidden here only when it has no controller; otherwise closing is left to
    // resumeFromPause.
    if (pauseMenu->bc) pauseMenu->bc->resumeFromPause();
    else pauseMenu->node().setActive(false);
}

void RestartLevelBtn::RestartLoadedLevel() {
    AdsMan::ShowAdRestart(engine());
    engine().requestSceneRestart();
}

void WatchBestRunBtn::Watch() {
    // Looked up by name on each click, as this button has no wired reference; without a rig or its
    // controller the click does nothing.
    if (Node* rig = scene().find("bikeAndPilotePrefab"))
        if (auto* controller = rig->get<bikeController>()) controller->WatchBestRun();
}

void NextLevelBtn::LoadNextLevel() {
    AdsMan::ShowAd(engine());
    // A level from elsewhere has no next level of its own.
    engine().requestSceneLoad(engine().loadedSceneIsShipped() ? nextLevelName(engine().loadedSceneName()) : "Menu");
}

void LoadMainMenu::LoadMainMenuYeah() { engine().requestSceneLoad("Menu"); }

void QuitGameBtn::Quit() {
    AdsMan::Quit(engine());
    engine().app().quit();
}

void QuitGameBtn::frame() {
    // Escape held quits at once, without releasing the advert first.
    if (engine().input().held(Key::Escape)) engine().app().quit();
}

void PauseBtn::describeFields(FieldVisitor& f) { f.field("guiInGame2017", guiInGame2017); }

void BackToCheckpointBtn::describeFields(FieldVisitor& f) { f.field("guiInGame2017", guiInGame2017); }

void CloseInGameMenuBtn::describeFields(FieldVisitor& f) { f.field("pauseMenu", pauseMenu); }

} // namespace tt
