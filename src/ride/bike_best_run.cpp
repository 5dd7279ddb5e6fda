/*
 * Times a run, compares it with the stored best and lets the player watch that best. loadBestRun
 * fetches the time and splits to compare with, noteCheckpointSplit collects this run's splits, and
 * keepRunTime fixes the finish time and offers the run to BestRuns. Watching replaces the engine's
 * input source with a WatchInput that holds the player's live input, and stepWatching puts that
 * input back. Both changes end in RestartRun.
 */
#include <cmath>
#include <filesystem>

#include "hud/hud_panels.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/input/scene_input_tape.h"
#include "platform/input/watch_input.h"
#include "progress/best_runs.h"
#include "ride/bike_controller.h"

namespace tt {

namespace {
// How long a checkpoint split stays on screen, in seconds of game.
constexpr float kSplitShownFor = 2.0f;
constexpr const char* kWatchingWord = "BEST RUN  \u2022  Esc leaves";

// Faster than the best reads as a minus.
std::string difference(float value) {
    // Rounding comes before the choice of sign, so -0.004 reads as plus 0.00 and not as a minus
    // zero, while -0.126 reads as minus 0.13.
    const float hundredths = std::round(std::fabs(value) * 100.0f) / 100.0f;
    return (value < 0.0f && hundredths > 0.0f ? "\u2212" : "+") + formatRunTime(hundredths);
}

// Null when the current source is not a WatchInput, so the result also serves as the test for
// watching.
WatchInput* watcher(Engine& engine) { return dynamic_cast<WatchInput*>(engine.inputSource()); }
}  // namespace

float bikeController::runSeconds() const {
    // Counting physics steps keeps the time independent of the frame rate; the product is taken in
    // double and rounded to float once.
    const auto steps = engine().physicsStepCount() - runStartStep_;
    return static_cast<float>(static_cast<double>(steps) * static_cast<double>(Time::kFixedStep));
}

void bikeController::loadBestRun() {
    BestRuns best(engine());
    const std::string level = engine().loadedSceneName();
    bestTime_ = best.bestTime(level, gameModeName(gameMode));
    // Cleared before the early return, so that without a usable replay no old splits remain to
    // compare with.
    bestSplits_.clear();
    if (!bestTime_) return;
    if (auto run = best.loadReplay(level, gameModeName(gameMode))) bestSplits_ = std::move(run->splits);
}

void bikeController::noteCheckpointSplit(Vec3 at) {
    if (gameState != GameState::Play || !runStarted_) return;
    // A checkpoint is known by its exact position, so crossing it a second time adds no split.
    for (const Vec3& seen : splitAt_)
        if (seen == at) return;
    splitAt_.push_back(at);
    splits_.push_back(runSeconds());
    std::string word = "CHECKPOINT";
    const std::size_t index = splits_.size() - 1;
    // Splits are paired by crossing order, not by place: the third is compared with the best run's
    // third. Past the end of the stored list the word stands without a difference.
    if (index < bestSplits_.size()) word += "  " + difference(splits_.back() - bestSplits_[index]);
    if (gui2017 && gui2017->splitText) gui2017->splitText->text = word;
    splitShownAt_ = engine().time().time();
    if (isSoundEnable && as_bipSimple) as_bipSimple->play();
}

void bikeController::stepSplitWord() {
    if (!gui2017 || !gui2017->splitText) return;
    if (watcher(engine())) {
        gui2017->splitText->text = kWatchingWord;
        return;
    }
    if (splitShownAt_ >= 0.0f && engine().time().time() - splitShownAt_ > kSplitShownFor) {
        gui2017->splitText->text.clear();
        splitShownAt_ = -1.0f;
    }
}

void bikeController::keepRunTime() {
    // A set finishTime_ makes a second call do nothing, so a run is offered at most once.
    if (!runStarted_ || finishTime_) return;
    finishTime_ = runSeconds();
    // Copied before bestTime_ is replaced, so the result can show the difference from the old
    // best.
    const std::optional<float> before = bestTime_;
    bool newBest = false;
    auto* tape = engine().system<SceneInputTape>();
    // A watched run is the best run itself.
    if (tape && tape->keeping() && !watcher(engine())) {
        // The replay runs one frame past the finish, so that a playback reaches it.
        const auto events = tape->eventsUntil(tape->sceneFrame(engine()) + 1);
        const std::string level = engine().loadedSceneName();
        const char* mode = gameModeName(gameMode);
        const std::string ghost =
            gameMode == GameMode::TimeAttack ? ghostRecording_.toText(BestRuns::ghostHeader(level, mode)) : "";
        newBest = BestRuns(engine()).offer(level, mode, *finishTime_, splits_, events, ghost);
    }
    if (newBest) bestTime_ = finishTime_;
    if (newBest && gameMode == GameMode::TimeAttack) rememberGhost();
    showRunResult(before, newBest);
}

void bikeController::showRunResult(std::optional<float> before, bool newBest) {
    if (!pauseMenu2017) return;
    if (pauseMenu2017->runResult) {
        std::string text = "Time " + formatRunTime(*finishTime_);
        if (before) text += "  Best " + formatRunTime(*before) + "  " + difference(*finishTime_ - *before);
        if (newBest) text += "  NEW BEST";
        pauseMenu2017->runResult->text = text;
    }
    // With the error_code overload a failed lookup counts as no replay instead of throwing.
    std::error_code error;
    const auto replay = BestRuns(engine()).replayFile(engine().loadedSceneName(), gameModeName(gameMode));
    if (pauseMenu2017->watchBtn) pauseMenu2017->watchBtn->setActive(std::filesystem::exists(replay, error));
}

void bikeController::WatchBestRun() {
    auto run = BestRuns(engine()).loadReplay(engine().loadedSceneName(), gameModeName(gameMode));
    if (!run) {
        if (pauseMenu2017 && pauseMenu2017->watchBtn) pauseMenu2017->watchBtn->setActive(false);
        return;
    }
    // The level is built again at the end of this frame; the recording's frame 1 is the next one.
    const auto origin = engine().time().frameCount();
    auto live = engine().takeInputSource();
    // If a replay is already being watched, the player's input is taken out of the old wrapper, so
    // one WatchInput never ends up inside another.
    if (auto* watching = dynamic_cast<WatchInput*>(live.get())) live = watching->takeLive();
    engine().setInputSource(std::make_unique<WatchInput>(std::move(live), std::move(run->script), origin, Key::Escape));
    RestartRun();
}

// True when the player left the watching: the level starts again with the player's own input.
bool bikeController::stepWatching() {
    WatchInput* watching = watcher(engine());
    if (!watching || !watching->leaveRequested()) return false;
    // The live input is taken out before the engine replaces the source; `watching` points to that
    // old source and must not be used afterwards.
    engine().setInputSource(watching->takeLive());
    RestartRun();
    return true;
}

} // namespace tt
