/*
 * Checks which contact and trigger notices behaviours receive, in what order and with what data.
 * The tests build a small scene, put a ContactLog on the nodes of interest, advance the world in
 * fixed steps or whole frames, then compare the log's strings, such as "enter:left", with what the
 * motion must have caused. A log keeps growing, so tests that look at one phase clear it first.
 * Several tests change the scene while a step is running, from a trigger callback or from
 * fixedStep, to pin down when such changes take effect and which notices follow them.
 */
#include "physics_fixture.h"

namespace tt::physics_test {
namespace {

class ContactEvents : public PhysicsFixture {
protected:
    // Steps until `log` has heard something, at most `limit` steps; the number of steps taken.
    int stepUntilHeard(ContactLog& log, int limit = 300) {
        // Counting starts at 1 because the log is looked at after the step: a notice in the very
        // first step returns 1. Callers assert a result above 0, which turns the -1 of a silent
        // log into a failure.
        for (int n = 1; n <= limit; ++n) {
            step();
            if (!log.heard.empty()) return n;
        }
        return -1;
    }
};

TEST_F(ContactEvents, TriggerEnterFiresOncePerEntry) {
    ground()->setTag("floor");
    // The zone spans y 2.75 to 3.25, so the ball of radius 0.25 overlaps it while its centre is
    // between 3.5 and 2.5.
    Node* zone = staticBox("zone", Vec3(0, 3, 0), Vec3(2, 0.5f, 2));
    zone->get<BoxCollider>()->setTrigger(true);
    auto* zoneLog = zone->add<ContactLog>();
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 5, 0), 0.25f, 1.0f);
    auto* ballLog = ball->node().add<ContactLog>();
    step(100);  // down through the zone onto the floor
    // At 12 m/s the ball rises about 12² / (2 × 9.81) = 7.3 m, well clear of the zone, and is back
    // on the floor after some 2.4 s, inside the 150 steps.
    ball->setVelocity(Vec3(0, 12, 0));
    step(150);  // up through it and back down
    // Three passes: the first fall, the way up and the second fall. The many steps spent inside
    // the zone on a pass must add no further entries.
    EXPECT_EQ(zoneLog->count("triggerEnter:ball"), 3);
    EXPECT_EQ(zoneLog->count("triggerExit:ball"), 3);
    EXPECT_EQ(ballLog->count("triggerEnter:zone"), 3);
    EXPECT_EQ(ballLog->count("triggerExit:zone"), 3);
    // Entries and exits alternate.
    std::vector<std::string> zoneOnly;
    // The ball also hears the floor, so its notices are filtered out before the even and odd
    // places are checked.
    for (auto& h : ballLog->heard)
        if (h.find("zone") != std::string::npos) zoneOnly.push_back(h);
    for (std::size_t i = 0; i < zoneOnly.size(); ++i)
        EXPECT_EQ(zoneOnly[i], i % 2 == 0 ? "triggerEnter:zone" : "triggerExit:zone");
}

TEST_F(ContactEvents, TriggerTurnedSolidInItsCallbackGivesNoSecondTriggerEnter) {
    ground();
    RigidBody* frame = dynamicBox("frame", Vec3(0, 1.0f, 0), Vec3(0.6f, 0.2f, 0.6f), 5.0f);
    // The bone has no body of its own, so its collider belongs to the frame's body and moves with
    // it.
    Node* bone = node("bone", Vec3(0, 0.6f, 0), &frame->node());
    auto* boneCollider = bone->add<SphereCollider>();
    boneCollider->setRadius(0.15f);
    boneCollider->setTrigger(true);
    auto* boneLog = bone->add<ContactLog>();
    // The switch happens while the trigger notice is still being delivered. From then on the pair
    // counts as a solid contact: it starts with its own "enter" and the trigger entry is never
    // closed by an exit.
    boneLog->onEvent = [&](const std::string& kind, Collider&) {
        if (kind == "triggerEnter") boneCollider->setTrigger(false);
    };
    step(150);
    EXPECT_EQ(boneLog->count("triggerEnter:ground"), 1);
    EXPECT_EQ(boneLog->count("triggerExit:ground"), 0);
    EXPECT_EQ(boneLog->count("enter:ground"), 1);
    EXPECT_GT(boneLog->count("stay:ground"), 50);
    // Solid now, the bone holds the frame up on the ground.
    EXPECT_NEAR(bone->worldPosition().y, 0.15f, 0.01f);
    EXPECT_EQ(boneCollider->attachedRigidBody(), frame);
}

TEST_F(ContactEvents, EnterStayAndExitComeInOrderWhileAnotherContactGoesOn) {
    Node* left = staticBox("left", Vec3(-1, 0.5f, 0), Vec3(0.5f, 1, 1));
    Node* right = staticBox("right", Vec3(1, 0.5f, 0), Vec3(0.5f, 1, 1));
    // The ground lies a metre below the boxes' feet, so the plank touches nothing but the two
    // boxes in the few steps looked at.
    ground(-1.0f);
    // The plank's underside is at 1.06 - 0.05 = 1.01, a centimetre above both box tops. It falls
    // level and meets the two in the same step, which is why one step's log holds both enters.
    RigidBody* plank = dynamicBox("plank", Vec3(0, 1.06f, 0), Vec3(3, 0.1f, 0.5f), 1.0f);
    auto* log = plank->node().add<ContactLog>();
    const int first = stepUntilHeard(*log);
    ASSERT_GT(first, 0);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"enter:left", "enter:right"}));
    log->clear();
    step(3);
    // One stay per contact and step, in the same order each time: three steps with two contacts
    // give six entries.
    EXPECT_EQ(log->heard, (std::vector<std::string>{"stay:left", "stay:right", "stay:left", "stay:right",
                                                    "stay:left", "stay:right"}));
    log->clear();
    // Moving a static box away ends its contact in the next step, without the plank itself having
    // moved off.
    right->setWorldPosition(Vec3(30, 0.5f, 0));
    step();
    // The ending contact is told last, so a flag it clears stays cleared for a step.
    EXPECT_EQ(log->heard, (std::vector<std::string>{"stay:left", "exit:right"}));
    log->clear();
    step();
    // The exit is told once; the step after it speaks of the remaining contact alone.
    EXPECT_EQ(log->heard, (std::vector<std::string>{"stay:left"}));
    (void)left;
}

TEST_F(ContactEvents, CollisionDescribesTheOtherSide) {
    Node* floor = ground();
    floor->setTag("floor");
    // The ball's lowest point starts at 1.25 - 0.25 = 1 m, which sets the fall height used for the
    // impact speed below.
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 1.25f, 0), 0.25f, 1.0f);
    auto* log = ball->node().add<ContactLog>();
    auto* floorLog = floor->add<ContactLog>();
    ASSERT_GT(stepUntilHeard(*log), 0);
    ASSERT_EQ(log->heard[0], "enter:ground");
    // No step runs after this reference is taken, so the log cannot grow and move the element
    // under it.
    const Collision& c = log->collisions[0];
    EXPECT_EQ(c.collider, floor->get<BoxCollider>());
    EXPECT_EQ(c.node, floor);
    // The floor is static and has no body, so the collision names its collider and node but leaves
    // the body null.
    EXPECT_EQ(c.body, nullptr);
    EXPECT_EQ(c.tag, "floor");
    EXPECT_NEAR(glm::distance(c.normal, Vec3(0, 1, 0)), 0.0f, 1e-3f);
    // Fallen about 1 m: some 4.4 m/s, seen from the ball the floor comes up at it.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2.0f * kGravity * 1.0f), 0.3f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);
    // The loop above watched only the ball's log; reading the floor's first entry relies on both
    // sides being told in the same step.
    ASSERT_EQ(floorLog->heard[0], "enter:ball");
    EXPECT_EQ(floorLog->collisions[0].body, ball);
    // Normal and relative velocity are given from the listener's side. The ball gets (0, 1, 0) and
    // about +4.4 m/s, the other's velocity minus its own; the floor gets both with the sign
    // turned.
    EXPECT_NEAR(glm::distance(floorLog->collisions[0].normal, Vec3(0, -1, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR(floorLog->collisions[0].relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
}

TEST_F(ContactEvents, ColliderNodeAndBodyNodeEachHearOnce) {
    ground();
    Node* car = node("car", Vec3(0, 0.26f, 0));
    RigidBody* b = body(car, 10.0f);
    car->add<BoxCollider>()->setSize(Vec3(1, 0.5f, 1));
    // The bumper is a child without a body, so its box becomes a second collider of the car's
    // body, apart from the car's own box.
    Node* bumper = node("bumper", Vec3(1.2f, 0.26f, 0), car);
    bumper->add<BoxCollider>()->setSize(Vec3(0.2f, 0.5f, 1));
    auto* carLog = car->add<ContactLog>();
    auto* bumperLog = bumper->add<ContactLog>();
    step(30);
    // The car hears its own collider's contact and the bumper's; the bumper only its own.
    EXPECT_EQ(carLog->count("enter:ground"), 2);
    EXPECT_EQ(bumperLog->count("enter:ground"), 1);
    // The ratio holds only if both boxes touch down in the same step and stay down, which the
    // level car with equal box heights does.
    EXPECT_EQ(carLog->count("stay:ground"), 2 * bumperLog->count("stay:ground"));
    for (const Collision& c : bumperLog->collisions) EXPECT_EQ(c.body, nullptr);
    (void)b;
}

// Ends the contact of its node's collider, inside the first step of a frame.
class Remover : public Behaviour {
    TT_COMPONENT(Remover)
public:
    Collider* victim = nullptr;
    int stepsSeen = 0;
    // The step count is at least 1 when compared, so -1 means that nothing is ever removed.
    int removeAtStep = -1;
    void fixedStep() override {
        ++stepsSeen;
        // This destroys the collider alone. The shelf's node and this behaviour live on, so the
        // steps go on being counted.
        if (stepsSeen == removeAtStep) scene().destroy(victim);
    }
};

TEST_F(ContactEvents, RemovedColliderActsUntilTheEndOfTheFrameAndEndsQuietly) {
    ground(-2.0f);
    Node* shelf = staticBox("shelf", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 1.25f, 0), 0.25f, 1.0f);
    auto* log = ball->node().add<ContactLog>();
    auto* remover = shelf->add<Remover>();
    remover->victim = shelf->get<BoxCollider>();
    // With three steps a frame, twenty frames make 60 steps, so step 61 is the first of frame 21
    // and two more steps follow the removal within that frame.
    remover->removeAtStep = 61;
    double now = 0.0;
    // The extra microsecond keeps rounding from leaving a frame just short of its third step.
    const double frame = 3.0 * kStep + 1e-6;  // three steps a frame
    while (remover->stepsSeen < 61) engine.runFrame(frame, now += frame);
    // The frame of the removal took its other steps with the shelf still there.
    EXPECT_EQ(remover->stepsSeen, 63);
    EXPECT_NEAR(ball->node().worldPosition().y, 1.25f, 0.01f);
    EXPECT_EQ(shelf->get<BoxCollider>(), nullptr);
    for (int f = 0; f < 5; ++f) engine.runFrame(frame, now += frame);
    // Five frames are 15 steps or 0.3 s: a free fall of 0.44 m takes the ball from 1.25 to about
    // 0.81.
    EXPECT_LT(ball->node().worldPosition().y, 0.9f);
    // A contact that ends because its collider was destroyed sends no exit, unlike one that ends
    // by movement.
    EXPECT_EQ(log->count("exit:shelf"), 0);
    EXPECT_EQ(log->count("enter:shelf"), 1);
}

TEST_F(ContactEvents, TeleportedBodyLeavesItsContactsWithoutStrayNotices) {
    Node* a = staticBox("a", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    staticBox("b", Vec3(20, -0.5f, 0), Vec3(4, 1, 4));
    RigidBody* ball = dynamicSphere("ball", Vec3(0, 0.25f, 0), 0.25f, 1.0f);
    auto* log = ball->node().add<ContactLog>();
    step(10);
    ASSERT_EQ(log->count("enter:a"), 1);
    log->clear();
    // The ball arrives 0.75 m above b, so the next step can report the end of the old contact and
    // nothing else. The fall then takes about 20 of the 60 steps.
    ball->node().setWorldPosition(Vec3(20, 1, 0));
    step();
    EXPECT_EQ(log->heard, (std::vector<std::string>{"exit:a"}));
    log->clear();
    step(60);
    EXPECT_EQ(log->count("enter:b"), 1);
    EXPECT_EQ(log->count("enter:a") + log->count("stay:a") + log->count("exit:a"), 0);
    (void)a;
}

// What a crash does inside one trigger callback: triggers turned solid, a node destroyed, a
// collider swapped for another, the body's locks released.
class CrashOnTouch : public Behaviour {
    TT_COMPONENT(CrashOnTouch)
public:
    std::vector<Collider*> bones;
    Node* doomed = nullptr;
    RigidBody* wheel = nullptr;
    int crashes = 0;
    void onTriggerEnter(Collider& other) override {
        // The count lets the reaction run once, however many bones touch the ground. It also keeps
        // later calls away from the pointers in bones, one of which belongs to the node destroyed
        // below.
        if (other.node().name() != "ground" || crashes > 0) return;
        ++crashes;
        for (Collider* bone : bones) bone->setTrigger(false);
        scene().destroy(doomed);
        wheel->setConstraints(RigidBodyConstraints::None);
        wheel->setCollisionDetection(CollisionDetection::Discrete);
        scene().destroy(wheel->node().get<SphereCollider>());
        // No mesh is set here; the wheel's node has to carry a RecipeMesh beforehand, as the test
        // below arranges.
        auto* mesh = wheel->node().add<MeshCollider>();
        mesh->setConvex(true);
    }
};

TEST_F(ContactEvents, CallbacksMayDestroyReshapeAndAddWhileNoticesAreDelivered) {
    ground();
    RigidBody* frame = dynamicBox("frame", Vec3(0, 1.2f, 0), Vec3(2, 0.2f, 0.4f), 20.0f);
    Node* wheelNode = node("wheel", Vec3(0.9f, 0.7f, 0), &frame->node());
    RigidBody* wheel = body(wheelNode, 5.0f);
    // The wheel's sphere reaches down to 0.35 and the bones to 0.65, so the wheel lands first and
    // the frame then tips onto the bones at its other end.
    wheelNode->add<SphereCollider>()->setRadius(0.35f);
    MeshRecipe recipe;
    recipe.kind = "cylinder";
    recipe.radius = 0.35f;
    recipe.width = 0.1f;
    // The cylinder's axis is z, the same as the hinge's, so the wheel still stands on its rim once
    // the mesh replaces the sphere.
    recipe.axis = 2;
    wheelNode->add<RecipeMesh>()->setRecipe(recipe);
    wheel->setConstraints(RigidBodyConstraints::FreezePositionZ);
    wheel->setCollisionDetection(CollisionDetection::Continuous);
    auto* axle = wheelNode->add<HingeJoint>();
    axle->setAxis(Vec3(0, 0, 1));
    axle->setConnectedBody(frame);
    auto* crash = frame->node().add<CrashOnTouch>();
    crash->wheel = wheel;
    for (int i = 0; i < 3; ++i) {
        Node* bone = node("bone" + std::to_string(i), Vec3(-0.9f + 0.2f * i, 0.75f, 0), &frame->node());
        auto* c = bone->add<SphereCollider>();
        c->setRadius(0.1f);
        c->setTrigger(true);
        bone->add<ContactLog>();
        crash->bones.push_back(c);
    }
    // This bone is both in the list turned solid and the node destroyed, so one callback does both
    // to it.
    crash->doomed = frame->node().findChild("bone0");
    double now = 0.0;
    // A frame of 1/60 s is shorter than a step of 0.02 s, so some frames run no step at all; 120
    // frames make about 100 steps.
    for (int f = 0; f < 120; ++f) engine.runFrame(1.0 / 60.0, now += 1.0 / 60.0);
    EXPECT_EQ(crash->crashes, 1);
    EXPECT_EQ(frame->node().findChild("bone0"), nullptr);
    EXPECT_EQ(wheelNode->get<SphereCollider>(), nullptr);
    ASSERT_NE(wheelNode->get<MeshCollider>(), nullptr);
    EXPECT_EQ(wheelNode->get<MeshCollider>()->attachedRigidBody(), wheel);
    // Standing on its rim now, the cylinder holds the wheel's centre a radius up.
    EXPECT_NEAR(wheelNode->worldPosition().y, 0.35f, 0.03f);
    // At most one, not exactly one: a bone that was turned solid before it reached the ground
    // hears no trigger entry.
    for (const char* name : {"bone1", "bone2"})
        EXPECT_LE(frame->node().findChild(name)->get<ContactLog>()->count("triggerEnter:ground"), 1) << name;
}

} // namespace
} // namespace tt::physics_test

namespace tt::physics_test {
namespace {

// Hears only the start of a contact.
class EnterOnly : public Behaviour {
    TT_COMPONENT(EnterOnly)
public:
    int enters = 0;
    void onCollisionEnter(const Collision&) override { ++enters; }
};

TEST_F(ContactEvents, ABehaviourWithoutAHookIsLeftOutOfThatKindOnlyAndOthersStillHearIt) {
    ground();
    Node* box = node("box", Vec3(0, 0.3f, 0));
    body(box, 1.0f);
    box->add<BoxCollider>()->setSize(Vec3(0.5f));
    auto* enterOnly = box->add<EnterOnly>();
    auto* log = box->add<ContactLog>();  // after it: a skipped behaviour must not stop the walk
    step(40);
    EXPECT_EQ(enterOnly->enters, 1);
    EXPECT_EQ(log->count("enter:ground"), 1);
    EXPECT_GT(log->count("stay:ground"), 20);
    // The answer is given per kind of notice, so a behaviour with one hook is skipped for stays
    // while it still gets its enters.
    EXPECT_TRUE(enterOnly->hears(Behaviour::kCollisionEnter));
    EXPECT_FALSE(enterOnly->hears(Behaviour::kCollisionStay));
    EXPECT_TRUE(log->hears(Behaviour::kCollisionStay));
}

} // namespace
} // namespace tt::physics_test
