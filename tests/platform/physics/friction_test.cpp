#include "physics_fixture.h"

namespace tt::physics_test {
namespace {

using Mode = PhysicMaterialCombine;

// tan θ = 0.5: a block stays on it exactly when its friction exceeds 0.5.
const float kSlope = std::atan(0.5f) * 180.0f / kPi;

class SlopeFriction : public PhysicsFixture {
protected:
    struct Block {
        RigidBody* body;
        BoxCollider* collider;
        Vec3 start;
        Vec3 downhill;
    };

    BoxCollider* slope(const PhysicMaterial& m) {
        Node* n = staticBox("slope", Vec3(0, 0, 0), Vec3(4, 0.2f, 12), kSlope);
        auto* c = n->get<BoxCollider>();
        c->setMaterial(m);
        return c;
    }

    Block blockOnSlope(const PhysicMaterial& m) {
        const Quat tilt = quatFromEulerDegrees(Vec3(kSlope, 0, 0));
        Node* n = node("block", tilt * Vec3(0, 0.2005f, 0));
        n->setWorldRotation(tilt);
        RigidBody* b = body(n, 2.0f);
        auto* c = n->add<BoxCollider>();
        c->setSize(Vec3(0.5f, 0.2f, 0.5f));
        c->setMaterial(m);
        return {b, c, n->worldPosition(), tilt * Vec3(0, 0, 1)};
    }

    static float travelled(const Block& b) { return glm::dot(b.body->node().worldPosition() - b.start, b.downhill); }

    // Distance slid from rest in t seconds with friction μ, or 0 when it holds.
    static float slideFromRest(float mu, float t) {
        const float a = kGravity * (std::sin(radians(kSlope)) - mu * std::cos(radians(kSlope)));
        return a > 0.0f ? 0.5f * a * t * t : 0.0f;
    }
};

struct CombineCase {
    float ground;
    Mode groundMode;
    float block;
    Mode blockMode;
    float combined;  // worked out by hand from the winning mode
};

class CombineModes : public SlopeFriction, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(CombineModes, BlockSlidesOrStaysAsTheWinningModeSays) {
    const CombineCase c = GetParam();
    slope(friction(c.ground, c.ground, c.groundMode));
    Block b = blockOnSlope(friction(c.block, c.block, c.blockMode));
    step(75);
    const float expected = slideFromRest(c.combined, 1.5f);
    if (expected == 0.0f) EXPECT_LT(std::abs(travelled(b)), 0.01f);
    else EXPECT_NEAR(travelled(b), expected, 0.15f * expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CombineModes,
    ::testing::Values(
        CombineCase{0.4f, Mode::Average, 0.9f, Mode::Average, 0.65f},     // (0.4 + 0.9) / 2: holds
        CombineCase{0.4f, Mode::Average, 0.9f, Mode::Minimum, 0.4f},      // minimum beats average
        CombineCase{0.4f, Mode::Average, 0.9f, Mode::Multiply, 0.36f},    // multiply beats average
        CombineCase{0.3f, Mode::Maximum, 0.6f, Mode::Average, 0.6f},      // maximum beats average: holds
        CombineCase{1.2f, Mode::Minimum, 0.45f, Mode::Multiply, 0.54f},   // multiply beats minimum: holds
        CombineCase{0.4f, Mode::Maximum, 0.9f, Mode::Minimum, 0.9f},      // maximum beats minimum: holds
        CombineCase{0.4f, Mode::Multiply, 0.9f, Mode::Maximum, 0.9f},     // maximum beats multiply: holds
        CombineCase{0.3f, Mode::Average, 0.6f, Mode::Average, 0.45f}));   // average alone: slides

TEST_F(SlopeFriction, StaticFrictionHoldsWhatDynamicFrictionLetsSlide) {
    const PhysicMaterial grippy = friction(0.7f, 0.3f, Mode::Average);
    slope(grippy);
    Block resting = blockOnSlope(grippy);
    step(75);
    EXPECT_LT(std::abs(travelled(resting)), 0.01f);

    // Pushed, the same block goes on sliding and gains speed: μd = 0.3 is below tan θ.
    resting.body->setVelocity(resting.downhill * 1.0f);
    const Vec3 from = resting.body->node().worldPosition();
    step(50);
    const float a = kGravity * (std::sin(radians(kSlope)) - 0.3f * std::cos(radians(kSlope)));
    EXPECT_NEAR(glm::dot(resting.body->node().worldPosition() - from, resting.downhill), 1.0f + 0.5f * a, 0.1f);
}

TEST_F(SlopeFriction, SlidingBlockStopsWhereDynamicFrictionSays) {
    Node* floor = ground();
    floor->get<BoxCollider>()->setMaterial(friction(0.7f, 0.3f, Mode::Average));
    RigidBody* b = dynamicBox("block", Vec3(0, 0.1005f, 0), Vec3(0.5f, 0.2f, 0.5f), 2.0f);
    b->node().get<BoxCollider>()->setMaterial(friction(0.7f, 0.3f, Mode::Average));
    step(5);
    b->setVelocity(Vec3(0, 0, 3));
    step(100);
    // v² / (2 μd g) = 9 / 5.886; with μs it would stop at 0.66 m.
    EXPECT_NEAR(b->node().worldPosition().z, 9.0f / (2.0f * 0.3f * kGravity), 0.06f);
    EXPECT_LT(glm::length(b->velocity()), 1e-3f);
}

TEST_F(SlopeFriction, MaterialChangedAtRunTimeActsOnTheContactItHas) {
    slope(friction(0.9f, 0.9f, Mode::Average));
    Block b = blockOnSlope(friction(0.9f, 0.9f, Mode::Average));
    step(25);
    EXPECT_LT(std::abs(travelled(b)), 0.01f);
    b.collider->setMaterial(friction(0.1f, 0.1f, Mode::Minimum));
    const float before = travelled(b);
    step(50);
    const float expected = slideFromRest(0.1f, 1.0f);
    EXPECT_NEAR(travelled(b) - before, expected, 0.1f * expected);
}

} // namespace
} // namespace tt::physics_test
