// The two heavy frames of a crash-and-respawn cycle on the test course: the frame in which the
// rider turns into a ragdoll, and the frame in which the rig is rebuilt at the respawn point, next
// to an ordinary frame of the same scene with the rig standing at the start. Each frame holds
// exactly one physics step (frames of 1/50 s), so the figures compare like with like.
// Run: tideline_bench --benchmark_filter=Respawn
#include <benchmark/benchmark.h>

#include "../tests/support/engine_fixture.h"
#include "platform/core/node.h"
#include "ride/bike_controller.h"
#include "ride/fall_handler.h"

namespace {

using namespace tt;

struct CourseRun {
    CourseRun() {
        fx.engine->log().setQuiet(true);
        fx.engine->loadSceneNow(std::string(TT_SOURCE_DIR) + "/tests/assets/scenes/level0Training0.json");
        frames(30);
        rig().gameState = GameState::Play;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            realNow += kFrame;
            fx.engine->runFrame(kFrame, realNow);
        }
    }
    bikeController& rig() { return *fx.scene().find("bikeAndPilotePrefab")->get<bikeController>(); }
    fallHandler& crashHandler() { return *rig().frameContainer->get<fallHandler>(); }
    bool riderDown() { return rig().gameState == GameState::FallingPause; }
    // Ends the penalty so that the next frame respawns the rig.
    void endPenalty() { rig().penalatyStartTime = fx.engine->time().time() - 10.0f; }
    void restoreRig() {
        if (!riderDown()) return;
        endPenalty();
        frames(2);
    }

    static constexpr double kFrame = 1.0 / 50.0;
    test::EngineFixture fx;
    double realNow = 0.0;
};

void BM_RespawnCycle_FrameAtRest(benchmark::State& state) {
    CourseRun run;
    for (auto _ : state) run.frames(1);
}
BENCHMARK(BM_RespawnCycle_FrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_RespawnCycle_CrashFrame(benchmark::State& state) {
    CourseRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.restoreRig();
        state.ResumeTiming();
        run.crashHandler().handleFalling();
        run.frames(1);
    }
    state.counters["crashes"] = run.rig().crashCount();
}
BENCHMARK(BM_RespawnCycle_CrashFrame)->Unit(benchmark::kMicrosecond);

void BM_RespawnCycle_RebuildFrame(benchmark::State& state) {
    CourseRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.crashHandler().handleFalling();
        run.frames(2);
        run.endPenalty();
        state.ResumeTiming();
        run.frames(1);
    }
    state.counters["respawns"] = run.rig().respawnCount();
}
BENCHMARK(BM_RespawnCycle_RebuildFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
