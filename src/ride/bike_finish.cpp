/*
 * Decides what a crossed checkpoint means and carries a run from its start line through pauses to
 * its result. A finish sets the Success state and then uses the same pause call as the player
 * does; that call keeps Success, leaves time running and prepares the end text. Medals are read
 * from the HUD: the best picture still active at the finish is the medal won. Results go into the
 * preferences, which are saved once the medal or career progress is written.
 */
#include "hud/btn_pressed_state.h"
#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "progress/game_manager_s.h"
#include "progress/level_names.h"
#include "progress/medal_rule.h"
#include "ride/bike_controller.h"

namespace tt {

namespace {
bool isActive(const Ref<Node>& n) { return n && n->activeSelf(); }
void activate(const Ref<Node>& n, bool on = true) {
    if (n) n->setActive(on);
}
void play(const Ref<AudioSource>& s) {
    if (s) s->play();
}
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// Crossings made while isEatingEarth is set, from a fall until the respawn, are ignored entirely,
// so a tumbling bike can neither finish nor move its respawn point.
void bikeController::HandleCheckpoint(Vec3 _cpPosition, CheckpointType _checkpointType) {
    if (isEatingEarth) return;
    // The respawn point only moves forward in z, whatever the checkpoint type, so riding back over
    // an earlier one does not lose progress.
    if (_cpPosition.z > respawnPosition.z) respawnPosition = _cpPosition;
    switch (_checkpointType) {
    case CheckpointType::START:
        // Only the first crossing from the waiting state starts the clock; rolling back over the
        // line in play leaves timerSystemStartTime as it was.
        if (gameState != GameState::WaitingToCrossLine) return;
        timerSystemStartTime = engine().time().time();
        runStartStep_ = engine().physicsStepCount();
        runStarted_ = true;
        gameState = GameState::Play;
        if (isSoundEnable && !isStartSoundPlayed) {
            isStartSoundPlayed = true;
            play(as_bipSimple);
        }
        return;
    case CheckpointType::CHECKPOINT: noteCheckpointSplit(_cpPosition); return;
    case CheckpointType::FINISH:
        // After a time-out the bike can still roll over the line, since time is not stopped in the
        // Over state.
        if (isTimeOut) return;
        finishSequence();
        return;
    }
}

void bikeController::finishSequence() {
    if (isSoundEnable && !isWooHooPlayed) {
        isWooHooPlayed = true;
        play(as_crossingFinishLine);
        if (gameMode == GameMode::TimeAttack) play(as_bipSimple);
    }
    // Must come before SetPauseMode, which would otherwise store the riding state and switch to
    // Pause with time scale 0.
    gameState = GameState::Success;
    keepRunTime();
    SetPauseMode(true);
    if (HingeJoint* hinge = rearHinge()) hinge->setMotor(inactiveJointMotor);
    isAccelerating = false;
    PreferenceStore& prefs = engine().prefs();
    if (gameMode == GameMode::Career) {
        // Set after SetPauseMode, so an unlock message replaces the general end text.
        const std::string unlocked = isThereSomethingUnlocked();
        if (!unlocked.empty() && notificationArea2017) notificationArea2017->text = unlocked;
        // 1 is the value countDone looks for when it counts finished levels.
        prefs.setInt(engine().loadedSceneName(), 1);
    } else {
        awardMedal();
    }
    if (backToPreviousCheckPointTxt) backToPreviousCheckPointTxt->setEnabled(false);
    prefs.save();
}

// loseMedal hides a picture once its time has passed, so the first active one, tested from gold
// down, is the best still earned. With none active, nothing is written. The stored values run from
// 1 for gold to 3 for bronze.
void bikeController::awardMedal() {
    if (!medalsPanel) return;
    PreferenceStore& prefs = engine().prefs();
    const std::string level = engine().loadedSceneName();
    auto say = [this](const char* text) {
        if (notificationArea2017) notificationArea2017->text = text;
    };
    if (isActive(medalsPanel->goldMedal)) {
        say("You win the Gold Medal!");
        if (pauseMenu2017) activate(pauseMenu2017->goldMedal);
        writeMedal(prefs, level, 1);
        activate(medalsPanel->goldMedalOK);
        medalWon_ = 1;
    } else if (isActive(medalsPanel->silverMedal)) {
        say("You win the Silver Medal!");
        if (pauseMenu2017) activate(pauseMenu2017->silverMedal);
        writeMedal(prefs, level, 2);
        activate(medalsPanel->silverMedalOK);
        medalWon_ = 2;
    } else if (isActive(medalsPanel->bronzeMedal)) {
        activate(medalsPanel->bronzeMedalOK);
        if (pauseMenu2017) activate(pauseMenu2017->bronzeMedal);
        say("You win the Bronze Medal!");
        writeMedal(prefs, level, 3);
        medalWon_ = 3;
    }
}

std::string bikeController::isThereSomethingUnlocked() const {
    const std::string level = engine().loadedSceneName();
    // Guards the read of level[5] and the cut of the last character below.
    if (level.size() < 7) return {};
    // Level numbers are single digits at the end of the name. A name shaped like "Level2Training3"
    // gives base "Level2Training", own 3 and chapter 2.
    const std::string base = level.substr(0, level.size() - 1);
    const int own = level.back() - '0';
    const int chapter = level[5] - '0';
    const PreferenceStore& prefs = engine().prefs();
    // Leaves out the level just finished, so the count is the same whether or not its own result
    // is already stored. The comparisons below use equality: once the other levels alone meet the
    // threshold, no message appears.
    auto countDone = [&](int count) {
        int done = 0;
        for (int i = 0; i < count; ++i)
            if (i != own && prefs.getInt(base + std::to_string(i), 0) == 1) ++done;
        return done;
    };
    // This finish is the one that reaches the unlock threshold: the others must stand one short of it.
    using GM = GameManager_s;
    if (isInTrainingMode)
        return countDone(GM::kTrainingLevels) == GM::kTrainingNeededForCompetition - 1 ? "Next competition unlocked !!" : "";
    if (countDone(GM::kCompetitionLevels) == GM::kCompetitionNeededForNextTraining - 1)
        return chapter == GM::kLastChapter ? "Congratulations !!!" : "Next training session unlocked !!";
    return {};
}

// A better medal includes the lesser marks: 1 lights all three, 2 silver and bronze, 3 bronze
// only. All three pictures are then switched on, the starting point from which loseMedal takes
// them away.
void bikeController::DisplayMedals() {
    if (!medalsPanel) return;
    const int medal = engine().prefs().getInt(medalKey(engine().loadedSceneName()), 0);
    if (medal == 1) activate(medalsPanel->goldMedalOK);
    if (medal == 1 || medal == 2) activate(medalsPanel->silverMedalOK);
    if (medal >= 1 && medal <= 3) activate(medalsPanel->bronzeMedalOK);
    activate(medalsPanel->goldMedal);
    activate(medalsPanel->silverMedal);
    activate(medalsPanel->bronzeMedal);
}

void bikeController::setRidingControlsActive(bool active) {
    if (!gui2017) return;
    for (auto* b : {&gui2017->accelerateBtn, &gui2017->brakeBtn, &gui2017->leanLeftBtn, &gui2017->leanRightBtn})
        if (*b) (*b)->node().setActive(active);
    activate(gui2017->pauseBtn, active);
    activate(gui2017->backToPreviousCkptBtn, active);
    // The lean pad is the progressive scheme's riding control; it goes and comes with the others.
    if (controlType == Controls::PROGRESSIVE) activate(gui2017->progressiveLeanPad, active);
}

// Not a plain getter: it can blank the clock label and set isLevelFinished. On an ordinary
// time-attack level only the first call builds the "Completed in" text; later calls return an
// empty string.
std::string bikeController::endOfLevelText() {
    const std::string level = engine().loadedSceneName();
    const bool timeAttack = gameMode == GameMode::TimeAttack;
    std::string text;
    bool emptyClock = true;
    if (endsWith(level, "Competition7")) {
        text = timeAttack ? "This chapter is finished !" : "The competition is finished !";
        emptyClock = false;
    } else if (endsWith(level, "Training3")) {
        text = "The training is finished !";
        emptyClock = false;
    } else if (!timeAttack) {
        text = "Congrats !! Level completed !";
    } else if (!isLevelFinished) {
        // Copies the time out of the label before the clear further down wipes it.
        text = "Completed in " + (timer2017 ? timer2017->text : std::string());
        isLevelFinished = true;
    }
    if (emptyClock && timer2017) timer2017->text.clear();
    return text;
}

// Leaves the pause screen: the ride goes on and the menu goes with it, so nobody rides behind it.
void bikeController::resumeFromPause() {
    if (gameState != GameState::Pause) return;
    SetPauseMode(false);
    if (pauseMenu2017) pauseMenu2017->node().setActive(false);
}

void bikeController::SetPauseMode(bool _pause) {
    // A resume outside the pause would put back a state saved long ago: during a crash penalty the run
    // would ride on with no rig rebuilt, before the start line the clock would stop.
    if (!_pause && gameState != GameState::Pause) return;
    if (_pause) {
        // Success and Over are final, so a pause call then only opens the menu and hides the
        // controls. lastGameState is shared with the fall penalty, which also returns to it.
        if (gameState != GameState::Success && gameState != GameState::Over) {
            lastGameState = gameState;
            gameState = GameState::Pause;
        }
        if (as_motorFx) as_motorFx->setVolume(0.25f);
        if (pauseTexture) pauseTexture->setEnabled(false);
        if (backToPreviousCheckPointTxt) backToPreviousCheckPointTxt->setEnabled(false);
        setRidingControlsActive(false);
    } else {
        gameState = lastGameState;
        if (as_motorFx) as_motorFx->setVolume(1.0f);
        setRidingControlsActive(true);
    }
    // Only a true pause freezes time; after a finish the physics goes on, so holdAfterFinish can
    // brake the bike.
    engine().time().setTimeScale(gameState == GameState::Pause ? 0.0f : 1.0f);
    if (gameState == GameState::Over && as_motorFx) as_motorFx->setPitch(0.54f);
    if (gameState == GameState::Success) {
        // Called even when the notification is not replaced, because its effect on the clock label
        // is wanted either way.
        const std::string text = endOfLevelText();
        if (notificationArea2017 && notificationArea2017->text == "PAUSE") notificationArea2017->text = text;
        if (as_motorFx) as_motorFx->setPitch(0.54f);
    }
    if (_pause && pauseMenu2017) {
        pauseMenu2017->Activate();
        // An ended run cannot be resumed, so the menu gets its close button only in a real pause.
        activate(pauseMenu2017->closeMenuBtn, gameState != GameState::Success && gameState != GameState::Over);
    }
}

} // namespace tt
