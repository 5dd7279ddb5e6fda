/*
 * Runs the per-frame side of the ride: menu keys, the run clock with its sounds and medal limits,
 * the penalty countdown and the engine pitch. The clock writes the timer label first and the
 * countdown then adds its line to that text, so their order matters. A career clock that runs out
 * ends the run and the rest of the frame is skipped. When a penalty is over, the countdown
 * triggers the respawn, which puts back the state saved at the fall.
 */
#include <cmath>

#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "ride/bike_controller.h"
#include "ride/clock_format.h"

namespace tt {

namespace {
void setText(const Ref<CanvasText>& label, const std::string& text) {
    if (label) label->text = text;
}
std::string textOf(const Ref<CanvasText>& label) { return label ? label->text : std::string(); }
void play(const Ref<AudioSource>& source) {
    if (source) source->play();
}
}  // namespace

void bikeController::frame() {
    stepSplitWord();
    if (stepWatching()) return;
    stepGhost();
    const InputState& in = engine().input();
    if (in.pressed(Key::R) || in.pressed(Key::PadY)) {
        // Returns at once so that no other key or clock step acts on a run about to be replaced.
        RestartRun();
        return;
    }
    if (in.pressed(Key::Backspace) || in.pressed(Key::PadX)) GoBackToPreviousCheckpoint();
    // Read after the checkpoint key: a return started in this frame has already set FallingPause,
    // so Escape cannot pause on top of it and overwrite lastGameState.
    const bool running = gameState == GameState::WaitingToCrossLine || gameState == GameState::Play;
    const bool back = in.pressed(Key::Escape) || in.pressed(Key::PadB);
    if (in.pressed(Key::Escape) || in.pressed(Key::PadStart)) {
        if (running) SetPauseMode(true);
        else if (gameState == GameState::Pause) resumeFromPause();
    } else if (in.focusLost() && running) {
        SetPauseMode(true);  // the clock must not run while the player is in another window; only they resume
    } else if (in.pressed(Key::PadB) && gameState == GameState::Pause) {
        resumeFromPause();
    }
    // An end panel's way back is the main menu.
    if (back && (gameState == GameState::Success || gameState == GameState::Over)) engine().requestSceneLoad("Menu");
    std::string prefix;
    bool clockRan = false;
    if (isInTrainingMode) {
        if (gameState == GameState::FallingPause) {
            setText(timer2017, "");
            prefix = "Try again!!\nStarting in ";
        }
    } else {
        prefix = "\nPenalty: ";
        // A fall during play keeps the clock running, so the penalty costs real time. A fall
        // before the start line does not, as no start time exists yet.
        const bool runs = gameState == GameState::Play ||
                          (gameState == GameState::FallingPause && lastGameState == GameState::Play);
        if (runs) {
            clockRan = true;
            if (!stepRunClock(prefix)) return;  // the run timed out
        }
    }
    stepPenaltyCountdown(prefix, clockRan);
    UpdateMotorFx();
}

// The clock of a timed level; false when the career clock ran out in this frame.
bool bikeController::stepRunClock(std::string&) {
    // e is the time ridden and c the time left: with timerStartTime 60 and e = 12.5, c is 47.5.
    // Career shows c, time attack e.
    const float e = engine().time().time() - timerSystemStartTime;
    const float c = static_cast<float>(timerStartTime) - e;
    if (gameMode == GameMode::Career) setText(timer2017, formatSecondsClock(c));
    else setText(timer2017, formatTimeAttackClock(e));
    stepClockSounds(e, c);
    if (gameMode == GameMode::Career && c < 0.0f) {
        timeOut();
        return false;
    }
    return true;
}

void bikeController::stepClockSounds(float e, float c) {
    if (gameMode == GameMode::TimeAttack) {
        if (e > static_cast<float>(goldTime) - 1.0f) {
            // With goldTime 30, the first frame at 30.0 or later within that second loses gold.
            // The flags keep the frames that follow from losing it again.
            const int f = static_cast<int>(std::floor(e));
            if (f == goldTime && !isGoldMedalFailedSoundPlayed) loseMedal(1);
            else if (f == silverTime && !isSilverMedalFailedSoundPlayed) loseMedal(2);
            else if (f == bronzeTime && !isBronzeMedalFailedSoundPlayed) loseMedal(3);
        }
        return;
    }
    // Stands below the medal checks because those must change the HUD even with sound off.
    if (!isSoundEnable) return;
    // Rounding up makes the beeps fall as 3, 2 and 1 seconds remain: c = 3.0 gives 3, while 3.01
    // still gives 4. Many frames share one value, hence a flag for each beep.
    const int ceilC = static_cast<int>(std::ceil(c));
    if (c < 4.0f) {
        if (ceilC == 3 && !is3sTimerSoundPlayed) { is3sTimerSoundPlayed = true; play(as_bipSimple); }
        else if (ceilC == 2 && !is2sTimerSoundPlayed) { is2sTimerSoundPlayed = true; play(as_bipSimple); }
        else if (ceilC == 1 && !is1sTimerSoundPlayed) { is1sTimerSoundPlayed = true; play(as_bipSimple); }
    } else if (ceilC == 30 && !is30sTimerSoundPlayed) {
        play(as_bipDouble);
        is30sTimerSoundPlayed = true;
    }
}

// Hiding the picture is what takes the medal away, since awardMedal looks at the active pictures.
void bikeController::loseMedal(int medal) {
    bool* flag = medal == 1 ? &isGoldMedalFailedSoundPlayed
               : medal == 2 ? &isSilverMedalFailedSoundPlayed
                            : &isBronzeMedalFailedSoundPlayed;
    *flag = true;
    if (isSoundEnable) play(as_medalFailed);
    if (!medalsPanel) return;
    Ref<Node>& picture = medal == 1 ? medalsPanel->goldMedal : medal == 2 ? medalsPanel->silverMedal : medalsPanel->bronzeMedal;
    Ref<Node>& mark = medal == 1 ? medalsPanel->goldMedalOK : medal == 2 ? medalsPanel->silverMedalOK : medalsPanel->bronzeMedalOK;
    if (picture) picture->setActive(false);
    if (mark) mark->setActive(false);
}

void bikeController::timeOut() {
    if (isSoundEnable) play(as_bipEnd);
    // Makes HandleCheckpoint ignore a finish line crossed after this point.
    isTimeOut = true;
    setText(notificationArea2017, "TIME OUT!");
    setText(timer2017, "");
    removeMotor();
    // Set before SetPauseMode so that the call keeps Over and does not store a state to resume.
    gameState = GameState::Over;
    SetPauseMode(true);
    gameState = GameState::Over;
    if (backToPreviousCheckPointTxt) backToPreviousCheckPointTxt->setEnabled(false);
    // frame() returns early after a time-out and does not reach its own call.
    UpdateMotorFx();
}

void bikeController::stepPenaltyCountdown(const std::string& prefix, bool clockRan) {
    if (gameState != GameState::FallingPause) return;
    const float r = penaltyTime - (engine().time().time() - penalatyStartTime);
    // Rounding up shows a 3 second penalty as 3s, 2s, 1s and one of 1.25 as 2s, 1s. The respawn
    // waits until r is below zero.
    const int whole = static_cast<int>(std::ceil(r));
    if (whole > 0) {
        // One penalty line at most: the running clock, or what the label held before the fall.
        std::string base;
        if (!isInTrainingMode) base = clockRan ? textOf(timer2017) : clockTextBeforePenalty_;
        setText(timer2017, base + prefix + std::to_string(whole) + "s");
    }
    if (r < 0.0f) {
        RespawnBikeAndPilot();
        if (pauseTexture) pauseTexture->setEnabled(true);
        setCanvasButtonsInteractable(true);
    }
}

// Moves the pitch at a rate per second, so it does not depend on the frame rate: under throttle on
// the ground, 0.54 to 2.45 takes about 0.64 seconds. Past a limit the pitch is set to that limit
// plus a small random offset, so a held engine note wavers. A landing from 2.58 drops straight to
// about 2.45.
void bikeController::UpdateMotorFx() {
    if (!isSoundEnable || !as_motorFx) return;
    const float d = engine().time().deltaTime();
    float p = as_motorFx->pitch();
    auto flutter = [this](float base) { return base + engine().random().range(-0.035f, 0.035f); };
    if (isAccelerating && isBackWheelGrounded) {
        p += 3.0f * d;
        if (p > 2.45f) p = flutter(2.45f);
    } else if (isAccelerating) {
        p += 6.0f * d;
        if (p > 2.58f) p = flutter(2.58f);
    } else if (isBraking) {
        p -= 13.0f * d;
        if (p < 0.54f) p = flutter(0.54f);
    } else {
        p -= 10.0f * d;
        if (p < 0.54f) p = flutter(0.54f);
    }
    as_motorFx->setPitch(p);
}

// Only blocks presses and leaves the buttons visible, unlike setRidingControlsActive. Falls switch
// it off and the end of the countdown switches it on again.
void bikeController::setCanvasButtonsInteractable(bool interactable) {
    if (!gui2017) return;
    for (Node* n : {gui2017->pauseBtn.get(), gui2017->backToPreviousCkptBtn.get()})
        if (n)
            if (auto* button = n->get<CanvasButton>()) button->interactable = interactable;
}

} // namespace tt
