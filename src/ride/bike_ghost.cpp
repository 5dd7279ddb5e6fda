#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/input/spectator_input.h"
#include "platform/prefs/preference_store.h"
#include "progress/best_runs.h"
#include "progress/pref_keys.h"
#include "ride/bike_controller.h"
#include "ride/ghost_rider.h"

namespace tt {

namespace {
bool watching(Engine& engine) { return dynamic_cast<SpectatorInput*>(engine.inputSource()) != nullptr; }
}  // namespace

// Time attack records every run's track, and races the best run's when there is one.
void bikeController::startGhost() {
    if (gameMode != GameMode::TimeAttack || !frameContainer) return;
    ghostRecording_.parts = GhostTrack::visibleParts(*frameContainer);
    if (watching(engine())) return;  // the best run is the one on the course
    const std::string level = engine().loadedSceneName();
    BestRuns best(engine());
    auto text = best.readGhost(level, gameModeName(gameMode));
    if (!text) return;
    std::string fault;
    auto track = GhostTrack::fromText(*text, fault);
    if (!track) {
        best.setAside(best.ghostFile(level, gameModeName(gameMode)), fault);
        return;
    }
    Node* holder = scene().createNode("Ghost");
    auto* ghost = holder->add<ghostRider>();
    ghost->build(std::move(*track), *frameContainer);
    holder->setActive(engine().prefs().getInt(keys::kGhost, 1) == 1);
    ghost_.reset(ghost);
}

bool bikeController::ghostShown() const { return ghost_ && ghost_->node().activeSelf(); }

void bikeController::stepGhost() {
    if (gameMode != GameMode::TimeAttack) return;
    if (engine().input().pressed(Key::G)) {
        PreferenceStore& prefs = engine().prefs();
        const bool on = prefs.getInt(keys::kGhost, 1) != 1;
        prefs.setInt(keys::kGhost, on ? 1 : 0);
        prefs.save();
        if (ghost_) ghost_->node().setActive(on);
    }
    if (!runStarted_) return;
    const float now = runSeconds();
    if (ghost_) ghost_->setClock(now);
    if (finishTime_ || !frameContainer) return;
    while (nextGhostSample_ <= now + 1e-4f) {
        ghostRecording_.sample(*frameContainer);
        nextGhostSample_ += GhostTrack::kInterval;
    }
}

} // namespace tt
