#include "physics_fixture.h"

#include <algorithm>

#include "platform/physics/spring_joint.h"

namespace tt::physics_test {
namespace {

// A weight on a spring joint to the world: sliding on a vertical axis, or a small ball turning
// about x at the end of a horizontal arm of `kArm` metres.
class SpringJointTest : public PhysicsFixture {
protected:
    static constexpr float kArm = 0.5f;

    SpringJoint* weight(bool sliding, float mass, float stiffness, float damping) {
        Node* n = node("weight", Vec3(0, 2, 0));
        body_ = body(n, mass);
        if (!sliding) {
            auto* ball = n->add<SphereCollider>();
            ball->setRadius(0.05f);
            ball->setCenter(Vec3(0, 0, kArm));
        }
        auto* j = n->add<SpringJoint>();
        j->setSliding(sliding);
        j->setAxis(sliding ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
        j->setSpring(stiffness, damping);
        j->setTravelLimits(sliding ? -5.0f : -80.0f, sliding ? 5.0f : 80.0f);
        return j;
    }
    // Where gravity alone balances the spring: metres, or degrees (turning +x lowers the arm's end).
    static float balance(bool sliding, float mass, float stiffness) {
        const float load = mass * kGravity / stiffness;
        return sliding ? -load : load * kArm * 180.0f / kPi;
    }

    RigidBody* body_ = nullptr;
};

struct SpringCase {
    const char* name;
    bool sliding;
    float mass, stiffness;
    float within;  // share of the balance travel
};

class SpringBalance : public SpringJointTest, public ::testing::WithParamInterface<SpringCase> {};

// Critically damped: it settles where the spring holds the weight, and a spring far too stiff for
// the step (a light part on a hard spring) does the same. A slide settles without passing the
// balance; a weight out on an arm settles within a tenth of it (the solver's passes share its
// load between the pivot and the spring), after a swing.
TEST_P(SpringBalance, SettlesWhereTheSpringHoldsTheWeightWithoutOvershoot) {
    const SpringCase c = GetParam();
    const float effectiveMass = c.sliding ? c.mass : c.mass * kArm * kArm;
    const float critical = 2.0f * std::sqrt(c.stiffness * effectiveMass);
    SpringJoint* j = weight(c.sliding, c.mass, c.stiffness, critical);
    const float target = balance(c.sliding, c.mass, c.stiffness);
    float furthest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        step();
        if (std::abs(j->travel()) > std::abs(furthest)) furthest = j->travel();
    }
    EXPECT_NEAR(j->travel(), target, c.within * std::abs(target));
    if (c.sliding) {
        EXPECT_LE(std::abs(furthest), std::abs(target) * 1.02f) << "passed the balance point";
    }
    EXPECT_NEAR(j->travelSpeed(), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpringBalance,
                         ::testing::Values(SpringCase{"Slide", true, 0.25f, 550.0f, 0.02f},
                                           SpringCase{"Turn", false, 0.25f, 40.0f, 0.12f},
                                           SpringCase{"StiffSlide", true, 0.1f, 1.0e5f, 0.02f},
                                           SpringCase{"StiffTurn", false, 0.1f, 1.0e4f, 0.12f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpringJointTest, TheRestPointPreloadsTheSpring) {
    // Relaxed 0.1 m below where it was made: a 0.25 kg weight on 550 N/m hangs 4.5 mm below that.
    SpringJoint* j = weight(true, 0.25f, 550.0f, 22.0f);
    j->setRest(-0.1f);
    step(300);
    EXPECT_NEAR(j->travel(), -0.1f + balance(true, 0.25f, 550.0f), 0.0005f);
}

TEST_F(SpringJointTest, TravelStopsHoldAgainstAHeavyLoad) {
    // A load that would take the slide to four times its stop.
    SpringJoint* j = weight(true, 0.25f, 550.0f, 20.0f);
    const float stop = 0.25f * balance(true, 0.25f, 550.0f);
    j->setTravelLimits(stop, -stop);
    step(200);
    EXPECT_NEAR(j->travel(), stop, std::abs(stop) * 0.1f);
}

TEST_F(SpringJointTest, EveryOtherMotionIsHeld) {
    SpringJoint* j = weight(true, 0.25f, 200.0f, 20.0f);
    for (int i = 0; i < 120; ++i) {
        body_->addForce(Vec3(10.0f, 0.0f, -10.0f));
        body_->addTorque(Vec3(1.0f, 1.0f, 1.0f));
        step();
    }
    const Vec3 at = j->node().worldPosition();
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, 0.0f, 0.01f);
    const Quat turned = j->node().worldRotation();
    EXPECT_NEAR(std::abs(turned.w), 1.0f, 1e-3f);
}

TEST_F(SpringJointTest, ConnectedBodyCarriesTheReaction) {
    // A light carrier sprung below a heavy frame that sits on the ground: the pair stands still.
    ground();
    RigidBody* frame = dynamicBox("frame", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 10.0f);
    Node* n = node("carrier", Vec3(0, 1.5f, 0));
    body(n, 0.25f);
    auto* j = n->add<SpringJoint>();
    j->setConnectedBody(frame);
    j->setAxis(Vec3(0, 1, 0));
    j->setSpring(500.0f, 22.0f);
    step(200);
    EXPECT_NEAR(j->travel(), -0.25f * kGravity / 500.0f, 0.0005f);
    EXPECT_NEAR(frame->node().worldPosition().y, 0.5f, 0.01f);
}

// Parts of one machine overlap where they are jointed: a shared group keeps them from pushing
// each other apart; without one (or with different ones) they collide as any two bodies do.
TEST_F(SpringJointTest, BodiesOfOneCollisionGroupNeverTouch) {
    struct Case {
        int a, b;
        bool apart;
    };
    for (Case c : {Case{1, 1, false}, Case{0, 0, true}, Case{1, 2, true}}) {
        RigidBody* first = dynamicBox("first", Vec3(0, 5, 0), Vec3(1, 1, 1), 1.0f);
        RigidBody* second = dynamicBox("second", Vec3(0, 5.2f, 0), Vec3(1, 1, 1), 1.0f);
        for (RigidBody* b : {first, second}) b->setUseGravity(false);
        first->setCollisionGroup(c.a);
        second->setCollisionGroup(c.b);
        step(30);
        const float gap = second->node().worldPosition().y - first->node().worldPosition().y;
        if (c.apart) EXPECT_GT(gap, 0.9f) << c.a << " " << c.b;
        else EXPECT_NEAR(gap, 0.2f, 1e-3f) << c.a << " " << c.b;
        scene().destroy(&first->node());
        scene().destroy(&second->node());
        endFrame();
    }
}

} // namespace
} // namespace tt::physics_test
