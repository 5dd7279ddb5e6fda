/*
 * Keeps the state of a ride in one component: references to the rig, HUD and sounds, the motor
 * records, the input flags, the clock and the best-run data. The engine drives it through awake,
 * start, fixedStep and frame, while public operations handle pausing, falling, checkpoints and
 * restarting. The run's own time is kept apart from the displayed clock: it counts physics steps
 * from runStartStep_, gives a split at each new checkpoint and is fixed in finishTime_. The
 * best-run methods compare those values with the stored best.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/report.h"
#include "platform/core/scene_file.h"
#include "platform/core/type_registry.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physic_material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_elements.h"
#include "ride/bike_state.h"
#include "ride/ghost_track.h"
#include "ride/ride_types.h"

namespace tt {

// Names are enough here because the members hold these types through Ref or pointers; code that
// uses their members must include the full headers.
class GUIInGame2017;
class PauseMenu;
class MedalsPanel;
class physicalObjectBe;
class RigidBody;
class ghostRider;

// The hub of a run: the rig's state record and every operation of the ride.
class bikeController : public Behaviour, public ReportContributor {
    TT_COMPONENT(bikeController)
public:
    bikeController();

    // Node references into the current rig container.
    Ref<Node> backWheel;
    Ref<Node> frontWheel;
    Ref<Node> pilot;
    Ref<Node> frameContainer;  // the node whose body is the frame body: the rig container
    AssetRef<TemplateAsset> bikeAndPilotPrefab;
    Vec3 centerOfMassOriginalPosition{0.0f};
    // Written through the two grounded setters below; when both flags are false the report calls
    // the bike airborne.
    bool isBackWheelGrounded = false;
    bool isFrontWheelGrounded = false;
    motorStateEnum motorState = motorStateEnum::free;
    bool isFrontMotorEnable = false;
    // The constructor gives these four records usable values, and set-up builds them again, so a
    // change to the numbers has to be made in both places.
    JointMotor activeJointMotor;
    JointMotor inactiveJointMotor;
    JointMotor boostJointMotor;
    JointMotor brakeJointMotor;
    // May be null, so test it before use.
    AnimationState* backToFront = nullptr;
    float motorTransitionSpeed = 5.025f;
    float frontWheelStaticFriction = 0.0001f;
    float backWheelDynamicFriction = 0.65f;
    int backWheelMaxRPM = 8000;
    PhysicsType physicsType = PhysicsType::Arcade;
    Ref<ScreenTexture> accelerationTexture, brakeTexture, balanceTexture, balanceLeftTexture, balanceRightTexture;
    // Either panel may be absent, and so may an element inside it; test the reference first and
    // then the element.
    Ref<GUIInGame2017> gui2017;
    Ref<PauseMenu> pauseMenu2017;
    Controls controlType = Controls::PROGRESSIVE;
    bool isAccelerating = false, isBraking = false, isBalancing = false, isBalancingRight = false,
         isBalancingLeft = false;
    Ref<ScreenTexture> pauseTexture;
    // Checkpoint splits are taken in Play alone, and the penalty countdown is reported in
    // FallingPause alone.
    GameState gameState = GameState::WaitingToCrossLine;
    GameState lastGameState = GameState::WaitingToCrossLine;
    Ref<ScreenTexture> backToPreviousCheckPointTxt;
    float tiltSensitivity = 0.5f;
    Ref<ScreenTexture> pauseMenuBackground, mainMenuBtn, restartBtn, resumeBtn, nextLevelBtn;
    int timerStartTime = 60;
    Ref<ScreenLabel> timer;
    Ref<CanvasText> timer2017;
    float timerSystemStartTime = 0.0f;
    Ref<ScreenLabel> notificationArea;
    Ref<CanvasText> notificationArea2017;
    Rect joy_defaultRect;
    Vec2 joy_guiTouchOffset{0.0f};
    int joy_guiBoundaryMin = 0, joy_guiBoundaryMax = 0;
    float joy_guiCenter = 0.0f;
    float joy_CurrentPosition = 0.0f;
    bikeState startBikeState;
    Vec3 respawnPosition{0.0f};
    // Length of the fall penalty in seconds of game time, counted from penalatyStartTime.
    float penaltyTime = 3.0f;
    float penalatyStartTime = 0.0f;
    bool isInTrainingMode = false;
    AssetRef<AudioClip> bipSimpleAC, bipDoubleAC, bipEndAC, motorFxAC, pilotGruntAC, crossingFinishLineAc,
        medalFailedAc;
    Ref<AudioSource> as_bipSimple, as_bipDouble, as_bipEnd, as_motorFx, as_pilotGrunt, as_crossingFinishLine,
        as_medalFailed;
    bool is30sTimerSoundPlayed = false, is3sTimerSoundPlayed = false, is2sTimerSoundPlayed = false,
         is1sTimerSoundPlayed = false;
    bool isWooHooPlayed = false, isStartSoundPlayed = false;
    bool isGoldMedalFailedSoundPlayed = false, isSilverMedalFailedSoundPlayed = false,
         isBronzeMedalFailedSoundPlayed = false;
    bool isLevelFinished = false;
    // Tested together with the audio source before a sound such as the checkpoint bip is played.
    bool isSoundEnable = false;
    bool isTimeOut = false;
    bool isEatingEarth = false;
    std::vector<Ref<physicalObjectBe>> physicalObjects;
    // Selects which stored best the run is compared with and saved under, so it must be settled
    // before loadBestRun. A pose track is kept for TimeAttack only.
    GameMode gameMode = GameMode::Career;
    int goldTime = 50, silverTime = 55, bronzeTime = 60;
    Ref<ScreenTexture> medalGold, medalSilver, medalBronze, medalOk;
    Ref<MedalsPanel> medalsPanel;
    std::vector<Ref<ScreenTexture>> medalsOk;

    void describeFields(FieldVisitor& f) override;
    void describeHandlers(HandlerTable& h) override;

    // Engine hooks: set-up at creation, level start, physics step, frame step.
    void awake() override;
    void start() override;
    void fixedStep() override;
    void frame() override;

    void SetPauseMode(bool _pause);
    void resumeFromPause();
    void RespawnBikeAndPilot();
    // Also the last step of starting and of leaving a watched run, called once the new input
    // source is in place.
    void RestartRun();
    // Plays the stored best run of this level and mode with the player watching.
    void WatchBestRun();
    void GoBackToPreviousCheckpoint();
    void HandleFalling();
    void HandleCheckpoint(Vec3 _cpPosition, CheckpointType _checkpointType);
    void UpdateMotorFx();
    void removeMotor();
    std::string isThereSomethingUnlocked() const;
    void DisplayMedals();
    void setRearWheelGrounded(bool _grounded) { isBackWheelGrounded = _grounded; }
    void setFrontWheelGrounded(bool _grounded) { isFrontWheelGrounded = _grounded; }
    void addPhysicalObject(physicalObjectBe* _po);

    void contributeReport(nlohmann::json& report) const override;

    // Run statistics for reports and tests.
    int crashCount() const { return crashes_; }
    int respawnCount() const { return respawns_; }
    int medalWon() const { return medalWon_; }
    // Seconds from the start line to the finish, by physics steps; none until the finish.
    std::optional<float> finishTime() const { return finishTime_; }
    // The stored best as loaded, replaced by this run's finish time when that is kept as the new
    // best; none when no best is stored.
    std::optional<float> bestTime() const { return bestTime_; }

private:
    // Expects the "run" object itself, not the whole report.
    void contributeRiderReport(nlohmann::json& run) const;
    // Physics step parts.
    void readInput();
    void accelerationBranch();
    void brakeBranch();
    void freeBranch();
    void holdAfterFinish();
    void releaseFrontBrake(PhysicMaterialCombine combine);
    void applyFrontBrake();
    const JointMotor& recordFor(motorStateEnum state) const;
    void stepLean();
    void stepCenterOfMass();
    void setRearMotor(const JointMotor& motor);
    void setFrontMotor(const JointMotor& motor);
    // Frame step parts.
    bool stepRunClock(std::string& prefix);
    void stepClockSounds(float elapsed, float careerLeft);
    void loseMedal(int medal);
    void timeOut();
    void stepPenaltyCountdown(const std::string& prefix, bool clockRan);
    // Set-up parts.
    void findRigParts();
    void configureLeanState();
    void wireRig();
    void createAudioSources();
    void readSettings();
    void composeInitialClock();
    // Finish parts.
    void finishSequence();
    void awardMedal();
    void setRidingControlsActive(bool active);
    void setCanvasButtonsInteractable(bool interactable);
    std::string endOfLevelText();
    RigidBody* frameBody() const;
    HingeJoint* rearHinge() const;
    HingeJoint* frontHinge() const;

    // Best runs, splits and watching.
    float runSeconds() const;
    // Needs the scene loaded, and has to come before the first checkpoint for that split to show a
    // difference.
    void loadBestRun();
    // Does nothing outside Play, before the start line or at a position already noted.
    void noteCheckpointSplit(Vec3 at);
    // Must be called in the frame of the finish, because the replay is cut one frame after the
    // tape's current one.
    void keepRunTime();
    // Reads finishTime_ directly, so that must be set first. `before` is the best as it stood
    // ahead of this run, none for a first finish.
    void showRunResult(std::optional<float> before, bool newBest);
    bool stepWatching();
    // While a replay is watched its notice takes the place of the split word, and is written again
    // on each call.
    void stepSplitWord();
    void startGhost();
    // Called after a time-attack run has been kept as the new best.
    void rememberGhost();
    void stepGhost();
    // The report asks this before it reads a position from ghost_.
    bool ghostShown() const;

    std::string clockTextBeforePenalty_;
    // Physics step count at the start line, with meaning only while runStarted_ is true. A start
    // at step 300 makes step 1300 a time of 1000 fixed steps.
    std::uint64_t runStartStep_ = 0;
    bool runStarted_ = false;
    // Being set also marks the run as timed, so it must be emptied before another run can be kept.
    std::optional<float> finishTime_;
    std::optional<float> bestTime_;
    // splits_ and splitAt_ grow together, entry i of both belonging to the same checkpoint, so
    // they must be cleared together.
    std::vector<float> splits_;
    std::vector<Vec3> splitAt_;
    // Matched with splits_ by index; it may be empty or shorter, and then the later checkpoints
    // show no difference.
    std::vector<float> bestSplits_;
    // Game time at which the split word appeared; a negative value means there is no word waiting
    // to be cleared.
    float splitShownAt_ = -1.0f;
    Ref<ghostRider> ghost_;
    // Turned into text at the finish of a time-attack run and offered together with the replay.
    GhostTrack ghostRecording_;
    float nextGhostSample_ = 0.0f;
    int crashes_ = 0;
    int respawns_ = 0;
    int medalWon_ = 0;
};

} // namespace tt
