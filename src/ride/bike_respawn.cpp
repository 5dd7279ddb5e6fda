#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"
#include "ride/physical_object_be.h"

namespace tt {

namespace {
// What the clock label shows without its penalty line.
std::string withoutPenaltyLine(const std::string& text) {
    const auto at = text.find("\nPenalty: ");
    return at == std::string::npos ? text : text.substr(0, at);
}
}  // namespace

void bikeController::HandleFalling() {
    if (isSoundEnable && as_pilotGrunt) as_pilotGrunt->play();
    if (gameState != GameState::FallingPause && gameState != GameState::Success && gameState != GameState::Over) {
        removeMotor();
        penalatyStartTime = engine().time().time();
        lastGameState = gameState;
        gameState = GameState::FallingPause;
        if (pauseTexture) pauseTexture->setEnabled(false);
        if (backToPreviousCheckPointTxt) backToPreviousCheckPointTxt->setEnabled(false);
        penaltyTime = 3.0f;
        clockTextBeforePenalty_ = withoutPenaltyLine(timer2017 ? timer2017->text : std::string());
        ++crashes_;
    }
    isEatingEarth = true;
    setCanvasButtonsInteractable(false);
}

void bikeController::GoBackToPreviousCheckpoint() {
    const bool allowed = gameState == GameState::Play ||
                         (gameState == GameState::WaitingToCrossLine && isInTrainingMode);
    if (!allowed) return;
    removeMotor();
    penalatyStartTime = engine().time().time();
    lastGameState = gameState;
    gameState = GameState::FallingPause;
    if (pauseTexture) pauseTexture->setEnabled(false);
    if (backToPreviousCheckPointTxt) backToPreviousCheckPointTxt->setEnabled(false);
    isEatingEarth = true;
    penaltyTime = 1.25f;
    clockTextBeforePenalty_ = withoutPenaltyLine(timer2017 ? timer2017->text : std::string());
    setCanvasButtonsInteractable(false);
}

// The whole level starts again from what is loaded: course objects, checkpoints, clock and rig
// as at the level's start, and a world without the last run's history, so the new run replays
// from its own first frame.
void bikeController::RestartRun() { engine().requestSceneRestart(); }

void bikeController::RespawnBikeAndPilot() {
    for (auto& object : physicalObjects)
        if (object) object->ResetPositionAndOrientation();
    gameState = lastGameState;
    if (Node* old = node().findChild("BikeAndPiloteContainerPrefab2017"))
        if (!old->destroyRequested()) scene().destroy(old);
    const Vec3 start = startBikeState.Position();
    const Pose place{Vec3(start.x, respawnPosition.y, respawnPosition.z - 1.4f), startBikeState.Rotation()};
    Node* container = bikeAndPilotPrefab ? scene().instantiate(*bikeAndPilotPrefab.asset, place, &node()) : nullptr;
    if (!container) {
        engine().log().line("bikeController: the rig template could not be instantiated");
        return;
    }
    container->setName("BikeAndPiloteContainerPrefab2017");
    // Looked up in the new container itself: the old one is still here under the same name.
    frameContainer.reset(container);
    backWheel.reset(container->find("qz_BackWheel"));
    frontWheel.reset(container->find("qz_FrontWheel"));
    pilot.reset(container->find("qz_Frame/piloteAxis"));
    configureLeanState();
    wireRig();
    // The fresh hinges come with the template's idle record; without this a throttle or brake held
    // through the respawn would do nothing until it was let go and pressed again.
    setRearMotor(recordFor(motorState));
    if (isFrontMotorEnable) applyFrontBrake();
    isEatingEarth = false;
    // The respawn point stays: a crash before the line ahead is crossed again restarts there too,
    // not behind the start (a once-per-load volume is never crossed again).
    if (pauseTexture) pauseTexture->setEnabled(true);
    if (backToPreviousCheckPointTxt) backToPreviousCheckPointTxt->setEnabled(true);
    ++respawns_;
}

} // namespace tt
