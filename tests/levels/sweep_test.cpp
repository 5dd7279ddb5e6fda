// Rides every course in many simple ways: the throttle let go at several distances before each
// obstacle, several throttle duty cycles, the lean held back or forward. Wherever a ride stops
// going forward (10 s on the throttle without a crash), scripted rocking must free the bike, and
// no ride may end in a pit or out of the world. ctest runs a short form; TT_LEVEL_SWEEP=long
// rides every way on every course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "levels/course_probe.h"
#include "levels/shipped_levels.h"
#include "levels/rocker.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"
#include "support/engine_fixture.h"

namespace tt::test {
namespace {

struct Way {
    const char* name;
    float letGoBefore;  // metres before each obstacle the throttle is let go, negative: never
    float duty;         // share of each second on the throttle
    int lean;           // -1 held back, 1 held forward
};
const Way kWays[] = {
    {"let go 1 m before", 1.0f, 1.0f, 0}, {"let go 3 m before", 3.0f, 1.0f, 0},
    {"let go 6 m before", 6.0f, 1.0f, 0}, {"throttle 30%", -1.0f, 0.3f, 0},
    {"throttle 60%", -1.0f, 0.6f, 0},     {"lean back", -1.0f, 1.0f, -1},
    {"lean forward", -1.0f, 1.0f, 1},
};
constexpr int kWayCount = sizeof kWays / sizeof kWays[0];

struct Tally {
    int tried = 0, freed = 0, freedByFall = 0, trappedInPit = 0, heldNoWayOut = 0, outOfWorld = 0;
};

bool longSweep() {
    const char* e = std::getenv("TT_LEVEL_SWEEP");
    return e && std::string(e) == "long";
}

constexpr float kStall = 3.0f;        // seconds without progress before the throttle is tried
constexpr float kProve = 10.0f;       // seconds on the throttle that make a stop
constexpr float kRockFor = 20.0f;     // seconds of rocking allowed to free the bike
constexpr float kProgress = 0.3f;     // metres that count as going forward
constexpr float kPitBelow = -0.5f;    // a frame this low stands in a pit: every course's ground is at 0 or above
constexpr float kOutOfWorld = -12.0f;  // below the catch floor

class Sweep : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fx.engine->loadSceneNow(GetParam()));
        bike = fx.scene().find("bikeAndPilotePrefab")->get<bikeController>();
        fx.runFrames(1);
        float finish = 0.0f;
        for (Node* n : fx.scene().findAllWithTag("finishLine")) finish = n->worldPosition().z;
        findObstacles(finish);
    }
    // Where the ground changes height by more than a hand's breadth within a metre.
    void findObstacles(float finish) {
        obstacles.clear();
        const CourseProbe probe(fx.scene(), -10.0f, finish + 5.0f);
        const auto h = probe.profile(-8.0f, finish, 0.0f, 3.0f, 1.0f);
        const std::size_t metre = static_cast<std::size_t>(1.0f / CourseProbe::step);
        for (std::size_t k = metre; k < h.size(); ++k) {
            if (h[k] == CourseProbe::none || h[k - metre] == CourseProbe::none) continue;
            if (std::abs(h[k] - h[k - metre]) < 0.15f) continue;
            const float z = -8.0f + static_cast<float>(k - metre) * CourseProbe::step;
            if (obstacles.empty() || z > obstacles.back() + 3.0f) obstacles.push_back(z);
        }
    }
    Vec3 rig() const { return bike->frameContainer->worldPosition(); }
    void hold(const RiderCommand& c) {
        InputState& in = fx.engine->input();
        in.setKey(Key::Up, c.throttle);
        in.setKey(Key::Down, c.brake);
        in.setKey(Key::Left, c.leanBack);
        in.setKey(Key::Right, c.leanForward);
    }
    RiderCommand wayCommand(const Way& way, float t) const {
        RiderCommand c;
        c.throttle = std::fmod(t, 1.0f) < way.duty;
        const float front = bike->frontWheel->worldPosition().z;
        if (way.letGoBefore >= 0.0f)
            for (float o : obstacles)
                if (front > o - way.letGoBefore && front < o + 0.5f) c.throttle = false;
        c.leanBack = way.lean < 0;
        c.leanForward = way.lean > 0;
        return c;
    }
    enum class Phase { Riding, Proving, Rocking };
    struct RideState {
        Phase phase = Phase::Riding;
        float best = 0.0f, lastProgress = 0.0f, phaseStart = 0.0f, stopZ = 0.0f;
    };
    bool followStops(RideState& r, float t, const char* way, Tally& tally);
    void ride(const Way& way, Tally& tally);

    EngineFixture fx;
    bikeController* bike = nullptr;
    std::vector<float> obstacles;
};

// Where a ride stands between going forward, proving a stop and rocking; false when it has ended.
bool Sweep::followStops(RideState& r, float t, const char* way, Tally& tally) {
    if (rig().z > r.best + kProgress) {
        r.best = rig().z;
        r.lastProgress = t;
        if (r.phase == Phase::Proving) r.phase = Phase::Riding;
    }
    if (r.phase == Phase::Riding && t - r.lastProgress > kStall) {
        r.phase = Phase::Proving;
        r.phaseStart = t;
    } else if (r.phase == Phase::Proving && t - r.phaseStart > kProve) {
        if (rig().y < kPitBelow) {
            ++tally.trappedInPit;
            ADD_FAILURE() << way << ": trapped in a pit at z " << rig().z;
            return false;
        }
        r.phase = Phase::Rocking;
        r.phaseStart = t;
        r.stopZ = rig().z;
    } else if (r.phase == Phase::Rocking) {
        if (rig().z > r.stopZ + 1.0f) {
            ++tally.freed;
            r.phase = Phase::Riding;
            r.best = rig().z;
            r.lastProgress = t;
        } else if (t - r.phaseStart > kRockFor) {
            ++tally.heldNoWayOut;
            ADD_FAILURE() << way << ": held with no way out at z " << r.stopZ;
            return false;
        }
    }
    return true;
}

void Sweep::ride(const Way& way, Tally& tally) {
    ++tally.tried;
    const Rocker rocker;
    const float limit = bike->timerStartTime > 0 ? static_cast<float>(bike->timerStartTime) + 5.0f : 120.0f;
    const float dt = 1.0f / 60.0f;
    RideState r;
    r.best = rig().z;
    for (float t = 0.0f; t < limit; t += dt) {
        const GameState s = bike->gameState;
        if (s == GameState::Success || s == GameState::Over) return;
        if (rig().y < kOutOfWorld) {
            ++tally.outOfWorld;
            ADD_FAILURE() << way.name << ": out of the world at z " << rig().z;
            return;
        }
        if (s == GameState::FallingPause) {
            if (r.phase == Phase::Rocking) ++tally.freedByFall;
            r.phase = Phase::Riding;
            hold({});
            fx.runFrames(1);
            r.best = rig().z;
            r.lastProgress = t;
            continue;
        }
        if (!followStops(r, t, way.name, tally)) return;
        RiderCommand c;
        if (r.phase == Phase::Riding) c = wayCommand(way, t);
        else if (r.phase == Phase::Proving) c.throttle = true;
        else c = rocker.at(t - r.phaseStart);
        hold(c);
        fx.runFrames(1);
    }
}

TEST_P(Sweep, EveryStopCanBeRockedFree) {
    const auto levels = shippedLevels();
    const int index = static_cast<int>(std::find(levels.begin(), levels.end(), GetParam()) - levels.begin());
    std::vector<const Way*> ways;
    if (longSweep()) {
        for (const Way& w : kWays) ways.push_back(&w);
    } else if (index % 5 == 0) {
        ways.push_back(&kWays[(index / 5) % kWayCount]);  // twelve courses, one way each, every way met
    } else {
        GTEST_SKIP() << "in the long sweep only (TT_LEVEL_SWEEP=long)";
    }
    Tally tally;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        if (i > 0) SetUp();  // a fresh load for each ride
        ride(*ways[i], tally);
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::printf("[ sweep ] %s tried %d, caught and freed %d (%d by a fall), trapped in a pit %d, held with no way "
                "out %d, out of the world %d\n",
                GetParam().c_str(), tally.tried, tally.freed + tally.freedByFall, tally.freedByFall,
                tally.trappedInPit, tally.heldNoWayOut, tally.outOfWorld);
}

INSTANTIATE_TEST_SUITE_P(AllChapters, Sweep, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tt::test
