/*
 * Checks node transforms and lookup in a live scene. Nodes are made by name under optional
 * parents, moved through local or world setters, and read back through the other side, so each
 * test exercises the conversion between the two spaces. Results pass through rotations and are
 * compared with a small tolerance; lookups are compared by pointer.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace tt {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct NodeTest : ::testing::Test {
    test::EngineFixture fx;
    Node* make(const char* name, Node* parent = nullptr) { return fx.scene().createNode(name, parent); }
};

TEST_F(NodeTest, WorldPoseComposesThroughParents) {
    Node* a = make("a");
    Node* b = make("b", a);
    a->setLocalPosition(Vec3(1, 2, 3));
    a->setLocalEulerAngles(Vec3(0, 90, 0));
    a->setLocalScale(Vec3(2));
    // The local offset (0, 0, 1) grows to 2, turns to (2, 0, 0) and is added to the parent's (1,
    // 2, 3).
    b->setLocalPosition(Vec3(0, 0, 1));
    // Turned 90 degrees about y, forward (+z) becomes +x; scaled by 2.
    expectNear(b->worldPosition(), Vec3(3, 2, 3));
    // Setting a world position has to undo the parent's scale, turn and offset to find the local
    // one, and must leave the rotation alone.
    b->setWorldPosition(Vec3(0, 0, 0));
    expectNear(b->worldPosition(), Vec3(0, 0, 0));
    expectNear(b->forward(), Vec3(1, 0, 0));
}

TEST_F(NodeTest, ReparentKeepsWorldPose) {
    Node* a = make("a");
    Node* b = make("b");
    a->setLocalPosition(Vec3(5, 0, 0));
    a->setLocalEulerAngles(Vec3(0, 45, 0));
    b->setLocalPosition(Vec3(1, 1, 1));
    const Pose before = b->worldPose();
    b->setParent(a);
    expectNear(b->worldPosition(), before.position);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(b->worldRotation(), before.rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(NodeTest, EulerAnglesRoundTripAndYawIsHeading) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 170, 0}, {350, 90, 5}, {45, 270, 0}};
    for (Vec3 e : cases) {
        // Different angle triples can describe one rotation, so the rotations are compared and not
        // the angles.
        const Vec3 back = eulerDegreesFromQuat(quatFromEulerDegrees(e));
        const Quat q1 = quatFromEulerDegrees(e), q2 = quatFromEulerDegrees(back);
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    Node* n = make("n");
    n->setEulerAngles(Vec3(0, 135, 0));
    // The heading must come back as 135, although (180, 45, 180) would be the same rotation.
    EXPECT_NEAR(n->eulerAngles().y, 135.0f, 1e-3f);
}

TEST_F(NodeTest, LookAtPointsForwardAtTarget) {
    Node* cam = make("cam");
    Node* target = make("target");
    cam->setWorldPosition(Vec3(-5, 1, 0));
    target->setWorldPosition(Vec3(0, 1, 0));
    cam->lookAt(*target);
    expectNear(cam->forward(), Vec3(1, 0, 0));
    expectNear(cam->up(), Vec3(0, 1, 0));
}

TEST_F(NodeTest, TranslateAndRotateUseOwnAxes) {
    Node* n = make("n");
    n->setLocalEulerAngles(Vec3(0, 90, 0));
    n->translate(Vec3(0, 0, 2));
    expectNear(n->localPosition(), Vec3(2, 0, 0));
    // The turn is about the node's own z axis, which is its forward, so it rolls without changing
    // direction.
    n->rotate(Vec3(0, 0, 160));
    expectNear(n->forward(), Vec3(1, 0, 0));
}

TEST_F(NodeTest, FindByNameAndPath) {
    Node* a = make("a");
    Node* b = make("b", a);
    make("c", b);
    // A bare name is found at any depth, a path is followed step by step, and an empty path gives
    // the node itself.
    EXPECT_EQ(fx.scene().find("c"), b->findChild("c"));
    EXPECT_EQ(fx.scene().find("a/b/c"), b->findChild("c"));
    EXPECT_EQ(a->find("b/c"), b->findChild("c"));
    EXPECT_EQ(a->find(""), a);
    EXPECT_EQ(a->find("b/x"), nullptr);
}

TEST_F(NodeTest, HierarchyStampChangesOnlyWhenCodeMovesTheNodeOrAnAncestor) {
    Node* a = make("a");
    Node* b = make("b", a);
    const auto s0 = b->hierarchyStamp();
    // A pose set by the simulation moves the node but leaves its stamp as it was; only the
    // parent's move below changes it.
    b->setWorldPoseFromSimulation(Pose{Vec3(1, 2, 3), Quat(1, 0, 0, 0)});
    EXPECT_EQ(b->hierarchyStamp(), s0);
    a->setLocalPosition(Vec3(0, 1, 0));
    EXPECT_NE(b->hierarchyStamp(), s0);
}

}  // namespace
}  // namespace tt
