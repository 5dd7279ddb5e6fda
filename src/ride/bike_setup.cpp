/*
 * Prepares a bikeController for a level: it finds the parts of the rig, links them to the wheel
 * behaviours and the camera, reads the player's settings and writes the first clock text. awake()
 * runs these steps in a fixed order, because later ones read what earlier ones stored: the lean
 * state needs the pilot, and the clock needs the medals panel and its text field. start() then
 * handles the centre of mass, the time scale and the ghost. Rig, canvas and panel references may
 * be null, so the steps test them before use.
 */
#include "ads/ads_man.h"
#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/input/scene_input_tape.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preference_store.h"
#include "ride/bike_controller.h"
#include "ride/clock_format.h"
#include "ride/smooth_follow_p.h"
#include "ride/wheel_contacts.h"

namespace tt {

namespace {
// Switches off the whole node, where disable() below switches off just the texture component and
// leaves its node active. Both accept an unset reference.
void hideObject(const Ref<ScreenTexture>& t) {
    if (t) t->node().setActive(false);
}
void disable(const Ref<ScreenTexture>& t) {
    if (t) t->setEnabled(false);
}
}  // namespace

// Starts from the container and looks up the other parts by path below it. Without the container
// the other three references become null as well, so nothing from an earlier rig stays behind.
void bikeController::findRigParts() {
    frameContainer.reset(node().findChild("BikeAndPiloteContainerPrefab2017"));
    Node* container = frameContainer.get();
    backWheel.reset(container ? container->find("qz_BackWheel") : nullptr);
    frontWheel.reset(container ? container->find("qz_FrontWheel") : nullptr);
    pilot.reset(container ? container->find("qz_Frame/piloteAxis") : nullptr);
}

// Must run after findRigParts(), which sets the pilot. If the pilot, its Animation or the state is
// absent, backToFront ends up null and a log line names this node, so code that uses the lean
// state has to test it.
void bikeController::configureLeanState() {
    Animation* animation = pilot ? pilot->get<Animation>() : nullptr;
    backToFront = animation ? animation->state("backToFront") : nullptr;
    if (!backToFront) {
        engine().log().line("bikeController: no \"backToFront\" lean state on the pilot of " + node().path());
        return;
    }
    backToFront->speed = 2.0f;
    backToFront->setNormalizedSpeed(0.0f);
    // ClampForever holds the end pose when the state runs past its end, instead of wrapping back
    // to the start.
    backToFront->wrapMode = WrapMode::ClampForever;
    backToFront->weight = 0.95f;
    backToFront->layer = 1;
    backToFront->enabled = true;
}

// Points the wheel behaviours and the follow camera at the current rig.
void bikeController::wireRig() {
    if (backWheel)
        if (auto* rear = backWheel->get<rearWheelCollisions>()) rear->bikeControllerScriptObject.reset(this);
    if (frontWheel)
        if (auto* front = frontWheel->get<frontWheelCollisions>()) front->bikeControllerScriptObject.reset(this);
    // Without a rig or a camera axis the target is null. SmoothFollowP::lateFrame() then returns
    // early and the camera stays where it is.
    Node* cameraTarget = frameContainer ? frameContainer->find("qz_Frame/piloteAxis/CameraAxis") : nullptr;
    for (auto* follow : scene().root().getInChildren<SmoothFollowP>(true)) follow->target.reset(cameraTarget);
}

void bikeController::readSettings() {
    PreferenceStore& prefs = engine().prefs();
    // The stored numbers are those of the Controls enum: 0 progressive, 1 arrows, 2 tilt. A
    // missing setting counts as 1, arrows.
    switch (prefs.getInt("Controls", 1)) {
    case 2:
        controlType = Controls::TILT;
        // Read for the tilt scheme alone; under the other schemes tiltSensitivity keeps its value.
        tiltSensitivity = prefs.getFloat("TiltSensitivity", 0.5f);
        break;
    case 1: controlType = Controls::ARROWS; break;
    case 0: controlType = Controls::PROGRESSIVE; break;
    default: break;  // an unknown scheme leaves the one in force
    }
    // Runs for every scheme, so the pad is also switched off when the player has moved away from
    // progressive control.
    if (gui2017 && gui2017->progressiveLeanPad)
        gui2017->progressiveLeanPad->setActive(controlType == Controls::PROGRESSIVE);
}

// A start time of zero marks a training level. Otherwise the "GameMode" setting picks time attack
// (nonzero) or career (zero). A career level with a start time of 5 opens on "05.0s", a training
// level on an empty clock, and time attack shows the three medal times instead.
void bikeController::composeInitialClock() {
    std::string clock = padNumber(timerStartTime, 2) + ".0s";
    if (timerStartTime != 0) {
        isInTrainingMode = false;
        // The flag is handed to AdsMan in both branches, so the value from a previous level does
        // not linger.
        AdsMan::setInTrainingMode(engine(), false);
        if (engine().prefs().getInt("GameMode", 0) != 0) {
            gameMode = GameMode::TimeAttack;
            // awake() hides this panel shortly before, so time attack is the case that brings it
            // back.
            if (Node* panel = medalsPanel ? &medalsPanel->node() : nullptr) panel->setActive(true);
            if (medalsPanel) {
                // The three marks are cleared before DisplayMedals() is called, so it starts from
                // a panel with none showing.
                for (auto* mark : {&medalsPanel->goldMedalOK, &medalsPanel->silverMedalOK, &medalsPanel->bronzeMedalOK})
                    if (*mark) (*mark)->setActive(false);
            }
            DisplayMedals();
            clock = "1:" + std::to_string(goldTime) + "s   2:" + std::to_string(silverTime) + "s   3:" +
                    std::to_string(bronzeTime) + "s";
        } else {
            gameMode = GameMode::Career;
        }
    } else {
        clock.clear();
        // Training ignores the stored "GameMode" and runs as career.
        isInTrainingMode = true;
        AdsMan::setInTrainingMode(engine(), true);
        gameMode = GameMode::Career;
    }
    if (timer2017) timer2017->text = clock;
}

void bikeController::createAudioSources() {
    // Only the exact value 1 turns effects on; a missing setting counts as 1.
    isSoundEnable = engine().prefs().getInt("Effects", 1) == 1;
    // Gives each clip its own source on this node, so volume, pitch and looping can be set for one
    // sound without touching the others.
    auto add = [this](const AssetRef<AudioClip>& clip) {
        auto* source = node().add<AudioSource>();
        source->setClip(clip.asset);
        return source;
    };
    as_crossingFinishLine.reset(add(crossingFinishLineAc));
    as_crossingFinishLine->setVolume(1.0f);
    as_bipSimple.reset(add(bipSimpleAC));
    as_bipDouble.reset(add(bipDoubleAC));
    as_bipEnd.reset(add(bipEndAC));
    as_bipEnd->setVolume(0.12f);
    as_motorFx.reset(add(motorFxAC));
    as_motorFx->setPitch(0.54f);
    as_motorFx->setLoop(true);
    as_medalFailed.reset(add(medalFailedAc));
    // The motor is the one sound started here. The sources are created even with effects off, so
    // the as_ references are set either way.
    if (isSoundEnable) as_motorFx->play();
    as_pilotGrunt.reset(add(pilotGruntAC));
}

// Keep the order of the steps when changing this. The canvas comes before anything that reads
// gui2017, findRigParts() before wireRig() and configureLeanState(), and timer2017 before
// composeInitialClock().
void bikeController::awake() {
    // A reference that is already set wins; the search by name is the fallback.
    if (!gui2017)
        if (Node* n = scene().find("Controls And GUI Canvas 2017")) gui2017.reset(n->get<GUIInGame2017>());
    if (!pauseMenu2017)
        if (Node* n = scene().find("Canvas menu")) pauseMenu2017.reset(n->get<PauseMenu>());
    findRigParts();
    wireRig();
    isLevelFinished = false;
    for (auto* m : {&medalGold, &medalSilver, &medalBronze, &medalOk}) disable(*m);
    isBackWheelGrounded = isFrontWheelGrounded = isFrontMotorEnable = false;
    motorState = motorStateEnum::free;
    activeJointMotor = JointMotor{1045.0f, 21.45f, false};
    inactiveJointMotor = JointMotor{0.0f, 0.0f, false};
    boostJointMotor = JointMotor{1680.0f, 16.4f, false};
    brakeJointMotor = JointMotor{0.0f, 1000000.0f, false};
    configureLeanState();
    for (auto* t : {&accelerationTexture, &balanceTexture, &pauseTexture, &backToPreviousCheckPointTxt,
                    &balanceLeftTexture, &balanceRightTexture, &brakeTexture})
        hideObject(*t);
    if (gui2017) medalsPanel = gui2017->medalsPanel;
    // Has to come before composeInitialClock(), which shows the panel again for time attack. The
    // other way round it would stay hidden.
    if (medalsPanel) medalsPanel->node().setActive(false);
    readSettings();
    if (gui2017) timer2017 = gui2017->timerText;
    timerSystemStartTime = engine().time().time();
    composeInitialClock();
    loadBestRun();
    if (auto* tape = engine().system<SceneInputTape>()) tape->keepThisScene();
    for (auto* t : {&pauseMenuBackground, &resumeBtn, &restartBtn, &mainMenuBtn, &nextLevelBtn}) disable(*t);
    if (notificationArea) {
        notificationArea->text.clear();
        notificationArea->setEnabled(false);
    }
    if (pauseMenu2017) notificationArea2017 = pauseMenu2017->notificationArea;
    // Taken before the ride begins, so it holds the pose in which the level placed the rig.
    if (frameContainer) startBikeState = bikeState(frameContainer->worldPosition(), frameContainer->worldRotation());
    // Until another position is stored, a respawn position exists and equals the start.
    respawnPosition = startBikeState.Position();
    createAudioSources();
    isTimeOut = isEatingEarth = false;
    is30sTimerSoundPlayed = is3sTimerSoundPlayed = is2sTimerSoundPlayed = is1sTimerSoundPlayed = false;
    isWooHooPlayed = isStartSoundPlayed = false;
    isGoldMedalFailedSoundPlayed = isSilverMedalFailedSoundPlayed = isBronzeMedalFailedSoundPlayed = false;
    physicsType = PhysicsType::Simulation;
    physicalObjects.clear();
}

void bikeController::start() {
    if (RigidBody* body = frameBody()) centerOfMassOriginalPosition = body->centerOfMass();
    // The scale belongs to the engine's clock and not to this object, so it is set to normal speed
    // here whatever value it held before.
    engine().time().setTimeScale(1.0f);
    if (timer) timer->node().setActive(false);
    startGhost();
}

// These three look the component up at each call and return null when the part or the component is
// missing, so callers must test the result.
RigidBody* bikeController::frameBody() const { return frameContainer ? frameContainer->get<RigidBody>() : nullptr; }
HingeJoint* bikeController::rearHinge() const { return backWheel ? backWheel->get<HingeJoint>() : nullptr; }
HingeJoint* bikeController::frontHinge() const { return frontWheel ? frontWheel->get<HingeJoint>() : nullptr; }

} // namespace tt
