/*
 * Gives the ride's hub its starting motor records, its named fields and handlers, and its report.
 * describeFields and describeHandlers tie strings to members and operations. contributeReport
 * fills the "run" object and hands the same object to contributeRiderReport for the rider, penalty
 * and best-run entries. The report methods only read state and test the rig, HUD and animation
 * references first, so a report can be made while those are absent.
 */
#include "ride/bike_controller.h"

#include <algorithm>
#include <cmath>

#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/rigid_body.h"
#include "ride/fall_handler.h"
#include "ride/ghost_rider.h"
#include "ride/physical_object_be.h"

namespace tt {

// Having no default case lets a compiler warn about an enumerator left out; a value outside the
// enum ends at "?".
const char* gameStateName(GameState state) {
    switch (state) {
    case GameState::WaitingToCrossLine: return "WaitingToCrossLine";
    case GameState::Play: return "Play";
    case GameState::Pause: return "Pause";
    case GameState::FallingPause: return "FallingPause";
    case GameState::Success: return "Success";
    case GameState::Over: return "Over";
    }
    return "?";
}

// These words also identify the mode in best-run lookups and replay file names, so changing one
// would cut off runs already stored.
const char* gameModeName(GameMode mode) { return mode == GameMode::TimeAttack ? "TimeAttack" : "Career"; }

bikeController::bikeController() {
    // The records are rebuilt at set-up; these are the same values for a controller used
    // before it wakes.
    activeJointMotor = JointMotor{1045.0f, 21.45f, false};
    inactiveJointMotor = JointMotor{0.0f, 0.0f, false};
    boostJointMotor = JointMotor{1680.0f, 16.4f, false};
    brakeJointMotor = JointMotor{0.0f, 1000000.0f, false};
}

// The strings are separate from the member names, so renaming a member must leave its string
// alone. State set during the ride, such as gameState and the split lists, is not listed.
void bikeController::describeFields(FieldVisitor& f) {
    f.field("bikeAndPilotPrefab", bikeAndPilotPrefab);
    f.field("accelerationTexture", accelerationTexture);
    f.field("brakeTexture", brakeTexture);
    f.field("balanceTexture", balanceTexture);
    f.field("balanceLeftTexture", balanceLeftTexture);
    f.field("balanceRightTexture", balanceRightTexture);
    f.field("gui2017", gui2017);
    f.field("pauseMenu2017", pauseMenu2017);
    f.field("pauseTexture", pauseTexture);
    f.field("backToPreviousCheckPointTxt", backToPreviousCheckPointTxt);
    f.field("pauseMenuBackground", pauseMenuBackground);
    f.field("mainMenuBtn", mainMenuBtn);
    f.field("restartBtn", restartBtn);
    f.field("resumeBtn", resumeBtn);
    f.field("nextLevelBtn", nextLevelBtn);
    f.field("timerStartTime", timerStartTime);
    f.field("timer", timer);
    f.field("notificationArea", notificationArea);
    f.field("bipSimpleAC", bipSimpleAC);
    f.field("bipDoubleAC", bipDoubleAC);
    f.field("bipEndAC", bipEndAC);
    f.field("motorFxAC", motorFxAC);
    f.field("pilotGruntAC", pilotGruntAC);
    f.field("crossingFinishLineAc", crossingFinishLineAc);
    f.field("medalFailedAc", medalFailedAc);
    f.field("goldTime", goldTime);
    f.field("silverTime", silverTime);
    f.field("bronzeTime", bronzeTime);
    f.field("medalGold", medalGold);
    f.field("medalSilver", medalSilver);
    f.field("medalBronze", medalBronze);
    f.field("medalOk", medalOk);
    f.field("medalsOk", medalsOk);
    f.field("joy_defaultRect", joy_defaultRect);
}

// The lambdas capture `this`, so the table must not call them once the controller is gone.
void bikeController::describeHandlers(HandlerTable& h) {
    h.add("GoBackToPreviousCheckpoint", [this] { GoBackToPreviousCheckpoint(); });
    h.add("Pause", [this] { SetPauseMode(true); });
    h.add("Resume", [this] { resumeFromPause(); });
}

// Duplicates are not filtered: an object added twice is listed twice.
void bikeController::addPhysicalObject(physicalObjectBe* _po) { physicalObjects.emplace_back(_po); }

void bikeController::contributeReport(nlohmann::json& report) const {
    // Indexing creates "run" when it is absent and otherwise keeps the entries already in it.
    auto& run = report["run"];
    run["state"] = gameStateName(gameState);
    run["lastState"] = gameStateName(lastGameState);
    run["mode"] = gameModeName(gameMode);
    run["training"] = isInTrainingMode;
    run["clock"] = timer2017 ? timer2017->text : "";
    run["notification"] = notificationArea2017 ? notificationArea2017->text : "";
    run["crashes"] = crashes_;
    run["respawns"] = respawns_;
    run["medal"] = medalWon_;
    run["timeOut"] = isTimeOut;
    run["motorState"] = static_cast<int>(motorState);
    run["respawnPosition"] = {respawnPosition.x, respawnPosition.y, respawnPosition.z};
    // Without a rig the "rigPosition" key is left out altogether, unlike "ghost", which is then
    // written as null.
    if (Node* f = frameContainer.get()) {
        const Vec3 p = f->worldPosition();
        run["rigPosition"] = {p.x, p.y, p.z};
    }
    run["timeScale"] = engine().time().timeScale();
    contributeRiderReport(run);
}

// What the player sees of the rider and the screens over him.
void bikeController::contributeRiderReport(nlohmann::json& run) const {
    // Without the lean animation the report gives 0.5, the middle of the normalized range.
    run["lean"] = backToFront ? backToFront->normalizedTime() : 0.5f;
    float pitch = 0.0f;
    if (Node* f = frameContainer.get()) {
        const Vec3 forward = f->worldRotation() * Vec3(0.0f, 0.0f, 1.0f);
        // The angle between the rig's forward axis and the horizontal, positive with the nose up:
        // forward (0, 0.5, 0.866) gives about 30 degrees. Heading does not change it, and it stays
        // within -90 to 90, so a bike on its back can read the same as an upright one.
        pitch = glm::degrees(std::atan2(forward.y, std::hypot(forward.x, forward.z)));
    }
    run["rigPitch"] = pitch;
    run["airborne"] = !isBackWheelGrounded && !isFrontWheelGrounded;
    float penaltyLeft = 0.0f;
    // With a penalty of 3 seconds begun at 10.0, game time 11.2 leaves 1.8; the lower bound keeps
    // an elapsed penalty at 0.
    if (gameState == GameState::FallingPause)
        penaltyLeft = std::max(0.0f, penaltyTime - (engine().time().time() - penalatyStartTime));
    run["penaltyLeft"] = penaltyLeft;
    const fallHandler* crash = frameContainer ? frameContainer->get<fallHandler>() : nullptr;
    run["ragdoll"] = crash && crash->isRagdollInstantiated;
    run["pauseMenu"] = pauseMenu2017 && pauseMenu2017->node().isLive();
    // A default-built json value is null, so an unfinished run cannot be mistaken for a time of 0.
    run["finishTime"] = finishTime_ ? nlohmann::json(*finishTime_) : nlohmann::json();
    run["bestTime"] = bestTime_ ? nlohmann::json(*bestTime_) : nlohmann::json();
    if (ghostShown()) {
        const Vec3 g = ghost_->position();
        run["ghost"] = {g.x, g.y, g.z};
    } else {
        run["ghost"] = nullptr;
    }
}

} // namespace tt
