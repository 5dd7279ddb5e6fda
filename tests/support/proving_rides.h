#pragma once
// Scripted rides on the proving grounds (tools/levels/build_levels.py) that measure what the bike
// can do: the riding-fact table. Shared by the riding tests and the bench, so both read the same
// rides. Every ride runs at 60 frames per second with the arrow keys, as a player would ride.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"
#include "ride/bike_controller.h"
#include "engine_fixture.h"

namespace tt::test {

constexpr float kRideDt = 1.0f / 60.0f;
constexpr float kWheelRest = 0.35f;  // wheel centre above the ground it stands on
// Where the fact grounds put their obstacles.
constexpr float kFactStepFace = 30.0f;
constexpr float kFactLedgeEdge = 10.0f;
constexpr float kKickerLip = 30.0f;
constexpr float kKickerHeight = 1.0f;

// One proving-ground scene with the rig in it, ridden frame by frame. TT_RIDE_TRACE=1 prints
// every frame of every ride.
class ProvingRide {
public:
    explicit ProvingRide(const std::string& scene) : trace_(std::getenv("TT_RIDE_TRACE") != nullptr) {
        if (!fx.engine->loadSceneNow(scene)) return;
        if (Node* rig = fx.scene().find("bikeAndPilotePrefab")) bike = rig->get<bikeController>();
        if (trace_) std::printf("ride on %s\n", scene.c_str());
    }
    bool ok() const { return bike && bike->frameContainer; }

    void hold(Key key, bool down = true) {
        if (record && fx.engine->input().held(key) != down) noteKey(key, down);
        fx.engine->input().setKey(key, down);
    }
    void lean(int way) {  // -1 back, 0 none, +1 forward
        hold(Key::Left, way < 0);
        hold(Key::Right, way > 0);
    }
    void frame() {
        fx.runFrames(1);
        ++frames;
        clock += kRideDt;
        if (crashed() && crashTime < 0.0f) crashTime = clock;
        if (trace_ && bike->frameContainer)
            std::printf("%5.2f z %6.2f y %5.2f v %5.2f pitch %6.1f rear %5.2f %5.2f front %5.2f %5.2f lean %.2f "
                        "st %d g %d%d fork %5.3f arm %5.1f%s\n",
                        clock, position().z, position().y, speed(), pitch(), rearWheel().z, rearWheel().y,
                        frontWheel().z, frontWheel().y, leanPose(), static_cast<int>(bike->motorState),
                        bike->isBackWheelGrounded, bike->isFrontWheelGrounded, forkTravel(), swingarmTravel(),
                        crashed() ? " crashed" : "");
    }
    void ride(float seconds) {
        for (float end = clock + seconds; clock < end - 1e-4f;) frame();
    }
    // Rides until `done` holds or `seconds` have passed; true when it held.
    bool rideUntil(const std::function<bool()>& done, float seconds) {
        for (float end = clock + seconds; clock < end - 1e-4f;) {
            frame();
            if (done()) return true;
        }
        return false;
    }

    Node& container() { return *bike->frameContainer; }
    RigidBody& frameBody() { return *container().get<RigidBody>(); }
    Vec3 position() { return container().worldPosition(); }
    float speed() { return frameBody().velocity().z; }
    // Nose up is positive, degrees.
    float pitch() {
        const Vec3 forward = container().worldRotation() * Vec3(0, 0, 1);
        return std::atan2(forward.y, forward.z) * 57.29578f;
    }
    Vec3 rearWheel() { return bike->backWheel->worldPosition(); }
    Vec3 frontWheel() { return bike->frontWheel->worldPosition(); }
    // Suspension travel: the fork's in metres, the swingarm's in degrees (both positive compressed).
    SpringJoint* fork() { return springOn("qz_Fork"); }
    SpringJoint* swingarm() { return springOn("qz_Swingarm"); }
    float forkTravel() { return fork() ? fork()->travel() : 0.0f; }
    float swingarmTravel() { return swingarm() ? swingarm()->travel() : 0.0f; }
    float leanPose() { return bike->backToFront ? bike->backToFront->normalizedTime() : 0.5f; }
    bool crashed() { return bike->crashCount() > 0 || bike->gameState == GameState::FallingPause; }

    bool accelerateTo(float target, float within = 8.0f) {
        hold(Key::Up);
        return rideUntil([&] { return speed() >= target; }, within);
    }

    EngineFixture fx;
    bikeController* bike = nullptr;
    float clock = 0.0f;
    float crashTime = -1.0f;
    unsigned frames = 0;
    // When set, every change of a held key is written here as an input-file line.
    std::string* record = nullptr;

private:
    void noteKey(Key key, bool down) {
        const char* name = key == Key::Up ? "up" : key == Key::Down ? "down" : key == Key::Left ? "left" : "right";
        *record += std::to_string(frames + 1) + " key " + name + (down ? " down\n" : " up\n");
    }
    SpringJoint* springOn(const char* name) {
        Node* n = bike->frameContainer ? bike->frameContainer->findChild(name) : nullptr;
        return n ? n->get<SpringJoint>() : nullptr;
    }
    bool trace_ = false;
};

inline std::string factScene(const char* kind, int centimetres) {
    char name[40];
    std::snprintf(name, sizeof name, "proving_%s_%03d", kind, centimetres);
    return name;
}

// Throttle from rest on the flat.
struct LaunchFacts {
    float boostAt = -1.0f;  // s
    float speedAt2 = 0.0f, speedAt5 = 0.0f, topSpeed = 0.0f;  // m/s
};
inline LaunchFacts measureLaunch() {
    LaunchFacts f;
    ProvingRide r("proving_flat");
    if (!r.ok()) return f;
    r.hold(Key::Up);
    while (r.clock < 10.0f - 1e-4f) {
        r.frame();
        if (f.boostAt < 0.0f && r.bike->motorState == motorStateEnum::boost) f.boostAt = r.clock;
        if (std::abs(r.clock - 2.0f) < 0.5f * kRideDt) f.speedAt2 = r.speed();
        if (std::abs(r.clock - 5.0f) < 0.5f * kRideDt) f.speedAt5 = r.speed();
        f.topSpeed = std::max(f.topSpeed, r.speed());
    }
    return f;
}

// Metres from the brake going on at `from` m/s to standing still; negative when it never stops.
inline float measureStop(float from = 8.0f) {
    ProvingRide r("proving_flat");
    if (!r.ok() || !r.accelerateTo(from)) return -1.0f;
    r.hold(Key::Up, false);
    r.hold(Key::Down);
    const float start = r.position().z;
    if (!r.rideUntil([&] { return std::abs(r.speed()) < 0.05f; }, 6.0f) || r.crashed()) return -1.0f;
    return r.position().z - start;
}

// How a step is ridden. With technique the rider weights the fork forward `preload` metres before
// the face (front wheel to face), pulls back `pull` metres before it so that the fork springs the
// front up, and goes forward again once the front wheel is over the top.
struct StepApproach {
    float speed = 4.0f;  // m/s at which the throttle stays held into the step
    bool technique = false;
    float preload = 1.6f;
    float pull = 0.5f;
};

inline bool overTheStep(ProvingRide& r, float top) {
    return r.rearWheel().z > kFactStepFace + 0.6f && r.rearWheel().y > top + kWheelRest - 0.1f &&
           r.frontWheel().y > top + kWheelRest - 0.1f;
}

inline bool climbsStep(int centimetres, const StepApproach& a, std::string* record = nullptr) {
    ProvingRide r(factScene("step", centimetres));
    if (!r.ok()) return false;
    r.record = record;
    const float top = centimetres / 100.0f;
    // Up to speed, then held there until the front wheel reaches the preload point.
    r.hold(Key::Up);
    const float lookout = a.technique ? a.preload : 1.0f;
    const bool reached = r.rideUntil(
        [&] {
            r.hold(Key::Up, r.speed() < a.speed);
            return r.frontWheel().z > kFactStepFace - lookout - kWheelRest;
        },
        20.0f);
    if (!reached) return false;
    r.hold(Key::Up);
    if (a.technique) {
        if (a.preload > a.pull) r.lean(+1);
        r.rideUntil([&] { return r.frontWheel().z > kFactStepFace - a.pull - kWheelRest; }, 2.0f);
        r.lean(-1);
        r.rideUntil([&] { return r.frontWheel().z > kFactStepFace + 0.1f || r.crashed(); }, 2.0f);
        r.lean(+1);
    }
    const bool over = r.rideUntil([&] { return overTheStep(r, top) || r.crashed(); }, 5.0f);
    r.lean(0);
    r.ride(1.0f);
    if (record) *record += std::to_string(r.frames + 1) + " end\n";
    return over && !r.crashed() && overTheStep(r, top);
}

// The highest of the fact steps climbed by any of the given approaches, metres (0: none). Taken
// from the lowest up, to the first height that none of them climbs.
inline float highestStep(const std::vector<StepApproach>& approaches, int fromCm = 40, int toCm = 120) {
    float highest = 0.0f;
    for (int cm = fromCm; cm <= toCm; cm += 10) {
        const bool climbed = std::any_of(approaches.begin(), approaches.end(),
                                         [&](const StepApproach& a) { return climbsStep(cm, a); });
        if (!climbed) break;
        highest = cm / 100.0f;
    }
    return highest;
}

inline std::vector<StepApproach> throttleApproaches() {
    std::vector<StepApproach> list;
    for (float v : {2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 11.0f}) list.push_back({v, false});
    return list;
}

// A wheelie into the face from a run-up (no preload: it starts with the pull), or the fork
// pressed down first.
inline std::vector<StepApproach> techniqueApproaches() {
    std::vector<StepApproach> list;
    for (float v : {3.0f, 4.0f, 5.0f, 6.0f})
        for (float pull : {3.0f, 2.0f, 1.4f, 1.0f, 0.7f, 0.4f, 0.1f})
            for (float ahead : {0.0f, 0.6f, 1.2f}) list.push_back({v, true, pull + ahead, pull});
    return list;
}

// Off the 1 m kicker at full throttle from rest, the lean thrown as the front wheel leaves the lip
// (`past` metres beyond it, the rear wheel still on the ramp) and held until the bike comes down.
struct KickerFlight {
    float gap = 0.0f;           // m from the lip to where the bike falls back to the lip's height
    float liftSpeed = 0.0f;     // m/s at the lip
    float landingPitch = 0.0f;  // degrees at the first touch of the ground beyond
    bool landed = false;        // touched down without a crash
};
inline KickerFlight flyKicker(int way, float past = 0.2f) {
    KickerFlight f;
    ProvingRide r("proving_kicker");
    if (!r.ok()) return f;
    r.hold(Key::Up);
    if (!r.rideUntil([&] { return r.frontWheel().z > kKickerLip + past; }, 15.0f)) return f;
    r.lean(way);
    if (!r.rideUntil([&] { return r.rearWheel().z > kKickerLip; }, 3.0f)) return f;
    f.liftSpeed = r.speed();
    const float lipHeight = kKickerHeight + kWheelRest;
    bool gapTaken = false;
    const bool down = r.rideUntil(
        [&] {
            const float lowest = std::min(r.rearWheel().y, r.frontWheel().y);
            if (!gapTaken && lowest < lipHeight) {
                gapTaken = true;
                f.gap = std::min(r.rearWheel().z, r.frontWheel().z) - kKickerLip;
            }
            f.landingPitch = r.pitch();
            return lowest < kWheelRest + 0.02f || r.crashed();
        },
        6.0f);
    r.lean(0);
    r.ride(1.5f);
    f.landed = down && !r.crashed();
    return f;
}

// Off a fact ledge at a coasting `speed`, lean neutral: true when the rider is still on 2 s later.
inline bool survivesLedge(int centimetres, float speed = 4.0f) {
    ProvingRide r(factScene("ledge", centimetres));
    if (!r.ok() || !r.accelerateTo(speed)) return false;
    r.hold(Key::Up, false);
    if (!r.rideUntil([&] { return r.rearWheel().z > kFactLedgeEdge || r.crashed(); }, 4.0f)) return false;
    r.rideUntil([&] { return std::min(r.rearWheel().y, r.frontWheel().y) < kWheelRest + 0.05f || r.crashed(); }, 4.0f);
    r.ride(2.0f);
    return !r.crashed();
}

inline float highestLedge(float speed = 4.0f) {
    float highest = 0.0f;
    for (int cm : {150, 250, 350, 500, 700})
        if (survivesLedge(cm, speed)) highest = cm / 100.0f;
    return highest;
}

// Dropped level from rest with the wheels 1.5 m above the ground, no input.
struct FallFacts {
    float wheelHop = 0.0f;     // m: highest a wheel leaves the ground after its first touch
    float frameRebound = 0.0f; // m: highest the frame rises after its lowest point, above where it settles
    float compression = 0.0f;  // m: how far the frame sank below where it settles
    int bounces = 0;           // times a wheel left the ground again after its first touch
    bool crashed = false;
};
inline FallFacts measureFall() {
    FallFacts f;
    ProvingRide r("proving_fall");
    if (!r.ok()) return f;
    bool touched[2] = {false, false}, up[2] = {false, false};
    float lowestFrame = 1e9f, highestAfterLowest = -1e9f;
    for (int i = 0; i < 4 * 60; ++i) {
        r.frame();
        const float height[2] = {r.rearWheel().y - kWheelRest, r.frontWheel().y - kWheelRest};
        for (int w = 0; w < 2; ++w) {
            if (!touched[w]) {
                touched[w] = height[w] < 0.01f;
                continue;
            }
            f.wheelHop = std::max(f.wheelHop, height[w]);
            if (!up[w] && height[w] > 0.01f) {
                up[w] = true;
                ++f.bounces;
            } else if (up[w] && height[w] < 0.005f) {
                up[w] = false;
            }
        }
        if (!touched[0] && !touched[1]) continue;
        const float y = r.position().y;
        if (y < lowestFrame) {
            lowestFrame = y;
            highestAfterLowest = y;
        }
        highestAfterLowest = std::max(highestAfterLowest, y);
    }
    const float settled = r.position().y;
    f.frameRebound = std::max(0.0f, highestAfterLowest - settled);
    f.compression = settled - lowestFrame;
    f.crashed = r.crashed();
    return f;
}

// Seconds from a full back lean at 8 m/s to the rider touching the ground; negative if never.
inline float measureLoopOut() {
    ProvingRide r("proving_flat");
    if (!r.ok() || !r.accelerateTo(8.0f)) return -1.0f;
    r.lean(-1);
    const float from = r.clock;
    if (!r.rideUntil([&] { return r.crashed(); }, 5.0f)) return -1.0f;
    return r.crashTime - from;
}

} // namespace tt::test
