// Every level of the five chapters: it loads, its course is marked and timed as a level must be,
// the rig stands still before the start, and the test autopilot rides it to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "levels/autopilot.h"
#include "levels/course_probe.h"
#include "levels/shipped_levels.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"
#include "ride/fall_handler.h"
#include "support/engine_fixture.h"

namespace tt::test {
namespace {

constexpr float kAxleHeight = 0.35f;  // of the rig standing on the ground

bool isTraining(const std::string& name) { return name.find("Training") != std::string::npos; }

// Each test gets its own engine with the level named by the parameter loaded into it. A ride goes
// round in a fixed order: `view` reads the rig, the autopilot decides, `apply` sets the keys and
// `frame` runs the game on them.
class Level : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fx.engine->loadSceneNow(GetParam()));
        Node* rig = fx.scene().find("bikeAndPilotePrefab");
        ASSERT_NE(rig, nullptr);
        bike = rig->get<bikeController>();
        ASSERT_NE(bike, nullptr);
        // Goes through the counting `frame`, so `framesRun` is 1 when a test body begins and the
        // first keys of a ride are recorded for frame 2.
        frame();
    }
    // Sorted along the course, so index 0 is the line met first. Empty when no node has the tag.
    std::vector<float> linesZ(const char* tag) {
        std::vector<float> z;
        for (Node* node : fx.scene().findAllWithTag(tag)) z.push_back(node->worldPosition().z);
        std::sort(z.begin(), z.end());
        return z;
    }
    Vec3 rigPosition() { return bike->frameContainer->worldPosition(); }
    RiderView view() {
        Node& frame = *bike->frameContainer;
        const Vec3 forward = frame.worldRotation() * Vec3(0, 0, 1);
        RiderView v;
        v.speed = frame.get<RigidBody>()->velocity().z;
        v.climb = frame.get<RigidBody>()->velocity().y;
        // atan2 takes the sign of z into account, so the angle goes past 90 when the bike tips
        // over backwards: a forward of (0, 0.5, -0.87) gives 150, not 30.
        v.pitch = std::atan2(forward.y, forward.z) * 57.29578f;
        v.rear = bike->backWheel->worldPosition();
        v.front = bike->frontWheel->worldPosition();
        v.rearGrounded = bike->isBackWheelGrounded;
        v.frontGrounded = bike->isFrontWheelGrounded;
        return v;
    }
    // Holds the keys of the command; with a recording open, writes each change as an input-file
    // line for the frame about to run, so the ride can be watched with `tideline --inputs`.
    void apply(const RiderCommand& c, std::FILE* recording) {
        // This array and `names` are read by the same index, so a key and its name must keep the
        // same place in both.
        const std::pair<Key, bool> keys[] = {{Key::Up, c.throttle}, {Key::Down, c.brake}, {Key::Left, c.leanBack},
                                             {Key::Right, c.leanForward}};
        const char* names[] = {"up", "down", "left", "right"};
        InputState& in = fx.engine->input();
        for (int i = 0; i < 4; ++i) {
            // `held` still tells the state of the frame before, so this must come ahead of
            // `setKey`; after it no change would show.
            if (recording && in.held(keys[i].first) != keys[i].second)
                std::fprintf(recording, "%d key %s %s\n", framesRun + 1, names[i], keys[i].second ? "down" : "up");
            in.setKey(keys[i].first, keys[i].second);
        }
    }
    // A recorded ride must advance through this and not `fx.runFrames`, or the frame numbers in
    // the file fall behind.
    void frame() {
        fx.runFrames(1);
        ++framesRun;
    }

    EngineFixture fx;
    bikeController* bike = nullptr;
    int framesRun = 0;
};

TEST_P(Level, IsMarkedTimedAndStandsStillBeforeTheStart) {
    const auto start = linesZ("startLine"), finish = linesZ("finishLine"), checkpoints = linesZ("checkpoint");
    // Fatal, because `start[0]` and `finish[0]` are read below.
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_LT(start[0], finish[0]);
    EXPECT_GE(checkpoints.size(), 1u);
    EXPECT_LE(checkpoints.size(), 4u);
    for (float z : checkpoints) {
        EXPECT_GT(z, start[0]);
        EXPECT_LT(z, finish[0]);
    }
    // A respawn rebuilds the rig 1.4 m before the line, at the line's height: the wheels must
    // stand on level ground there.
    CourseProbe probe(fx.scene(), start[0] - 10.0f, finish[0] + 10.0f);
    for (const char* tag : {"startLine", "checkpoint", "finishLine"}) {
        for (Node* line : fx.scene().findAllWithTag(tag)) {
            const Vec3 p = line->worldPosition();
            // Rear wheel, front wheel and the line itself: for a line at z 50 the ground is read
            // at 47.94, 49.26 and 50.
            for (float wheel : {-1.4f - 0.66f, -1.4f + 0.66f, 0.0f}) {
                // Both ends are the same z, which asks for a single sample. The climb of 0.1 m
                // keeps things overhead from counting as ground, and a hole gives `none`, which
                // fails the check.
                const float ground = probe.profile(p.z + wheel, p.z + wheel, p.y, 0.1f, 1.0f).at(0);
                EXPECT_NEAR(ground, p.y - kAxleHeight, 0.03f) << line->name() << " at z " << p.z << ", wheel at "
                                                              << wheel;
            }
        }
    }
    // Zero marks a course without a countdown. Elsewhere the medal times must tighten from bronze
    // to gold, and bronze may not exceed the countdown.
    if (isTraining(GetParam())) {
        EXPECT_EQ(bike->timerStartTime, 0);
    } else {
        EXPECT_GT(bike->timerStartTime, 0);
        EXPECT_LT(bike->goldTime, bike->silverTime);
        EXPECT_LT(bike->silverTime, bike->bronzeTime);
        EXPECT_LE(bike->bronzeTime, bike->timerStartTime);
    }
    // Taken one frame after the load. In the 60 frames that follow the rig may settle by less than
    // 0.1 m, but must stay short of the line.
    const Vec3 placed = rigPosition();
    fx.runFrames(60);
    EXPECT_EQ(bike->crashCount(), 0);
    EXPECT_EQ(bike->gameState, GameState::WaitingToCrossLine);
    EXPECT_TRUE(bike->isBackWheelGrounded && bike->isFrontWheelGrounded);
    EXPECT_LT(std::abs(bike->frameContainer->get<RigidBody>()->velocity().z), 0.05f);
    EXPECT_LT(glm::length(rigPosition() - placed), 0.1f);
    EXPECT_LT(bike->frontWheel->worldPosition().z, start[0]);
}

TEST_P(Level, TheAutopilotRidesItToTheFinish) {
    const float finish = linesZ("finishLine").at(0);
    CourseProbe probe(fx.scene(), -30.0f, finish + 40.0f);
    Autopilot pilot(probe);
    const bool trace = std::getenv("TT_LEVEL_TRACE") != nullptr;
    const char* folder = std::getenv("TT_LEVEL_RECORD");
    // Null when no folder is set or the file cannot be opened; the ride then goes on unrecorded.
    std::FILE* recording = folder ? std::fopen((std::string(folder) + "/" + GetParam() + ".txt").c_str(), "w") : nullptr;
    // A training course has no countdown to go by, so it gets 240 s, or 14400 frames. A countdown
    // of 90 s would give 95 s, or 5700 frames.
    const float limit = isTraining(GetParam()) ? 240.0f : static_cast<float>(bike->timerStartTime) + 5.0f;
    float runTime = 0.0f;
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
        if (bike->gameState == GameState::Success || bike->gameState == GameState::Over) break;
        // In other states, such as the pause after a fall, the pilot is not asked and the keys
        // stay as last set.
        if (bike->gameState == GameState::WaitingToCrossLine || bike->gameState == GameState::Play) {
            const RiderView v = view();
            const RiderCommand c = pilot.decide(v);
            apply(c, recording);
            if (trace)
                std::printf("%6.2f z %6.2f y %5.2f v %5.2f p %6.1f g %d%d %c%c%c%c %s\n", i / 60.0f, v.rear.z,
                            v.rear.y, v.speed, v.pitch, v.rearGrounded, v.frontGrounded, c.throttle ? 'T' : '.',
                            c.brake ? 'B' : '.', c.leanBack ? '<' : '.', c.leanForward ? '>' : '.',
                            pilot.note().c_str());
        } else if (trace) {
            std::printf("%6.2f state %d\n", i / 60.0f, static_cast<int>(bike->gameState));
        }
        frame();
        // Read in the pass where the state changes, since the next one leaves the loop. A ride
        // that does not finish keeps 0.
        if (bike->gameState == GameState::Success)
            runTime = fx.engine->time().time() - bike->timerSystemStartTime;
    }
    if (recording) {
        // Puts the end 120 frames after the last one ridden, two seconds at 60 a second.
        std::fprintf(recording, "%d end\n", framesRun + 120);
        std::fclose(recording);
    }
    EXPECT_EQ(bike->gameState, GameState::Success) << "stopped at z " << rigPosition().z << " after "
                                                   << bike->crashCount() << " crashes";
    // Past the finish, throttle held: the bike is braked to a stop on the course, not off its end.
    apply(RiderCommand{true, false, false, false}, nullptr);
    for (int i = 0; i < 6 * 60; ++i) frame();
    // Both checks are needed: a bike lying still below the course would pass the speed check
    // alone.
    EXPECT_GT(rigPosition().y, 0.0f) << "fell off the course after the finish, at z " << rigPosition().z;
    EXPECT_LT(std::abs(bike->frameContainer->get<RigidBody>()->velocity().z), 0.1f);
    // A chekpoint volume that was crossed has turned solid.
    for (chekpoint* volume : fx.scene().root().getInChildren<chekpoint>())
        EXPECT_FALSE(volume->node().get<Collider>()->isTrigger()) << volume->node().name() << " never fired";
    std::printf("[ ride ] %s %.2f s, %d crashes\n", GetParam().c_str(), runTime, bike->crashCount());
}

// The level's name becomes the end of the test's name. GoogleTest wants these unique and free of
// spaces and punctuation, which the names from `shippedLevels` are.
INSTANTIATE_TEST_SUITE_P(AllChapters, Level, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tt::test
