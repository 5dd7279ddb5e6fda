/*
 * Shoots bodies of four shapes at a thin wall to check that continuous detection stops them at any
 * tested speed. The fixture removes gravity and places the wall, shoot builds and launches a body
 * along +z, and the tests follow its z from step to step. A last shot with discrete detection must
 * pass through, which shows that the wall really can be missed.
 */
#include "physics_fixture.h"

#include "platform/physics/collision_mesh.h"

namespace tt::physics_test {
namespace {

// A 0.2 m wall across z = 0: its near face at z = -0.1.
constexpr float kWallFront = -0.1f;
constexpr float kWallBack = 0.1f;

enum class Shape { Wheel, WheelMesh, LimbAcross, LimbEndOn };

struct ShotCase {
    Shape shape;
    float speed;
};

std::string shapeName(Shape s) {
    switch (s) {
    case Shape::Wheel: return "Wheel";
    case Shape::WheelMesh: return "WheelMesh";
    case Shape::LimbAcross: return "LimbAcross";
    case Shape::LimbEndOn: return "LimbEndOn";
    }
    return "";
}

class ContinuousDetection : public PhysicsFixture {
protected:
    ContinuousDetection() {
        // Without gravity the body keeps to the line x = y = 0 and meets the wall head on at any
        // speed.
        world().setGravity(Vec3(0.0f));
        staticBox("wall", Vec3(0, 0, 0), Vec3(4, 4, kWallBack - kWallFront));
    }

    RigidBody* shoot(Shape shape, float speed, float startZ, CollisionDetection mode) {
        Node* n = node(shapeName(shape), Vec3(0, 0, startZ));
        RigidBody* b = body(n, 2.0f);
        switch (shape) {
        case Shape::Wheel: n->add<SphereCollider>()->setRadius(0.35f); break;
        case Shape::WheelMesh: {
            auto* m = n->add<MeshCollider>();
            m->setMesh(cylinderMesh(0.35f, 0.1f, 24, 0));
            m->setConvex(true);
            break;
        }
        case Shape::LimbAcross:
        case Shape::LimbEndOn: {
            auto* c = n->add<CapsuleCollider>();
            c->setRadius(0.05f);
            c->setHeight(0.3f);
            // Direction 0 lays the capsule along x, across the flight; 2 points it along z, so it
            // arrives end first.
            c->setDirection(shape == Shape::LimbAcross ? 0 : 2);
            break;
        }
        }
        b->setCollisionDetection(mode);
        b->setVelocity(Vec3(0, 0, speed));
        return b;
    }
};

class ContinuousShot : public ContinuousDetection, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ContinuousShot, StopsAtTheThinWall) {
    const ShotCase c = GetParam();
    // Three starting points, so the wall falls at different places within a step.
    for (float start : {-3.0f, -3.37f, -3.71f}) {
        RigidBody* b = shoot(c.shape, c.speed, start, CollisionDetection::Continuous);
        float furthest = start;
        // 150 steps are 3 s, enough for the slowest shot: 2 m/s covers 6 m, and the furthest start
        // is 3.71 m away.
        for (int i = 0; i < 150; ++i) {
            step();
            // The maximum over all steps is kept, so a body that crossed and came back would still
            // be noticed.
            furthest = std::max(furthest, b->node().worldPosition().z);
        }
        EXPECT_LT(furthest, kWallFront) << "from " << start;
        // Removed at once, or the next shot would run into this body at the wall.
        scene().destroyImmediately(&b->node());
    }
}

std::vector<ShotCase> shots() {
    std::vector<ShotCase> out;
    for (Shape s : {Shape::Wheel, Shape::WheelMesh, Shape::LimbAcross, Shape::LimbEndOn})
        for (float v : {2.0f, 5.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f}) out.push_back({s, v});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Speeds, ContinuousShot, ::testing::ValuesIn(shots()), [](const auto& info) {
    // The cast gives names such as WheelAt2, since a decimal point is not allowed in a test name.
    // Speeds must differ in their whole part to keep names unique.
    return shapeName(info.param.shape) + "At" + std::to_string(static_cast<int>(info.param.speed));
});

TEST_F(ContinuousDetection, WithoutItTheLimbPassesThroughAtSpeed) {
    // The wall is thin enough to be missed: the test above would see a failure.
    RigidBody* b = shoot(Shape::LimbAcross, 80.0f, -3.0f, CollisionDetection::Discrete);
    // At 80 m/s a step covers 1.6 m: the centre goes from -3 to -1.4 and then to 0.2, where the
    // radius of 0.05 already clears the far face.
    step(10);
    EXPECT_GT(b->node().worldPosition().z, kWallBack);
}

} // namespace
} // namespace tt::physics_test
