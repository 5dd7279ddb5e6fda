#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/primitive_colliders.h"
#include "ride/ride_fixture.h"

namespace tt::ride_test {
namespace {

// Counts the physics steps in which a wheel touched the rock.
class RockProbe : public Behaviour {
    TT_COMPONENT(RockProbe)
public:
    int touches = 0;
    void onCollisionEnter(const Collision& c) override { count(c); }
    void onCollisionStay(const Collision& c) override { count(c); }

private:
    void count(const Collision& c) {
        if (c.node->name() == "Rock") ++touches;
    }
};

// A wheel resting on the ground with a rock against it: when the rock goes, the wheel reads
// as airborne for one physics step, until the ground's next "still touching" report.
TEST(WheelContact, LeavingOneOfTwoContactsReadsAirborneForOneStep) {
    struct Case {
        const char* wheel;
        bool bikeController::*flag;
        float side;  // the rock stands behind (-1) or in front of (+1) the wheel
    };
    const Case cases[] = {
        {"qz_BackWheel", &bikeController::isBackWheelGrounded, -1.0f},
        {"qz_FrontWheel", &bikeController::isFrontWheelGrounded, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheel);
        Ride ride;
        ride.load("level0Training0");
        ride.runFrames(60);
        bikeController& bc = ride.bc();
        Node& wheel = *bc.frameContainer->find(c.wheel);
        ASSERT_TRUE(bc.*c.flag);
        auto* probe = wheel.add<RockProbe>();

        // Just touching the tyre (radius 0.35), at axle height.
        const Vec3 w = wheel.worldPosition();
        Node* rock = ride.scene().createNode("Rock");
        rock->setWorldPosition(Vec3(0.0f, w.y, w.z + c.side * (0.35f + 0.1f - 0.002f)));
        rock->add<BoxCollider>()->setSize(Vec3(2.0f, 0.3f, 0.2f));
        wheel.get<RigidBody>()->wakeUp();
        std::vector<bool> grounded;
        auto step = [&] {
            const auto steps = ride.engine->physicsStepCount();
            ride.frameOf(0.02);
            ASSERT_EQ(ride.engine->physicsStepCount(), steps + 1);
            grounded.push_back(bc.*c.flag);
        };
        for (int i = 0; i < 3; ++i) step();
        ASSERT_EQ(probe->touches, 3) << "the rock must touch the wheel";

        rock->setWorldPosition(rock->worldPosition() + Vec3(0.0f, 0.0f, c.side * 3.0f));
        wheel.get<RigidBody>()->wakeUp();
        for (int i = 0; i < 3; ++i) step();
        EXPECT_EQ(grounded, (std::vector<bool>{true, true, true, false, true, true}));
    }
}

}  // namespace
}  // namespace tt::ride_test
