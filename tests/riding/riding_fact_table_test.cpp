// The riding-fact table held in ranges: each fact measured by the same scripted rides as the
// bench prints (support/proving_rides.h). A fact outside its range means the bike rides
// differently from the one the courses were designed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/input/scripted_input.h"
#include "platform/physics/spring_joint.h"
#include "support/proving_rides.h"

namespace tt::test {
namespace {

TEST(RidingFacts, LaunchReachesBoostAndTopSpeed) {
    const LaunchFacts f = measureLaunch();
    EXPECT_GE(f.boostAt, 1.0f);
    EXPECT_LE(f.boostAt, 1.4f);
    EXPECT_GE(f.speedAt2, 7.0f);
    EXPECT_GE(f.speedAt5, 9.8f);
    EXPECT_NEAR(f.topSpeed, 10.25f, 0.3f);
}

TEST(RidingFacts, StopsShortFromEightMetresPerSecond) {
    const float distance = measureStop(8.0f);
    EXPECT_GT(distance, 1.5f);
    EXPECT_LT(distance, 4.5f);
}

TEST(RidingFacts, HoldingFullBackLeanAtSpeedLoopsOut) {
    const float seconds = measureLoopOut();
    EXPECT_GT(seconds, 0.8f);
    EXPECT_LT(seconds, 2.5f);
}

TEST(RidingFacts, CoastingOffHighLedgesLandsOnTheWheels) {
    for (int cm : {150, 250, 350}) EXPECT_TRUE(survivesLedge(cm)) << cm << " cm";
}

// The lean thrown as the front wheel leaves the lip moves the centre of mass while the rear wheel
// is still on the ramp; the frame carries the pitch that gives it through the flight.
TEST(RidingFacts, TheLeanAtTheLipChoosesTheLanding) {
    const KickerFlight back = flyKicker(-1), forward = flyKicker(+1);
    EXPECT_TRUE(back.landed);
    EXPECT_TRUE(forward.landed);
    EXPECT_GE(back.landingPitch - forward.landingPitch, 15.0f)
        << "back " << back.landingPitch << " deg, forward " << forward.landingPitch << " deg";
    EXPECT_NEAR(back.liftSpeed, forward.liftSpeed, 0.5f) << "not the same run-up";
    EXPECT_GT(forward.gap, 3.5f);
    EXPECT_LT(back.gap, 5.5f);
}

TEST(RidingFacts, ADropFromOneAndAHalfMetresSoaksUpWithoutBouncing) {
    const FallFacts f = measureFall();
    EXPECT_FALSE(f.crashed);
    EXPECT_GT(f.compression, 0.05f) << "the suspension hardly moved";
    EXPECT_LE(f.frameRebound, 0.05f);
    EXPECT_LE(f.wheelHop, 0.05f);
    EXPECT_EQ(f.bounces, 0);
}

TEST(RidingFacts, ThrottleAloneCannotClimbTheTechniqueStep) {
    for (const StepApproach& a : throttleApproaches())
        EXPECT_FALSE(climbsStep(80, a)) << "held at " << a.speed << " m/s";
}

// The input file a player could play with `tideline --headless --inputs`, on the same step.
TEST(RidingFacts, TheTechniqueInputFileClimbsTheStep) {
    ProvingRide r("proving_step_080");
    ASSERT_TRUE(r.ok());
    const auto file = std::filesystem::path(TT_SOURCE_DIR) / "tests/riding/rides/step_080_technique.txt";
    InputParseResult parsed = loadInputScript(file);
    ASSERT_TRUE(parsed.ok) << parsed.message;
    const unsigned long long end = parsed.script.endFrame.value_or(600);
    r.fx.engine->setInputSource(std::make_unique<ScriptedInputSource>(std::move(parsed.script)));
    while (r.frames < end) r.frame();
    EXPECT_FALSE(r.crashed());
    EXPECT_TRUE(overTheStep(r, 0.8f)) << "rear wheel at z " << r.rearWheel().z << " y " << r.rearWheel().y;
}

// Standing still the springs hold the rig where a rigid bike would stand; a crash and a respawn
// bring a fresh fork and swingarm that stand the same way.
TEST(RidingFacts, TheSuspensionStandsAtRideHeightAndIsRebuiltByARespawn) {
    ProvingRide r("proving_flat");
    ASSERT_TRUE(r.ok());
    auto standing = [&](const char* when) {
        r.ride(2.0f);
        EXPECT_NEAR(r.position().y, kWheelRest, 0.01f) << when;
        EXPECT_NEAR(r.pitch(), 0.0f, 1.0f) << when;
        ASSERT_NE(r.fork(), nullptr) << when;
        ASSERT_NE(r.swingarm(), nullptr) << when;
        EXPECT_NEAR(r.forkTravel(), 0.0f, 0.01f) << when;
        EXPECT_NEAR(r.swingarmTravel(), 0.0f, 1.5f) << when;
    };
    standing("at the start");
    ASSERT_TRUE(r.accelerateTo(8.0f));
    r.lean(-1);
    ASSERT_TRUE(r.rideUntil([&] { return r.crashed(); }, 5.0f));
    r.lean(0);
    r.hold(Key::Up, false);
    ASSERT_TRUE(r.rideUntil([&] { return r.bike->respawnCount() > 0; }, 5.0f));
    standing("after the respawn");
    int rigs = 0;
    for (auto& child : r.bike->node().children())
        if (child->name() == "BikeAndPiloteContainerPrefab2017" && !child->destroyRequested()) ++rigs;
    EXPECT_EQ(rigs, 1);
}

} // namespace
} // namespace tt::test
