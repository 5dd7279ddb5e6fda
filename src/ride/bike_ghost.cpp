/*
 * Records the bike's pose at a fixed interval during time-attack runs and replays the best run as
 * a ghost beside the rider. Both follow the run clock, so nothing is sampled or advanced before
 * the start line is crossed. A parsed track is kept in the engine's context and reused while its
 * file is unchanged.
 */
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/input/watch_input.h"
#include "platform/prefs/preference_store.h"
#include "progress/best_runs.h"
#include "progress/pref_keys.h"
#include "ride/bike_controller.h"
#include "ride/ghost_rider.h"

namespace tt {

namespace {
bool watching(Engine& engine) { return dynamic_cast<WatchInput*>(engine.inputSource()) != nullptr; }

// The last ghost read, kept across restarts: a minute's track takes longer to read than a restart may.
struct GhostCache {
    std::filesystem::path file;
    std::filesystem::file_time_type stamp;
    std::uintmax_t size = 0;
    GhostTrackPtr track;

    // Time stamp and size must both match, so a rewritten file is read again. A file system error
    // counts as no match.
    bool holds(const std::filesystem::path& f) const {
        std::error_code e1, e2;
        return track && f == file && std::filesystem::last_write_time(f, e1) == stamp &&
               std::filesystem::file_size(f, e2) == size && !e1 && !e2;
    }
    void keep(const std::filesystem::path& f, GhostTrackPtr t) {
        std::error_code e1, e2;
        file = f;
        stamp = std::filesystem::last_write_time(f, e1);
        size = std::filesystem::file_size(f, e2);
        // An entry without a reliable stamp is dropped, so holds() fails and the file is read next
        // time.
        track = e1 || e2 ? nullptr : std::move(t);
    }
};

GhostTrackPtr readTrack(Engine& engine, const std::string& level, const char* mode) {
    BestRuns best(engine);
    const auto file = best.ghostFile(level, mode);
    GhostCache& cache = engine.context<GhostCache>();
    if (cache.holds(file)) return cache.track;
    auto text = best.readGhost(level, mode);
    if (!text) return nullptr;
    std::string fault;
    auto track = GhostTrack::fromText(*text, fault);
    if (!track) {
        // A track that cannot be parsed is set aside with the reason, and the run goes on without
        // a ghost.
        best.setAside(file, fault);
        return nullptr;
    }
    auto shared = std::make_shared<const GhostTrack>(std::move(*track));
    cache.keep(file, shared);
    return shared;
}
}  // namespace

// Puts the run just recorded into the cache without parsing it. The file must already be written,
// because keep() takes its stamp and size from disk.
void bikeController::rememberGhost() {
    const auto file = BestRuns(engine()).ghostFile(engine().loadedSceneName(), gameModeName(gameMode));
    engine().context<GhostCache>().keep(file, std::make_shared<const GhostTrack>(ghostRecording_));
}

// Time attack records every run's track, and races the best run's when there is one.
void bikeController::startGhost() {
    if (gameMode != GameMode::TimeAttack || !frameContainer) return;
    ghostRecording_.parts = GhostTrack::visibleParts(*frameContainer);
    if (watching(engine())) return;  // the best run is the one on the course
    GhostTrackPtr track = readTrack(engine(), engine().loadedSceneName(), gameModeName(gameMode));
    if (!track) return;
    Node* holder = scene().createNode("Ghost");
    auto* ghost = holder->add<ghostRider>();
    ghost->build(std::move(track), *frameContainer);
    // A hidden ghost is still built, so that the G key can show it in the middle of a run.
    holder->setActive(engine().prefs().getInt(keys::kGhost, 1) == 1);
    ghost_.reset(ghost);
}

bool bikeController::ghostShown() const { return ghost_ && ghost_->node().activeSelf(); }

void bikeController::stepGhost() {
    if (gameMode != GameMode::TimeAttack) return;
    // Handled before the run starts too, and saved even when there is no ghost to show.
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
    // After the finish the recording stops, but the ghost's clock above goes on and lets it ride
    // to its end.
    if (finishTime_ || !frameContainer) return;
    // Catches up after a long frame so that sample numbers stay tied to time: with an interval of
    // 0.1 and the next sample due at 0.3, a frame at 0.52 stores three. The small tolerance keeps
    // rounding from pushing a due sample into the next frame.
    while (nextGhostSample_ <= now + 1e-4f) {
        ghostRecording_.sample(*frameContainer);
        nextGhostSample_ += GhostTrack::kInterval;
    }
}

} // namespace tt
