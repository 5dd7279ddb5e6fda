#include "physics_fixture.h"

namespace tt::physics_test {
namespace {

// A limb hanging from a cone-twist joint at the world, its axis pointing down.
class RagdollJointTest : public PhysicsFixture {
protected:
    RagdollJointTest() {
        Node* n = node("limb", Vec3(0, 2, 0));
        limb = body(n, 2.0f);
        auto* c = n->add<CapsuleCollider>();
        c->setRadius(0.05f);
        c->setHeight(0.6f);
        c->setCenter(Vec3(0, -0.3f, 0));
        joint = n->add<RagdollJoint>();
        joint->setAxis(Vec3(0, -1, 0));
        joint->setSwingAxis(Vec3(1, 0, 0));
        joint->setTwistLimits(-10.0f, 50.0f);
        joint->setSwingLimits(30.0f, 30.0f);
    }

    // Degrees turned about the limb's own axis since the start.
    float twist() const {
        const Quat q = limb->node().worldRotation();
        const Vec3 axis(0, -1, 0);
        return 2.0f * std::atan2(glm::dot(Vec3(q.x, q.y, q.z), axis), q.w) * 180.0f / kPi;
    }
    // Degrees between the limb's axis and straight down.
    float swing() const {
        const Vec3 down = limb->node().worldRotation() * Vec3(0, -1, 0);
        return std::acos(std::clamp(-down.y, -1.0f, 1.0f)) * 180.0f / kPi;
    }

    RigidBody* limb = nullptr;
    RagdollJoint* joint = nullptr;
};

TEST_F(RagdollJointTest, TwistStopsAtTheLimitOnEachSide) {
    for (int i = 0; i < 100; ++i) {
        limb->addTorque(Vec3(0, -2, 0));  // about the limb's axis, the positive way
        step();
    }
    EXPECT_NEAR(twist(), 50.0f, 4.0f);
    for (int i = 0; i < 150; ++i) {
        limb->addTorque(Vec3(0, 2, 0));
        step();
    }
    EXPECT_NEAR(twist(), -10.0f, 4.0f);
}

TEST_F(RagdollJointTest, SwingStaysInsideTheCone) {
    limb->setAngularVelocity(Vec3(0, 0, 5));
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        step();
        widest = std::max(widest, swing());
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 34.0f);
    // The joint holds the limb's top where it was.
    EXPECT_NEAR(glm::distance(limb->node().worldPosition(), Vec3(0, 2, 0)), 0.0f, 0.01f);
}

} // namespace
} // namespace tt::physics_test
