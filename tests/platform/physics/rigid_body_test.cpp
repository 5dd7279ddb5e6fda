/*
 * Compares the motion of rigid bodies with results worked out by hand: tipping, swinging, inertia,
 * drag, frozen axes, kinematic pushing, teleports and non-finite state. The tests build a scene
 * with the fixture, change a body before or between steps, and read the outcome from its node or
 * its velocities. Two of them share a hinged rod, one timing its swing and the other shifting its
 * centre of mass while it moves. Where a test changes a body directly, it often also checks that
 * the call left the pose alone before stepping on.
 */
#include "physics_fixture.h"

#include <limits>

namespace tt::physics_test {
namespace {

class RigidBodyTest : public PhysicsFixture {
protected:
    // A 1 m rod hanging from a hinge at (0, 2, 0), turning about z.
    RigidBody* hangingRod(Node*& n) {
        n = node("rod", Vec3(0, 1.5f, 0));
        RigidBody* rod = body(n, 1.0f);
        n->add<BoxCollider>()->setSize(Vec3(0.1f, 1.0f, 0.1f));
        auto* hinge = n->add<HingeJoint>();
        // The anchor is local to the rod: 1.5 + 0.5 puts it at height 2, the rod's top end. With
        // no connected body set, the hinge holds the rod to the world.
        hinge->setAnchor(Vec3(0, 0.5f, 0));
        hinge->setAxis(Vec3(0, 0, 1));
        return rod;
    }
};

// Takes a local offset to world space by rotation and position, leaving node scale out. The offset
// starts at the node's origin, not at the centre of mass.
Vec3 pointOf(const Node& n, Vec3 local) { return n.worldPosition() + n.worldRotation() * local; }

class CenterOfMassTipping : public RigidBodyTest, public ::testing::WithParamInterface<float> {};

TEST_P(CenterOfMassTipping, PlankOnAPivotTipsTowardsItsCentreOfMass) {
    const float shift = GetParam();
    staticBox("pivot", Vec3(0, 0.25f, 0), Vec3(0.1f, 0.5f, 1.0f));
    // The pivot's top is at 0.5 and half the plank is 0.05 thick, so it starts 0.0005 above
    // contact and settles during the first steps.
    RigidBody* plank = dynamicBox("plank", Vec3(0, 0.5505f, 0), Vec3(2.0f, 0.1f, 0.4f), 1.0f);
    Node& n = plank->node();
    step(5);
    const Vec3 before = n.worldPosition();
    // The pivot reaches 0.05 to either side, so a centre moved by 0.5 lies well outside its
    // support and the plank has to tip. The call itself must not move the node, hence the exact
    // comparison.
    plank->setCenterOfMass(Vec3(shift, 0, 0));
    EXPECT_EQ(n.worldPosition(), before);
    EXPECT_NEAR(glm::distance(plank->worldCenterOfMass(), before + n.worldRotation() * Vec3(shift, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(plank->centerOfMass(), Vec3(shift, 0, 0));

    const float rightEnd = pointOf(n, Vec3(1, 0, 0)).y;
    const float leftEnd = pointOf(n, Vec3(-1, 0, 0)).y;
    step(25);
    const float rightDrop = rightEnd - pointOf(n, Vec3(1, 0, 0)).y;
    const float leftDrop = leftEnd - pointOf(n, Vec3(-1, 0, 0)).y;
    // A drop is positive downwards. The end on the shifted side sinks while the other rises, so
    // its drop is negative.
    if (shift > 0) {
        EXPECT_GT(rightDrop, 0.2f);
        EXPECT_LT(leftDrop, -0.2f);
    } else {
        EXPECT_GT(leftDrop, 0.2f);
        EXPECT_LT(rightDrop, -0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, CenterOfMassTipping, ::testing::Values(0.5f, -0.5f));

class PendulumPeriod : public RigidBodyTest, public ::testing::WithParamInterface<float> {};

TEST_P(PendulumPeriod, SwingsAboutTheHingeWithTheMovedCentreOfMass) {
    Node* n = nullptr;
    RigidBody* rod = hangingRod(n);
    const float below = GetParam();  // centre of mass moved this far down the rod
    rod->setCenterOfMass(Vec3(0, -below, 0));
    // Physical pendulum: T = 2π √(I / (m g d)), I about the hinge, d from hinge to centre.
    const float d = 0.5f + below;
    // Inertia about z through the rod's own centre, for 1 kg: (1² + 0.1²) / 12. It serves both
    // offsets, so the expected period takes moving the centre to leave this figure unchanged. The
    // periods come to about 1.64 s for no offset and 2.00 s for 0.4.
    const float ownInertia = (1.0f + 0.01f) / 12.0f;
    const float period = 2.0f * kPi * std::sqrt((ownInertia + d * d) / (kGravity * d));
    rod->setAngularVelocity(Vec3(0, 0, 0.3f));  // a small swing
    float last = rod->angularVelocity().z;
    std::vector<float> turns;
    for (int i = 1; i < 400; ++i) {
        step();
        const float w = rod->angularVelocity().z;
        // The spin changes sign at the end of a swing, twice per period, so turns[0] and turns[2]
        // are one full period apart. Times are good to one step, 0.02 s, which is inside the 3%
        // tolerance.
        if ((last > 0) != (w > 0)) turns.push_back(i * kStep);
        last = w;
    }
    // Guards the index 2 used below.
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(turns[2] - turns[0], period, 0.03f * period);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PendulumPeriod, ::testing::Values(0.0f, 0.4f));

TEST_F(RigidBodyTest, MovingTheCentreOfMassEveryStepKeepsNodeAnchorAndPointVelocities) {
    Node* n = nullptr;
    RigidBody* rod = hangingRod(n);
    rod->setAngularVelocity(Vec3(0, 0, 3));
    step(3);
    float worstAnchorDrift = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const Vec3 tip = pointOf(*n, Vec3(0, -0.5f, 0));
        const Vec3 tipVelocity = rod->pointVelocity(tip);
        const Pose pose = n->worldPose();
        // On a turning body, the new centre moves at a different speed from the old one. The
        // body's linear velocity therefore has to be adjusted by spin × shift, or the tip's
        // velocity, taken just before, would jump.
        rod->setCenterOfMass(Vec3(0.2f * std::sin(0.1f * i), -0.4f * std::cos(0.07f * i), 0));
        ASSERT_EQ(n->worldPosition(), pose.position);
        ASSERT_NEAR(glm::distance(rod->pointVelocity(tip), tipVelocity), 0.0f, 1e-4f);
        step();
        worstAnchorDrift = std::max(worstAnchorDrift, glm::distance(pointOf(*n, Vec3(0, 0.5f, 0)), Vec3(0, 2, 0)));
    }
    // What the hinge's own error correction leaves under a mass that moves about every step.
    EXPECT_LT(worstAnchorDrift, 0.02f);
}

TEST_F(RigidBodyTest, BodyFrozenToTheYZPlaneStaysInItUnderAnOffPlanePush) {
    ground();
    // A wedge turned about two axes, to throw the box sideways if it could go.
    Node* wedge = staticBox("wedge", Vec3(0, 0.2f, 2), Vec3(2, 0.4f, 2));
    wedge->setLocalEulerAngles(Vec3(0, 35, 25));
    RigidBody* box = dynamicBox("box", Vec3(0.3f, 1.0f, 0), Vec3(0.4f, 0.4f, 0.4f), 1.0f);
    // Leaves movement in y and z and turning about x.
    box->setConstraints(RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotationY |
                        RigidBodyConstraints::FreezeRotationZ);
    // Set after the constraints, with parts along frozen axes: 4 in x, and 3 and 4 about y and z.
    // Those parts must have no effect.
    box->setVelocity(Vec3(4, 0, 5));
    box->setAngularVelocity(Vec3(2, 3, 4));
    float worstX = 0.0f, worstTurn = 0.0f;
    for (int i = 0; i < 200; ++i) {
        box->addForce(Vec3(30, 0, 0));
        box->addTorque(Vec3(0, 5, 5));
        step();
        worstX = std::max(worstX, std::abs(box->node().worldPosition().x - 0.3f));
        // The box's own x axis stays at (1, 0, 0) while it turns about x, so this measures just
        // the forbidden turns.
        worstTurn = std::max(worstTurn, glm::distance(box->node().right(), Vec3(1, 0, 0)));
    }
    EXPECT_LT(worstX, 1e-6f);
    EXPECT_LT(worstTurn, 1e-5f);
    EXPECT_GT(box->node().worldPosition().z, 1.0f);  // it did move in the plane
}

TEST_F(RigidBodyTest, ChildCollidersWithoutABodyShapeTheParentsBody) {
    Node* parent = node("parent", Vec3(0, 5, 0));
    RigidBody* b = body(parent, 9.0f);
    b->setUseGravity(false);
    // Neither child has a body, so both boxes belong to the parent's. The density is 9 kg / 9 m³ =
    // 1.
    node("big", Vec3(0, 5, 0), parent)->add<BoxCollider>()->setSize(Vec3(2, 2, 2));   // 8 m³
    node("small", Vec3(3, 5, 0), parent)->add<BoxCollider>()->setSize(Vec3(1, 1, 1));  // 1 m³
    // Mass goes by volume: 8 kg at x = 0, 1 kg at x = 3.
    EXPECT_NEAR(b->centerOfMass().x, 3.0f / 9.0f, 1e-5f);
    EXPECT_EQ(parent->findChild("small")->get<BoxCollider>()->attachedRigidBody(), b);

    // Inertia about y through that centre: boxes' own plus the parallel-axis terms.
    const float c = 1.0f / 3.0f;
    // The four terms are 5.333 + 0.889 + 0.167 + 7.111 = 13.5. A torque of that size gives 1
    // rad/s², so one step leaves a spin of kStep.
    const float inertia = 8.0f * (4.0f + 4.0f) / 12.0f + 8.0f * c * c + 1.0f * 2.0f / 12.0f + (3.0f - c) * (3.0f - c);
    b->addTorque(Vec3(0, inertia, 0));
    step();
    EXPECT_NEAR(b->angularVelocity().y, kStep, 1e-4f);
}

TEST_F(RigidBodyTest, ColliderWithNoBodyAboveIsStatic) {
    Node* shelf = staticBox("shelf", Vec3(0, 1, 0), Vec3(1, 0.2f, 1));
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 2, 0), 0.25f, 1.0f);
    step(100);
    // The shelf's top is at 1.1 and the ball's radius is 0.25.
    EXPECT_NEAR(ball->node().worldPosition().y, 1.35f, 0.01f);
    EXPECT_EQ(shelf->get<BoxCollider>()->attachedRigidBody(), nullptr);
    EXPECT_EQ(shelf->worldPosition(), Vec3(0, 1, 0));
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsNodeAndPushes) {
    ground();
    Node* pusher = node("pusher", Vec3(0, 0.5f, -1));
    RigidBody* k = body(pusher, 1.0f);
    k->setKinematic(true);
    pusher->add<BoxCollider>()->setSize(Vec3(1, 1, 0.2f));
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 0.25f, 0), 0.25f, 1.0f);
    for (int i = 0; i < 100; ++i) {
        // The node moves before the step, 0.03 m at a time or 1.5 m/s, and the kinematic body has
        // to follow it.
        pusher->setWorldPosition(Vec3(0, 0.5f, -1.0f + 0.03f * i));
        step();
    }
    EXPECT_EQ(pusher->worldPosition(), Vec3(0, 0.5f, -1.0f + 0.03f * 99));
    // The pusher ends at z = 1.97. A ball centre beyond that was pushed ahead, not passed through.
    EXPECT_GT(ball->node().worldPosition().z, 0.03f * 99 - 1.0f);
}

TEST_F(RigidBodyTest, MovingANodeByCodeTeleportsItsBodyAndKeepsItsVelocity) {
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 10, 0), 0.25f, 1.0f);
    ball->setUseGravity(false);
    ball->setVelocity(Vec3(1, 0, 0));
    step(10);
    ball->node().setWorldPosition(Vec3(0, 20, 5));
    step();
    // The teleport discards the x covered in the first ten steps, so what remains is one step at 1
    // m/s. The jump itself must not be turned into velocity.
    EXPECT_NEAR(glm::distance(ball->node().worldPosition(), Vec3(kStep, 20, 5)), 0.0f, 1e-5f);
    EXPECT_EQ(ball->velocity(), Vec3(1, 0, 0));
}

TEST_F(RigidBodyTest, NestedBodiesEachWriteTheirOwnPose) {
    // The child's node hangs below the parent's, yet each follows its own body.
    RigidBody* parent = dynamicSphere("parent", Vec3(0, 10, 0), 0.2f, 1.0f);
    Node* childNode = node("child", Vec3(2, 10, 0), &parent->node());
    RigidBody* child = body(childNode, 1.0f);
    childNode->add<SphereCollider>()->setRadius(0.2f);
    for (RigidBody* b : {parent, child}) b->setUseGravity(false);
    parent->setVelocity(Vec3(0, 0, 3));
    child->setVelocity(Vec3(0, 1, 0));
    step(50);
    // One second at 3 m/s along z and at 1 m/s along y. Had the child been carried along by its
    // parent's node, it would end at z = 3 instead of 0.
    EXPECT_NEAR(glm::distance(parent->node().worldPosition(), Vec3(0, 10, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(childNode->worldPosition(), Vec3(2, 11, 0)), 0.0f, 1e-4f);
}

TEST_F(RigidBodyTest, DragTakesItsShareOfTheVelocityEachStep) {
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 10, 0), 0.25f, 1.0f);
    ball->setUseGravity(false);
    ball->setDrag(5.0f);
    ball->setVelocity(Vec3(10, 0, 0));
    step(10);
    // A step multiplies the velocity by 1 - 5 * 0.02 = 0.9, giving about 3.487 after ten.
    // Continuous decay would give 3.679, which the tolerance rules out.
    EXPECT_NEAR(ball->velocity().x, 10.0f * std::pow(1.0f - 5.0f * kStep, 10.0f), 1e-4f);
}

// A way to put a non-finite value into a body. The text becomes part of the test's name, so it has
// to be unique and limited to letters, digits and underscores.
struct FaultCase {
    const char* what;
    std::function<void(RigidBody&)> spoil;
};

class NonFiniteState : public RigidBodyTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(NonFiniteState, BodyIsFrozenReportedOnceAndTouchesNothingElse) {
    ground();
    RigidBody* base = dynamicBox("base", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 1.0f);
    RigidBody* top = dynamicBox("top", Vec3(0, 1.5f, 0), Vec3(1, 1, 1), 1.0f);
    auto* hinge = top->node().add<HingeJoint>();
    // Joins the two boxes, so the fault could reach the base through the hinge as well as through
    // contact.
    hinge->setConnectedBody(base);
    step(20);
    // Taken before the fault: the frozen body has to stay at its last good position, even when the
    // position itself was spoiled.
    const Vec3 restingAt = top->node().worldPosition();
    GetParam().spoil(*top);
    step(50);
    EXPECT_TRUE(top->frozenByFault());
    EXPECT_FALSE(base->frozenByFault());
    EXPECT_NEAR(glm::distance(top->node().worldPosition(), restingAt), 0.0f, 1e-3f);
    EXPECT_NEAR(base->node().worldPosition().y, 0.5f, 0.01f);
    EXPECT_TRUE(std::isfinite(glm::length(base->velocity())));
    // Counts log lines that quote the body's name. Fifty steps follow the fault, so a report per
    // step would show up here.
    int lines = 0;
    for (auto& line : logLines()) lines += line.find("'top'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NonFiniteState,
    ::testing::Values(
        FaultCase{"velocity", [](RigidBody& b) { b.setVelocity(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0)); }},
        FaultCase{"spin", [](RigidBody& b) { b.setAngularVelocity(Vec3(0, std::numeric_limits<float>::infinity(), 0)); }},
        FaultCase{"position",
                  [](RigidBody& b) { b.node().setWorldPosition(Vec3(0, std::numeric_limits<float>::infinity(), 0)); }}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace tt::physics_test
