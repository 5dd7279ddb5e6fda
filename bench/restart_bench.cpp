// The retry key on the richest course: from the frame that hears R to the end of the new run's
// first frame, next to an ordinary frame of the same course.
// Run: tideline_bench --benchmark_filter=Restart
#include <benchmark/benchmark.h>

#include "../tests/support/engine_fixture.h"
#include "../tests/support/player_input.h"
#include "platform/core/node.h"
#include "platform/prefs/preference_store.h"
#include "progress/best_runs.h"
#include "progress/pref_keys.h"
#include "ride/bike_controller.h"
#include "ride/ghost_track.h"

namespace {

using namespace tt;

constexpr const char* kRichestCourse = "level4Competition7";

struct CourseRun {
    CourseRun() {
        auto source = std::make_unique<test::PlayerInput>();
        player = source.get();
        fx.engine->setInputSource(std::move(source));
        fx.engine->log().setQuiet(true);
        loaded = fx.engine->loadSceneNow(kRichestCourse);
        fx.runFrames(30);
    }
    // Time attack against a stored best run of a minute, whose ghost is read at every start.
    void raceAMinuteLongGhost() {
        fx.engine->prefs().setInt(keys::kGameMode, 1);
        fx.engine->prefs().setFloat(keys::bestTimeKey(kRichestCourse, "TimeAttack"), 60.0f);
        BestRuns best(*fx.engine);
        GhostTrack track;
        track.parts = GhostTrack::visibleParts(*rig()->frameContainer);
        for (int i = 0; i < 600; ++i) track.sample(*rig()->frameContainer);
        fx.dir.write("replays/" + std::string(kRichestCourse) + "-TimeAttack.txt",
                     BestRuns::header(kRichestCourse, "TimeAttack", 60.0f) + "\n# splits\n1 end\n");
        fx.dir.write("replays/" + std::string(kRichestCourse) + "-TimeAttack.ghost",
                     track.toText(BestRuns::ghostHeader(kRichestCourse, "TimeAttack")));
        player->press(Key::R);
        fx.runFrames(30);
    }
    bikeController* rig() {
        Node* n = fx.scene().find("bikeAndPilotePrefab");
        return n ? n->get<bikeController>() : nullptr;
    }

    test::EngineFixture fx;
    test::PlayerInput* player = nullptr;
    bool loaded = false;
};

void BM_Restart_OrdinaryFrame(benchmark::State& state) {
    CourseRun run;
    if (!run.loaded) state.SkipWithError("course did not load");
    for (auto _ : state) run.fx.runFrames(1);
}
BENCHMARK(BM_Restart_OrdinaryFrame)->Unit(benchmark::kMillisecond);

// Both frames: the one in which R is pressed (the level is built again at its end) and the new
// run's first.
void BM_Restart_KeyToFirstFrame(benchmark::State& state) {
    CourseRun run;
    if (!run.loaded) state.SkipWithError("course did not load");
    for (auto _ : state) {
        state.PauseTiming();
        run.player->hold(Key::Up);
        run.fx.runFrames(20);  // away from the start, so that the restart has something to undo
        run.player->releaseAll();
        run.player->press(Key::R);
        state.ResumeTiming();
        run.fx.runFrames(2);
    }
    if (bikeController* rig = run.rig(); !rig || rig->gameState != GameState::WaitingToCrossLine)
        state.SkipWithError("the restart did not give a fresh run");
    state.counters["nodes"] = static_cast<double>(run.fx.scene().nodeCount());
}
BENCHMARK(BM_Restart_KeyToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Restart_KeyToFirstFrameWithAGhost(benchmark::State& state) {
    CourseRun run;
    if (!run.loaded) state.SkipWithError("course did not load");
    run.raceAMinuteLongGhost();
    if (!run.fx.scene().find("Ghost")) state.SkipWithError("no ghost");
    for (auto _ : state) {
        state.PauseTiming();
        run.fx.runFrames(10);
        run.player->press(Key::R);
        state.ResumeTiming();
        run.fx.runFrames(2);
    }
}
BENCHMARK(BM_Restart_KeyToFirstFrameWithAGhost)->Unit(benchmark::kMillisecond);

}  // namespace
