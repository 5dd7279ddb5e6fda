// The physics step of a ride on the flat proving ground with the throttle held: the behaviours'
// physics step, the lean pose and the simulation step, as the engine runs them; and the same ride
// through whole engine frames of one step each. Per step: mean, 99th percentile and heap
// allocations in steady state. Run: tideline_bench --benchmark_filter=RideStep
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <vector>

#include "../tests/support/engine_fixture.h"
#include "platform/anim/animation.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"

// Allocations are counted where every heap request of the process ends up, malloc, because
// another benchmark of this program already replaces the global operator new (which forwards
// to malloc) and Bullet allocates through malloc itself. Counting is on only while a measured
// step runs.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};
[[maybe_unused]] inline void noteAllocation() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// Under the sanitizers the allocator is theirs: nothing is replaced, and nothing is counted.
#ifndef TT_SANITIZED
extern "C" {
void* malloc(std::size_t size) noexcept {
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    noteAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    noteAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}
#endif

namespace {

using namespace tt;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 300;  // from rest to top speed, through both gear changes
constexpr float kRewindAt = 130.0f;  // the flat ends at 160 m
constexpr float kRewindBy = 100.0f;
constexpr std::size_t kMaxSamples = 1 << 20;

struct FlatRide {
    FlatRide() {
        fx.engine->log().setQuiet(true);
        fx.engine->loadSceneNow("proving_flat");
        bike = fx.scene().find("bikeAndPilotePrefab")->get<bikeController>();
        animation = fx.engine->system<AnimationSystem>();
        fx.engine->input().setKey(Key::Up, true);
        for (int i = 0; i < kWarmUpSteps; ++i) frame();
        samples.reserve(kMaxSamples);
    }

    // One physics step the way the engine's loop runs it.
    void physicsStep() {
        fx.scene().runFixedStep();
        animation->beforeSimulationStep(*fx.engine);
        fx.scene().physics().step(kStep);
    }
    // A whole frame that holds exactly one physics step.
    void frame() {
        realNow += kStep;
        fx.engine->runFrame(kStep, realNow);
    }
    // Keeps the ride on the flat; the step after a rewind finds its contacts anew and is not
    // steady state, so it runs unmeasured.
    template <class Step>
    void rewindIfNeeded(Step&& step) {
        Node& rig = *bike->frameContainer;
        if (rig.worldPosition().z < kRewindAt) return;
        rig.setWorldPosition(rig.worldPosition() - Vec3(0.0f, 0.0f, kRewindBy));
        step();
    }

    template <class Step>
    void measure(benchmark::State& state, Step&& step) {
        long long steps = 0;
        const long long before = gAllocations.load();
        for (auto _ : state) {
            rewindIfNeeded(step);
            gCounting.store(true, std::memory_order_relaxed);
            const auto t0 = Clock::now();
            step();
            const auto t1 = Clock::now();
            gCounting.store(false, std::memory_order_relaxed);
            const double seconds = std::chrono::duration<double>(t1 - t0).count();
            state.SetIterationTime(seconds);
            if (samples.size() < kMaxSamples) samples.push_back(seconds);
            ++steps;
        }
        report(state, steps, gAllocations.load() - before);
    }

    void report(benchmark::State& state, long long steps, long long allocations) {
        if (samples.empty()) return;
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double s : sorted) sum += s;
        state.counters["mean_us"] = 1e6 * sum / static_cast<double>(sorted.size());
        state.counters["p99_us"] = 1e6 * sorted[sorted.size() * 99 / 100];
#ifndef TT_SANITIZED
        state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
#else
        static_cast<void>(allocations);
        static_cast<void>(steps);
#endif
        state.counters["speed_mps"] = bike->frameContainer->get<RigidBody>()->velocity().z;
    }

    test::EngineFixture fx;
    bikeController* bike = nullptr;
    AnimationSystem* animation = nullptr;
    double realNow = 0.0;
    std::vector<double> samples;
};

void BM_RideStepPhysics(benchmark::State& state) {
    FlatRide ride;
    ride.measure(state, [&] { ride.physicsStep(); });
}
BENCHMARK(BM_RideStepPhysics)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_RideStepFrame(benchmark::State& state) {
    FlatRide ride;
    ride.measure(state, [&] { ride.frame(); });
}
BENCHMARK(BM_RideStepFrame)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
