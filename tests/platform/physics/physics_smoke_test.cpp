/*
 * Drops a ball of radius 0.5 onto the ground and expects it to settle at that height, with one
 * enter and repeated stay notifications.
 */
#include "physics_fixture.h"

namespace tt::physics_test {
namespace {

class PhysicsSmoke : public PhysicsFixture {};

TEST_F(PhysicsSmoke, BallFallsAndRests) {
    ground();
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 2, 0), 0.5f, 1.0f);
    auto* log = ball->node().add<ContactLog>();
    step(150);
    EXPECT_NEAR(ball->node().worldPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(log->count("enter:ground"), 1);
    EXPECT_GT(log->count("stay:ground"), 10);
}

} // namespace
} // namespace tt::physics_test
