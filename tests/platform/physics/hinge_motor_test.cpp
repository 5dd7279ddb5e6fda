/*
 * Checks hinge motors, brakes and limits against values worked out from torque and inertia. The
 * fixture hangs a wheel of known inertia on a hinge fixed to the world; tests set a motor record,
 * switch the motor on, step and compare the spin. Motor speeds, hinge velocity and hinge angles
 * are in degrees, while the bodies' angular velocities are in radians, so expected values are
 * converted. A brake is a motor with target 0 and a very large torque.
 */
#include "physics_fixture.h"

#include "bike_scene.h"

namespace tt::physics_test {
namespace {

constexpr float kWheelRadius = 0.35f;

// A ball-shaped wheel on a hinge about x, fixed to the world at its centre.
class HingeMotor : public PhysicsFixture {
protected:
    struct Wheel {
        RigidBody* body;
        HingeJoint* hinge;
        float inertia;  // about the axle
    };

    Wheel wheel(float mass, Vec3 position = Vec3(0, 2, 0)) {
        Node* n = node("wheel", position);
        RigidBody* b = body(n, mass);
        n->add<SphereCollider>()->setRadius(kWheelRadius);
        auto* h = n->add<HingeJoint>();
        h->setAxis(Vec3(1, 0, 0));
        // A solid sphere has 2/5 m r²: for 2 kg and 0.35 m that is 0.4 × 2 × 0.1225 = 0.098, the
        // figure many of the tests below work with.
        return {b, h, 0.4f * mass * kWheelRadius * kWheelRadius};
    }

    static JointMotor motor(float degreesPerSecond, float torque, bool freeSpin = false) {
        return JointMotor{degreesPerSecond, torque, freeSpin};
    }
};

struct SpinUpCase {
    float mass;
    float torque;
};

class MotorSpinUp : public HingeMotor, public ::testing::WithParamInterface<SpinUpCase> {};

TEST_P(MotorSpinUp, GainsTorqueOverInertiaEachStepThenHoldsTheTarget) {
    const SpinUpCase c = GetParam();
    Wheel w = wheel(c.mass);
    const float target = 720.0f;
    w.hinge->setMotor(motor(target, c.torque));
    w.hinge->setUseMotor(true);

    const float targetRadians = radians(target);
    const float acceleration = c.torque / w.inertia;          // rad/s²
    // Rounded down, so these are the steps in which the full torque acts. For 2 kg: 5 / 0.098 = 51
    // rad/s², 1.02 rad/s a step, and 12.57 / 1.02 gives 12.
    const int stepsToTarget = static_cast<int>(targetRadians / (acceleration * kStep));
    float fastest = 0.0f;
    // The 60 extra steps show that the motor holds the speed once it is there.
    for (int n = 1; n <= stepsToTarget + 60; ++n) {
        step();
        const float spin = w.body->angularVelocity().x;
        fastest = std::max(fastest, spin);
        if (n <= stepsToTarget) {
            // The allowed error is 1% of the expected speed, so it grows with the step number.
            ASSERT_NEAR(spin, acceleration * kStep * n, 0.01f * acceleration * kStep * n) << "step " << n;
        }
    }
    EXPECT_NEAR(w.body->angularVelocity().x, targetRadians, 1e-3f * targetRadians);
    // Looks at the highest speed of the whole run, since an overshoot could be gone again by the
    // last step.
    EXPECT_LE(fastest, targetRadians * 1.001f);
    EXPECT_NEAR(w.hinge->velocity(), target, 1.0f);
}

// Four times the mass, a quarter of the angular acceleration under the same torque limit.
INSTANTIATE_TEST_SUITE_P(Loads, MotorSpinUp, ::testing::Values(SpinUpCase{2.0f, 5.0f}, SpinUpCase{8.0f, 5.0f}));

TEST_F(HingeMotor, HeavierWheelReachesTheTargetLaterInProportion) {
    auto stepsToReach = [this](float mass) {
        // The first wheel is still in the scene when the second is built; x = 6 and x = 24 keep
        // them apart.
        Wheel w = wheel(mass, Vec3(mass * 3.0f, 2, 0));
        w.hinge->setMotor(motor(720.0f, 5.0f));
        w.hinge->setUseMotor(true);
        int n = 0;
        // Stops at 99% of the target, so a small remaining error cannot prolong the count; 1000
        // steps bound the loop if the motor never gets there.
        while (w.body->angularVelocity().x < 0.99f * radians(720.0f) && n < 1000) {
            step();
            ++n;
        }
        return n;
    };
    const int light = stepsToReach(2.0f);
    const int heavy = stepsToReach(8.0f);
    // t = ω I / τ: 0.99 × 4π × 0.098 / 5 = 0.244 s and four times that.
    EXPECT_NEAR(light, 0.244f / kStep, 1.0f);
    // That is 48.8 steps against 12.2 for the light wheel; the tolerance covers the rounding to
    // whole steps.
    EXPECT_NEAR(heavy, 4 * 0.244f / kStep, 1.5f);
}

TEST_F(HingeMotor, BrakeRecordHoldsASpinningWheelAgainstATorque) {
    Wheel w = wheel(2.0f);
    // Stopping this spin takes 0.098 × 50 = 4.9 of angular impulse, while the brake may give
    // 1000000 × 0.02 = 20000 in one step.
    w.body->setAngularVelocity(Vec3(50, 0, 0));
    w.hinge->setMotor(motor(0.0f, 1000000.0f));
    w.hinge->setUseMotor(true);
    float worst = 0.0f;
    for (int n = 0; n < 500; ++n) {
        // Added anew before each step, as a torque acts for one step only. Unopposed, it would add
        // about 61 rad/s each time.
        w.body->addTorque(Vec3(300, 0, 0));
        step();
        // Taken from the first step on, so the brake has to stop the wheel within a single step.
        worst = std::max(worst, std::abs(w.body->angularVelocity().x));
        ASSERT_TRUE(std::isfinite(w.body->node().worldPosition().y));
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_LT(std::abs(w.hinge->angle()), 0.5f);
    // The hinge also has to carry the wheel's weight without sagging.
    EXPECT_NEAR(w.body->node().worldPosition().y, 2.0f, 1e-4f);
}

TEST_F(HingeMotor, BrakeHoldsAgainstTheReactionOfADriveMotor) {
    // The drive turns a flywheel against the braked wheel, as a bike's drive pushes on its frame.
    Wheel w = wheel(2.0f);
    w.hinge->setMotor(motor(0.0f, 1000000.0f));
    w.hinge->setUseMotor(true);
    Node* flywheelNode = node("flywheel", Vec3(0.5f, 2, 0), &w.body->node());
    RigidBody* flywheel = body(flywheelNode, 2.0f);
    // Without gravity the flywheel, which sits beside the wheel, does not load the braked hinge
    // with its weight.
    flywheel->setUseGravity(false);
    flywheelNode->add<SphereCollider>()->setRadius(0.2f);
    auto* drive = flywheelNode->add<HingeJoint>();
    drive->setAxis(Vec3(1, 0, 0));
    drive->setConnectedBody(w.body);
    drive->setMotor(motor(3000.0f, 5.0f));
    drive->setUseMotor(true);
    const float flywheelInertia = 0.4f * 2.0f * 0.2f * 0.2f;
    step(5);
    // Its inertia is 0.032, so it gains 3.125 rad/s a step and has about 15.6 after five, still
    // far below the target of 52.4 rad/s.
    EXPECT_NEAR(flywheel->angularVelocity().x, 5 * kStep * 5.0f / flywheelInertia, 0.1f);
    // These steps cover both the rest of the spin-up, with its full reaction on the brake, and the
    // steady running after it.
    for (int n = 0; n < 300; ++n) {
        step();
        ASSERT_LT(std::abs(w.body->angularVelocity().x), 1e-3f) << "step " << n;
    }
    EXPECT_NEAR(flywheel->angularVelocity().x, radians(3000.0f), 0.01f * radians(3000.0f));
}

TEST_F(HingeMotor, BrakedBikeStandsStillOnASlope) {
    // 20°: tan 20° = 0.36, well inside the tyres' grip, so only the hinges could let it go.
    staticBox("slope", Vec3(0, 0, 0), Vec3(4, 0.2f, 40), -20.0f);
    const Quat tilt = quatFromEulerDegrees(Vec3(-20, 0, 0));
    bike_scene::Bike bike = bike_scene::buildBike(scene(), tilt * Vec3(0, 0.81f, 0));
    // buildBike takes a position only, so the whole bike is turned onto the slope afterwards.
    bike.container->setWorldRotation(tilt);
    for (HingeJoint* axle : {bike.rearAxle, bike.frontAxle}) axle->setMotor(motor(0.0f, 1000000.0f));
    // One second to settle on the tyres; the resting place is recorded after it, so settling does
    // not count as rolling.
    step(50);
    const Vec3 held = bike.container->worldPosition();
    float fastest = 0.0f;
    for (int n = 0; n < 100; ++n) {
        step();
        fastest = std::max(fastest, std::abs(bike.rear->angularVelocity().x));
    }
    EXPECT_LT(glm::distance(bike.container->worldPosition(), held), 1e-3f);
    EXPECT_LT(fastest, 0.01f);
    // Released, it rolls away down the slope.
    for (HingeJoint* axle : {bike.rearAxle, bike.frontAxle}) axle->setMotor(motor(0.0f, 0.0f));
    // With a torque limit of 0 the motors can hold nothing, although their target is still 0.
    step(50);
    EXPECT_LT(bike.container->worldPosition().y, held.y - 0.2f);
}

struct FreeSpinCase {
    float startSpin;  // rad/s
    bool freeSpin;
    float expectedAfter20;  // rad/s, worked out below
};

class MotorFreeSpin : public HingeMotor, public ::testing::WithParamInterface<FreeSpinCase> {};

TEST_P(MotorFreeSpin, OnlyAcceleratesWhenFree) {
    const FreeSpinCase c = GetParam();
    Wheel w = wheel(2.0f);  // I = 0.098
    w.body->setAngularVelocity(Vec3(c.startSpin, 0, 0));
    // The target is 6.28 rad/s.
    w.hinge->setMotor(motor(360.0f, 0.98f, c.freeSpin));  // τ/I = 10 rad/s², 0.2 rad/s a step
    w.hinge->setUseMotor(true);
    step(20);
    EXPECT_NEAR(w.body->angularVelocity().x, c.expectedAfter20, 0.01f);
}

// In 20 steps the torque can change the spin by 4 rad/s at most, so the expected values stay clear
// of the 6.28 target and show the full change or none.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotorFreeSpin,
    ::testing::Values(FreeSpinCase{0.0f, true, 4.0f},             // speeds up as any motor: 20 × 0.2
                      FreeSpinCase{20.0f, true, 20.0f},           // above the target: left alone
                      FreeSpinCase{20.0f, false, 20.0f - 4.0f},   // a normal motor brakes it by 4
                      FreeSpinCase{-3.0f, true, -3.0f + 4.0f}));  // behind the target: pushed forward

TEST_F(HingeMotor, SwitchedOffMotorAppliesNoTorqueAndKeepsItsRecord) {
    Wheel w = wheel(2.0f);
    w.body->setAngularVelocity(Vec3(3, 0, 0));
    w.hinge->setMotor(motor(1000.0f, 100.0f));
    // The record is set while the motor is off: the wheel must keep its 3 rad/s, which also shows
    // that the hinge itself does not slow it.
    w.hinge->setUseMotor(false);
    step(50);
    EXPECT_NEAR(w.body->angularVelocity().x, 3.0f, 1e-4f);

    w.hinge->setUseMotor(true);
    // Switched on without setting the record again, so reaching 1000°/s proves it was kept. One
    // step can add some 20 rad/s, more than the 17.5 needed.
    step(50);
    EXPECT_NEAR(w.body->angularVelocity().x, radians(1000.0f), 1e-2f);

    w.hinge->setUseMotor(false);
    w.body->addTorque(Vec3(0.98f, 0, 0));  // 0.2 rad/s in one step, nothing held back
    step();
    // The full 0.2 rad/s must appear: a motor still active would have pulled the spin back to its
    // target.
    EXPECT_NEAR(w.body->angularVelocity().x, radians(1000.0f) + 0.2f, 1e-3f);
    EXPECT_EQ(w.hinge->motor().targetVelocity, 1000.0f);
}

TEST_F(HingeMotor, LimitsStopTheHingeWhereTheySay) {
    Wheel w = wheel(2.0f);
    w.hinge->setLimits(JointLimits{-10.0f, 30.0f});
    w.hinge->setUseLimits(true);
    w.hinge->setMotor(motor(200.0f, 5.0f));
    w.hinge->setUseMotor(true);
    // Two seconds at 200°/s would turn the wheel by nearly 400°, so an angle of 30 means the limit
    // holds against the motor's steady push.
    step(100);
    EXPECT_NEAR(w.hinge->angle(), 30.0f, 1.5f);
    // Turning the motor round must free the hinge from the upper stop and carry it the 40° to the
    // lower one.
    w.hinge->setMotor(motor(-200.0f, 5.0f));
    step(100);
    EXPECT_NEAR(w.hinge->angle(), -10.0f, 1.5f);
}

} // namespace
} // namespace tt::physics_test
