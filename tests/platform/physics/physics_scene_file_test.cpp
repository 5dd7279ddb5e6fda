/*
 * Loads scenes from JSON text and checks that physics fields arrive as typed values and then take
 * effect when the world is stepped. One test reads a jointed rig back and lets its motor run in
 * free fall. The other carries a moving body through a load and expects it to land on the new
 * scene's floor. Both stop at once if the load fails, because the later checks depend on its
 * nodes.
 */
#include "physics_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/core/scene_file.h"

namespace tt::physics_test {
namespace {

class PhysicsSceneFile : public PhysicsFixture {
protected:
    // Malformed JSON throws from parse, so a LoadResult reports on text that is at least valid
    // JSON.
    LoadResult load(const char* text) { return loadSceneJson(scene(), nlohmann::json::parse(text), "test.json", "test"); }
};

TEST_F(PhysicsSceneFile, RigFieldsLoadAndDrive) {
    // The floor lies far below: 20 steps are 0.4 s, a fall of under a metre, so the rig meets no
    // ground. The constraints value 98 is 2 + 32 + 64, three bits for the three flags expected
    // below.
    const LoadResult result = load(R"({"nodes": [
        {"name": "floor", "position": [0, -100, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20], "staticFriction": 0.9, "dynamicFriction": 0.7,
                         "frictionCombine": 3}]},
        {"name": "rig", "children": [
            {"name": "container", "position": [0, 0.8, 0],
             "components": [
                 {"type": "RigidBody", "mass": 40, "angularDrag": 0, "constraints": 98, "collisionDetection": 0,
                  "centerOfMass": [0, -0.2, 0.1], "customCenterOfMass": true},
                 {"type": "BoxCollider", "size": [0.3, 0.3, 1.2]}],
             "children": [
                 {"name": "wheel", "position": [0, -0.45, 0.6],
                  "components": [
                      {"type": "RigidBody", "mass": 8, "constraints": 98, "collisionDetection": 1},
                      {"type": "SphereCollider", "radius": 0.35},
                      {"type": "HingeJoint", "connectedBody": "rig/container", "axis": [1, 0, 0],
                       "useMotor": true, "motorTargetVelocity": 360, "motorForce": 50, "motorFreeSpin": false}]},
                 {"name": "hub", "position": [0, 0, -0.6],
                  "components": [{"type": "MeshCollider", "convex": true, "recipe": "cylinder", "radius": 0.2,
                                  "width": 0.1, "segments": 12, "axis": 0, "isTrigger": true}]}]}]}]})");
    ASSERT_TRUE(result.ok) << result.message;
    Node* container = scene().find("rig/container");
    Node* wheel = scene().find("rig/container/wheel");
    // These end the test on a missing node, since both pointers are dereferenced next.
    ASSERT_NE(container, nullptr);
    ASSERT_NE(wheel, nullptr);
    auto* frame = container->get<RigidBody>();
    auto* hinge = wheel->get<HingeJoint>();
    EXPECT_EQ(frame->mass(), 40.0f);
    EXPECT_EQ(frame->constraints(), RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotationY |
                                        RigidBodyConstraints::FreezeRotationZ);
    EXPECT_EQ(frame->centerOfMass(), Vec3(0, -0.2f, 0.1f));
    EXPECT_EQ(wheel->get<RigidBody>()->collisionDetection(), CollisionDetection::Continuous);
    // The path in the file has to resolve to the very body on the wheel's parent node.
    EXPECT_EQ(hinge->connectedBody(), frame);
    EXPECT_EQ(hinge->motor(), (JointMotor{360.0f, 50.0f, false}));
    EXPECT_EQ(scene().find("floor")->get<BoxCollider>()->material().frictionCombine, PhysicMaterialCombine::Maximum);
    EXPECT_TRUE(container->findChild("hub")->get<MeshCollider>()->isTrigger());
    // Falling free, the motor brings the wheel to its speed against the frame.
    step(20);
    // Velocity reads in the same unit as motorTargetVelocity, so the two compare directly.
    EXPECT_NEAR(hinge->velocity(), 360.0f, 1.0f);
    // The offset (0, -0.45, 0.6) has length 0.75. Comparing distances keeps the check valid even
    // when the frame has turned under the motor's reaction.
    EXPECT_NEAR(glm::distance(wheel->worldPosition(), container->worldPosition()), glm::length(Vec3(0, 0.45f, 0.6f)),
                1e-3f);
}

TEST_F(PhysicsSceneFile, BodiesKeptThroughALoadGoOnInTheNewWorld) {
    Node* keeper = node("keeper", Vec3(0, 10, 0));
    RigidBody* b = body(keeper, 1.0f);
    keeper->add<SphereCollider>()->setRadius(0.5f);
    // Has to come before the load, which would otherwise have no reason to keep this node.
    scene().markSurvivesLoad(keeper);
    step(10);
    ASSERT_TRUE(load(R"({"nodes": [{"name": "floor", "position": [0, -0.5, 0],
                                    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})").ok);
    EXPECT_TRUE(b->inWorld());
    // world() asks the scene again, so this counts bodies after the load. The floor has a collider
    // but no body, which leaves the keeper alone.
    EXPECT_EQ(world().bodyCount(), 1u);
    step(200);
    // The floor's top is at -0.5 + 0.5 = 0, so the ball's centre rests one radius up. The fall
    // takes about 1.4 s of the 4 s stepped here.
    EXPECT_NEAR(keeper->worldPosition().y, 0.5f, 0.02f);
}

} // namespace
} // namespace tt::physics_test
