// The physics step through our layer against Bullet used directly, a crash scene with a
// ragdoll, and the heap traffic of a step. Run: tideline_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "../tests/platform/physics/bike_scene.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"

// Every heap allocation of the process is counted, Bullet's own included (it uses malloc).
namespace {
std::atomic<long long> gAllocations{0};
#ifndef TT_SANITIZED
void* counted(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a zero size with null, which would be thrown as bad_alloc here, so at
    // least one byte is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t size, std::size_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 100 bytes at
    // alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)) return p;
    throw std::bad_alloc();
}
#endif
void* bulletAlloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void bulletFree(void* p) { std::free(p); }
// The constant exists for the side effect of its initialiser, which puts Bullet's allocator hooks
// in place during static initialisation, before a benchmark creates its first Bullet object.
const bool kBulletCounted = [] {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    return true;
}();
} // namespace

// Under the sanitizers the allocator is theirs: operator new is left alone.
#ifndef TT_SANITIZED
void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAligned(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAligned(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif

namespace {

using namespace tt;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr int kWarmUp = 100;
constexpr int kSteps = 3000;

// Per-step times of one run, in microseconds.
class StepTimes {
public:
    StepTimes() { times_.reserve(kSteps); }
    template <class F>
    void time(F&& f) {
        const auto start = Clock::now();
        f();
        times_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Sorts a copy and picks percentiles by index: with 3000 samples p50 is element 1500 and p99
    // element 2970, which leaves 29 above it. Needs at least one sample. Counters are assigned, so
    // a later iteration replaces earlier figures.
    void report(benchmark::State& state, const char* prefix = "") {
        std::vector<double> sorted = times_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double t : sorted) sum += t;
        const std::string p(prefix);
        state.counters[p + "mean_us"] = sum / static_cast<double>(sorted.size());
        state.counters[p + "p50_us"] = sorted[sorted.size() / 2];
        state.counters[p + "p99_us"] = sorted[sorted.size() * 99 / 100];
        state.counters[p + "max_us"] = sorted.back();
    }
    double mean() const {
        double sum = 0;
        for (double t : times_) sum += t;
        return sum / static_cast<double>(times_.size());
    }

private:
    std::vector<double> times_;
};

// The bike and the ragdoll are built in the engine's scene, so the engine has to stay alive while
// they are used.
struct LayerScene {
    std::unique_ptr<Engine> engine;
    bike_scene::Bike bike;
    bike_scene::Ragdoll doll;
};

LayerScene layerBike(bool withRagdoll) {
    LayerScene s;
    s.engine = std::make_unique<Engine>(EngineConfig{});
    registerPhysicsTypes(s.engine->types());
    s.engine->log().setQuiet(true);
    bike_scene::buildTrack(s.engine->scene());
    s.bike = bike_scene::buildBike(s.engine->scene(), Vec3(0, 0.9f, 0));
    s.bike.rearAxle->setMotor(JointMotor{400.0f, 21.45f, false});
    if (withRagdoll) s.doll = bike_scene::buildRagdoll(s.engine->scene(), Vec3(0, 1.3f, 8));
    return s;
}

// The same bike on the same track, in Bullet written the plain way.
class RawBike {
public:
    RawBike()
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_), trackShape_(btVector3(2, 0.5f, 1.01f)),
          frameShape_(btVector3(0.15f, 0.15f, 0.6f)), wheelShape_(bike_scene::kWheelRadius) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < bike_scene::kTrackBoxes; ++i) {
            const float from = bike_scene::trackHeight(i), to = bike_scene::trackHeight(i + 1);
            // A positive turn about x lowers the +z end of a box, so a climb needs a negative
            // angle.
            const float tilt = -std::atan((to - from) / bike_scene::kBoxLength);
            // Five boxes lie behind the origin: box 0 is centred at -4.5 box lengths, box 5 at
            // +0.5.
            const float z = (i - 5 + 0.5f) * bike_scene::kBoxLength;
            // The centre lies 0.5, the box's half height, below the middle of the top face along
            // the tilted normal. On a level stretch at height 0 the centre is at y = -0.5 and the
            // surface at 0.
            btTransform t(btQuaternion(btVector3(1, 0, 0), tilt),
                          btVector3(0, 0.5f * (from + to) - 0.5f * std::cos(tilt), z - 0.5f * std::sin(tilt)));
            add(0.0f, &trackShape_, t);
        }
        frame_ = add(60.0f, &frameShape_, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)));
        for (float z : {-0.6f, 0.6f}) {
            btRigidBody* wheel =
                add(8.0f, &wheelShape_, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.55f, z)));
            // Once a wheel travels more than half its radius in one step, Bullet sweeps a sphere
            // of 0.9 radius along the path, which keeps a fast wheel from passing through the
            // track.
            wheel->setCcdMotionThreshold(0.5f * bike_scene::kWheelRadius);
            wheel->setCcdSweptSphereRadius(0.9f * bike_scene::kWheelRadius);
            // Both pivots meet at the start: the frame's 0.9 minus 0.35 is the wheel's 0.55, so
            // the hinge has no gap to pull shut.
            auto hinge = std::make_unique<btHingeConstraint>(*wheel, *frame_, btVector3(0, 0, 0), btVector3(0, -0.35f, z),
                                                             btVector3(1, 0, 0), btVector3(1, 0, 0));
            // Only the rear wheel, at z = -0.6, is driven. Bullet takes radians per second and an
            // impulse per step, so 400 degrees become about 6.98, and 21.45 times 0.02 s gives
            // 0.429.
            if (z < 0) hinge->enableAngularMotor(true, 400.0f * SIMD_PI / 180.0f, 21.45f * kDt);
            world_.addConstraint(hinge.get(), true);
            hinges_.push_back(std::move(hinge));
        }
        // add appends, so the last two bodies are the wheels. The factors leave movement in y and
        // z and rotation about x, which holds the bike in its plane.
        for (btRigidBody* b : {frame_, bodies_[bodies_.size() - 2].get(), bodies_.back().get()}) {
            b->setLinearFactor(btVector3(0, 1, 1));
            b->setAngularFactor(btVector3(1, 0, 0));
        }
    }
    // The world keeps bare pointers and is destroyed after the vectors that own hinges and bodies,
    // so both are taken out first, hinges before the bodies they join.
    ~RawBike() {
        for (auto& h : hinges_) world_.removeConstraint(h.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }
    // The time passed equals the fixed step, so each call makes exactly one substep and leaves no
    // remainder.
    void step() { world_.stepSimulation(kDt, 1, kDt); }

private:
    // Mass 0 leaves the inertia at zero and makes the body static, as the track boxes are. The
    // returned pointer stays valid while the vectors grow, because they hold owning pointers.
    btRigidBody* add(float mass, btCollisionShape* shape, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        states_.push_back(std::make_unique<btDefaultMotionState>(at));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states_.back().get(), shape, inertia);
        info.m_friction = 0.75f;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
        return bodies_.back().get();
    }

    // Declaration order matters: the world is constructed from the four members above it, and
    // states, bodies and hinges are destroyed before the shapes and the world.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape trackShape_;
    btBoxShape frameShape_;
    btSphereShape wheelShape_;
    std::vector<std::unique_ptr<btDefaultMotionState>> states_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btHingeConstraint>> hinges_;
    btRigidBody* frame_ = nullptr;
};

// Both worlds step in turn, so that the two figures come from the same moments of the run.
void BM_PhysicsBikeLayerVersusRawBullet(benchmark::State& state) {
    for (auto _ : state) {
        LayerScene layer = layerBike(false);
        RawBike raw;
        PhysicsWorld& world = layer.engine->scene().physics();
        for (int i = 0; i < kWarmUp; ++i) {
            world.step(kDt);
            raw.step();
        }
        StepTimes ours, plain;
        for (int i = 0; i < kSteps; ++i) {
            ours.time([&] { world.step(kDt); });
            plain.time([&] { raw.step(); });
        }
        ours.report(state, "layer_");
        plain.report(state, "raw_");
        state.counters["layer_over_raw"] = ours.mean() / plain.mean();
    }
}
BENCHMARK(BM_PhysicsBikeLayerVersusRawBullet)->Iterations(3)->Unit(benchmark::kMillisecond);

// The rider's crash: the bike and a 15-body ragdoll, kept awake, leaning every step.
void BM_PhysicsBikeWithRagdoll(benchmark::State& state) {
    for (auto _ : state) {
        LayerScene s = layerBike(true);
        PhysicsWorld& world = s.engine->scene().physics();
        StepTimes times;
        for (int i = 0; i < kWarmUp + kSteps; ++i) {
            // Bodies at rest could fall asleep, and the later steps would then cost less than a
            // crash does.
            for (RigidBody* b : s.doll.bodies) b->wakeUp();
            // The centre of mass swings between z = -0.2 and 0.4 with a period of about 126 steps,
            // or 2.5 s, and is moved outside the timed call.
            s.bike.frame->setCenterOfMass(Vec3(0, -0.25f, 0.1f + 0.3f * std::sin(0.05f * i)));
            if (i < kWarmUp) world.step(kDt);
            else times.time([&] { world.step(kDt); });
        }
        times.report(state);
        state.counters["bodies"] = static_cast<double>(world.bodyCount());
    }
}
BENCHMARK(BM_PhysicsBikeWithRagdoll)->Iterations(3)->Unit(benchmark::kMillisecond);

// Listens to every contact of its node, as the wheel behaviours do.
class Listener : public Behaviour {
    TT_COMPONENT(Listener)
public:
    // Enter, stay and exit share one sum, so a lasting contact counts again with every stay
    // notice.
    int heard = 0;
    void onCollisionEnter(const Collision&) override { ++heard; }
    void onCollisionStay(const Collision&) override { ++heard; }
    void onCollisionExit(const Collision&) override { ++heard; }
};

void BM_PhysicsAllocationsPerStep(benchmark::State& state) {
    for (auto _ : state) {
        LayerScene s = layerBike(true);
        auto* listener = s.bike.rear->node().add<Listener>();
        s.bike.front->node().add<Listener>();
        PhysicsWorld& world = s.engine->scene().physics();
        auto ride = [&](int i) {
            bike_scene::drive(s.bike, i);
            for (RigidBody* b : s.doll.bodies) b->wakeUp();
            world.step(kDt);
        };
        // Buffers that grow in the first steps should not count, so ten simulated seconds pass
        // before the total is read. The measured loop goes on from 500, so the step index given to
        // drive has no jump.
        for (int i = 0; i < 500; ++i) ride(i);
        const long long before = gAllocations.load();
        for (int i = 500; i < 500 + kSteps; ++i) ride(i);
        const long long made = gAllocations.load() - before;
#ifndef TT_SANITIZED
        state.counters["allocations_per_step"] = static_cast<double>(made) / kSteps;
#else
        static_cast<void>(made);
#endif
        // Counts the rear wheel's notices only, those of the 500 warm-up steps included.
        state.counters["notices"] = listener->heard;
    }
}
BENCHMARK(BM_PhysicsAllocationsPerStep)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
