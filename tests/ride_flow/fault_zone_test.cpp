// Leaving the rideable course is a fall, and nothing lets the rig fall out of the world.
#include <algorithm>
#include <cmath>

#include "platform/physics/rigid_body.h"
#include "ride/fault_zone.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

struct FaultZones : ::testing::Test, RideFlow {
    void loadShipped(const std::string& level) {
        ASSERT_TRUE(engine->loadSceneNow(level)) << engine->log().history().back();
        runFrames(1);
    }
    float frameY() { return container().worldPosition().y; }
};

// Dropped where a rider can end up: upright in a pit, off either end, under the course.
TEST_F(FaultZones, ARigDroppedOffTheCourseFallsWithinASecondAndRespawns) {
    struct Case {
        const char* name;
        Vec3 at;  // where the rig is put, upright and at rest
    };
    // level1Training1: a gap from z 30 to 33 over a pit whose floor is at -3; the course runs
    // from z -8 to 122.
    const Case cases[] = {
        {"in the pit", {0.0f, -2.6f, 31.5f}},
        {"past the end", {0.0f, 0.35f, 123.5f}},
        {"behind the start", {0.0f, 0.35f, -9.5f}},
        {"under the course", {0.0f, -6.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadShipped("level1Training1");
        container().setWorldPosition(c.at);
        ASSERT_TRUE(runUntil([&] { return state() == GameState::FallingPause; }, 60)) << "no fall; rig at y "
                                                                                       << frameY();
        EXPECT_EQ(rig().crashCount(), 1);
        // Read as it is put down: the sprung rig then settles a few centimetres back on its own.
        ASSERT_TRUE(runUntil([&] { return rig().respawnCount() == 1; }, 240));
        EXPECT_NEAR(rigZ(), -1.4f, 0.01f);
    }
}

TEST_F(FaultZones, FallingShortOfAGapEndsInACrashNotAWait) {
    loadShipped("level1Training1");
    // A timid ride at a walking pace off the kicker (z 27 to 30) into the pit it should clear.
    ASSERT_TRUE(runUntil([&] {
        player->hold(Key::Up, container().get<RigidBody>()->velocity().z < 2.0f);
        return state() == GameState::FallingPause;
    }, 30 * 60)) << "rig at z " << rigZ() << " y " << frameY();
    EXPECT_GT(rigZ(), 29.0f);
    EXPECT_LT(rigZ(), 34.0f);
}

// The rig is braked behind the finish whatever the rider holds; it stays on the course.
TEST_F(FaultZones, PastTheFinishTheBikeIsHeldOnTheCourse) {
    load("level0Training0");
    ASSERT_TRUE(rideToFinish());
    player->hold(Key::Up);
    float lowest = frameY();
    for (int i = 0; i < 30 * 60; ++i) {
        runFrames(1);
        lowest = std::min(lowest, frameY());
    }
    EXPECT_GT(lowest, 0.0f) << "below the sand";
    EXPECT_LT(rigZ(), 90.0f) << "off the end of the course";
    EXPECT_LT(std::abs(container().get<RigidBody>()->velocity().z), 0.05f);
    EXPECT_EQ(state(), GameState::Success);
    EXPECT_EQ(rig().crashCount(), 0);
}

}  // namespace
}  // namespace tt::test
