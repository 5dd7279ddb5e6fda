/*
 * Runs the bike controller one physics step at a time and checks what the step does to the input
 * flags, both wheel motors, the front tyre, the lean pose and the centre of mass. A test builds a
 * DriveStep, sets keys, canvas buttons or sensor values, forces the controller and body state it
 * wants, calls step() and compares. Inputs stay set until changed and a table's rows share one
 * loaded ride, so each row has to set again whatever the row before could have left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "ride/ride_fixture.h"

namespace tt::ride_test {
namespace {

// BothButtons means the two canvas buttons, not the two keys, because the keys cannot raise both
// flags at once.
enum class Pedal { Throttle, Brake, Neither, BothButtons };

// One loaded course whose physics step is called directly, with the input set just before.
struct DriveStep : Ride {
    DriveStep() { load("level0Training0"); }

    // Keys, canvas buttons, accelerometer and analog lean are separate sources that the step
    // combines, so a leftover in one of them would mix into the next case.
    void clearInput() {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) engine->input().setKey(k, false);
        for (auto* b : {&hud().accelerateBtn, &hud().brakeBtn, &hud().leanLeftBtn, &hud().leanRightBtn})
            (*b)->pressed = false;
        engine->input().setAccelerometer(Vec3(0.0f));
        // No analog value is a state of its own, not the same as an analog lean of 0.
        engine->input().setAnalogLean(std::nullopt);
    }
    // Clears the lean inputs as well, so a lean has to be set after this call.
    void pedal(Pedal p) {
        clearInput();
        engine->input().setKey(Key::Up, p == Pedal::Throttle);
        engine->input().setKey(Key::Down, p == Pedal::Brake);
        // Up hides Down on the keyboard, while the canvas buttons set isAccelerating and isBraking
        // independently. Only this pair therefore reaches the step with both flags true.
        hud().accelerateBtn->pressed = hud().brakeBtn->pressed = p == Pedal::BothButtons;
    }
    void step(int count = 1) {
        // Calls the controller directly, so it reads the velocities and grounded flags just as the
        // test set them.
        for (int i = 0; i < count; ++i) bc().fixedStep();
    }
};

// A marker motor: if a hinge still holds it after a step, the step wrote no motor. This works only
// while it differs from all of the controller's own motor records.
constexpr JointMotor kUntouched{7.0f, 7.0f, true};

// TEST does not use the DriveStep struct as a fixture, although the suite shares its name; each
// test makes its own instance.
TEST(DriveStep, InputFlagsFromKeysAndCanvasButtons) {
    struct Case {
        const char* name;
        Controls scheme;
        bool up, down, left, right;
        bool canvasAccelerate, canvasBrake, canvasLeft, canvasRight;
        bool accelerating, braking, balancing, balancingRight, balancingLeft;
    };
    // Keys and canvas buttons resolve conflicts differently. Left and right keys together count as
    // left, the two canvas buttons together count as right, and one key against the opposite
    // button sets both direction flags. Tilt keeps isBalancing on even without input and takes no
    // direction from the canvas; progressive ignores the canvas lean but still reads the keys.
    const Case cases[] = {
        {"up and down", Controls::ARROWS, true, true, false, false, false, false, false, false,
         true, false, false, false, false},
        {"down", Controls::ARROWS, false, true, false, false, false, false, false, false,
         false, true, false, false, false},
        {"canvas accelerate and brake", Controls::ARROWS, false, false, false, false, true, true, false, false,
         true, true, false, false, false},
        {"key left and right", Controls::ARROWS, false, false, true, true, false, false, false, false,
         false, false, true, false, true},
        {"canvas left and right", Controls::ARROWS, false, false, false, false, false, false, true, true,
         false, false, true, true, false},
        {"key left, canvas right", Controls::ARROWS, false, false, true, false, false, false, false, true,
         false, false, true, true, true},
        {"canvas lean under tilt", Controls::TILT, false, false, false, false, false, false, true, false,
         false, false, true, false, false},
        {"tilt leans without input", Controls::TILT, false, false, false, false, false, false, false, false,
         false, false, true, false, false},
        {"canvas lean under progressive", Controls::PROGRESSIVE, false, false, false, false, false, false, false,
         true, false, false, false, false, false},
        {"key lean under progressive", Controls::PROGRESSIVE, false, false, false, true, false, false, false, false,
         false, false, true, true, false},
    };
    DriveStep d;
    bikeController& bc = d.bc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.clearInput();
        bc.controlType = c.scheme;
        InputState& in = d.engine->input();
        in.setKey(Key::Up, c.up);
        in.setKey(Key::Down, c.down);
        in.setKey(Key::Left, c.left);
        in.setKey(Key::Right, c.right);
        d.hud().accelerateBtn->pressed = c.canvasAccelerate;
        d.hud().brakeBtn->pressed = c.canvasBrake;
        d.hud().leanLeftBtn->pressed = c.canvasLeft;
        d.hud().leanRightBtn->pressed = c.canvasRight;
        d.step();
        EXPECT_EQ(bc.isAccelerating, c.accelerating);
        EXPECT_EQ(bc.isBraking, c.braking);
        EXPECT_EQ(bc.isBalancing, c.balancing);
        EXPECT_EQ(bc.isBalancingRight, c.balancingRight);
        EXPECT_EQ(bc.isBalancingLeft, c.balancingLeft);
    }
}

// The rear wheel's motor state machine with its gear shift, one step from each state.
TEST(DriveStep, MotorStateMachineAndGearShift) {
    // Used as an index into the expected array below, so both must keep the same order.
    enum Motor { Active, Boost, Inactive, Brake, Unchanged };
    struct Case {
        motorStateEnum from;
        Pedal pedal;
        bool grounded;
        float speedZ;
        motorStateEnum to;
        Motor rear;
        float pitchJump;
    };
    using S = motorStateEnum;
    // The shift points are apart: acceleration goes to boost at 6.0 and boost falls back at 5.0,
    // while 5.025 keeps whichever gear is active, so the bike does not flicker between gears
    // around one speed. Leaving the ground with the throttle held ends in free from every state.
    // Rows that stay in the same state expect no motor write.
    const Case cases[] = {
        {S::free, Pedal::Throttle, true, 0.0f, S::acceleration, Active, 0.0f},
        {S::free, Pedal::Throttle, false, 0.0f, S::free, Unchanged, 0.0f},
        {S::free, Pedal::Brake, true, 0.0f, S::braking, Brake, 0.0f},
        {S::free, Pedal::Neither, true, 0.0f, S::free, Unchanged, 0.0f},
        {S::braking, Pedal::Throttle, true, 0.0f, S::acceleration, Active, 0.0f},
        {S::braking, Pedal::Throttle, false, 0.0f, S::free, Inactive, 0.0f},
        {S::braking, Pedal::Brake, true, 0.0f, S::braking, Unchanged, 0.0f},
        {S::braking, Pedal::Neither, true, 0.0f, S::free, Inactive, 0.0f},
        {S::acceleration, Pedal::Throttle, true, 6.0f, S::boost, Boost, -0.4f},
        {S::acceleration, Pedal::Throttle, true, 5.025f, S::acceleration, Unchanged, 0.0f},
        {S::acceleration, Pedal::Throttle, true, 3.0f, S::acceleration, Unchanged, 0.0f},
        {S::acceleration, Pedal::Throttle, true, -9.0f, S::acceleration, Unchanged, 0.0f},  // backwards
        {S::acceleration, Pedal::Throttle, false, 6.0f, S::free, Inactive, 0.0f},
        {S::acceleration, Pedal::Brake, true, 6.0f, S::braking, Brake, 0.0f},
        {S::acceleration, Pedal::Neither, true, 6.0f, S::free, Inactive, 0.0f},
        {S::boost, Pedal::Throttle, true, 5.0f, S::acceleration, Active, 0.4f},
        {S::boost, Pedal::Throttle, true, 5.025f, S::boost, Unchanged, 0.0f},
        {S::boost, Pedal::Throttle, true, 8.0f, S::boost, Unchanged, 0.0f},
        {S::boost, Pedal::Throttle, false, 8.0f, S::free, Inactive, 0.0f},
        {S::boost, Pedal::Brake, true, 8.0f, S::braking, Brake, 0.0f},
        {S::boost, Pedal::Neither, true, 8.0f, S::free, Inactive, 0.0f},
        {S::braking, Pedal::BothButtons, true, 0.0f, S::acceleration, Active, 0.0f},  // the throttle wins
    };
    DriveStep d;
    bikeController& bc = d.bc();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << static_cast<int>(c.from) << " pedal "
                                          << static_cast<int>(c.pedal) << " grounded " << c.grounded << " vz "
                                          << c.speedZ);
        d.pedal(c.pedal);
        bc.motorState = c.from;
        bc.isBackWheelGrounded = c.grounded;
        // The speed is signed along z, which is why -9 does not shift up although its size is well
        // above the shift point.
        d.rearBody().setVelocity(Vec3(0.0f, 0.0f, c.speedZ));
        d.rearHinge().setMotor(kUntouched);
        // Starting from 1.5, a shift up must leave 1.1 and a shift down 1.9; every other row
        // leaves the pitch alone.
        d.engineSound().setPitch(1.5f);
        d.step();
        EXPECT_EQ(bc.motorState, c.to);
        // Read after the step from the controller itself, so the test checks which record was
        // chosen and not its numbers.
        const JointMotor expected[] = {bc.activeJointMotor, bc.boostJointMotor, bc.inactiveJointMotor,
                                       bc.brakeJointMotor, kUntouched};
        EXPECT_EQ(d.rearHinge().motor(), expected[c.rear]);
        EXPECT_NEAR(d.engineSound().pitch(), 1.5f + c.pitchJump, 1e-5f);
    }
}

// The throttle spins the rear wheel freely in the air: 8000 degrees per second about its axle.
TEST(DriveStep, RearWheelSpinsInTheAir) {
    DriveStep d;
    d.pedal(Pedal::Throttle);
    d.bc().isBackWheelGrounded = false;
    const Quat before = d.bc().backWheel->localRotation();
    d.step();
    // One step of 0.02 seconds at 8000 degrees per second turns the wheel by 160 degrees.
    // Multiplying on the right applies the turn in the wheel's own axes.
    const Quat expected = before * quatFromEulerDegrees(Vec3(0.0f, 0.0f, 160.0f));
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1, not the components.
    EXPECT_NEAR(std::abs(glm::dot(d.bc().backWheel->localRotation(), expected)), 1.0f, 1e-5f);
    // The spin is applied to the transform alone; without ground contact the motor state does not
    // leave free.
    EXPECT_EQ(d.bc().motorState, motorStateEnum::free);

    // Grounded, the wheel is left to its motor.
    d.bc().isBackWheelGrounded = true;
    const Quat grounded = d.bc().backWheel->localRotation();
    d.step();
    EXPECT_NEAR(std::abs(glm::dot(d.bc().backWheel->localRotation(), grounded)), 1.0f, 1e-6f);
}

TEST(DriveStep, FrontBrakeSwitchesMotorAndFriction) {
    DriveStep d;
    bikeController& bc = d.bc();
    bc.isBackWheelGrounded = true;
    // Taken before the first step, while the rig's values are still in place.
    const PhysicMaterial templateTyre = d.frontTyre().material();
    const JointMotor templateMotor = d.frontHinge().motor();

    // Until the first brake the front wheel keeps the rig's own tyre and motor.
    for (Pedal p : {Pedal::Throttle, Pedal::Neither, Pedal::Throttle}) {
        d.pedal(p);
        d.step();
    }
    EXPECT_EQ(d.frontTyre().material(), templateTyre);
    EXPECT_EQ(d.frontHinge().motor(), templateMotor);

    struct Release {
        Pedal by;
        PhysicMaterialCombine combine;
    };
    // Each kind of release starts from a fresh brake. Any throttle gives Minimum, even with the
    // brake button still down; letting go of everything gives Average.
    for (const Release r : {Release{Pedal::Throttle, PhysicMaterialCombine::Minimum},
                            Release{Pedal::Neither, PhysicMaterialCombine::Average},
                            Release{Pedal::BothButtons, PhysicMaterialCombine::Minimum}}) {
        SCOPED_TRACE(static_cast<int>(r.by));
        d.pedal(Pedal::Brake);
        d.step();
        // This flag remembers that the front brake is on. The step acts only when it changes,
        // which is what the marker checks below rely on.
        EXPECT_TRUE(bc.isFrontMotorEnable);
        EXPECT_EQ(d.frontHinge().motor(), bc.brakeJointMotor);
        PhysicMaterial gripping = d.frontTyre().material();
        EXPECT_FLOAT_EQ(gripping.staticFriction, 75.0f);
        EXPECT_FLOAT_EQ(gripping.dynamicFriction, 0.8f);
        EXPECT_EQ(gripping.frictionCombine, PhysicMaterialCombine::Maximum);

        // A held brake changes nothing after its first step.
        const PhysicMaterial marker{0.33f, 0.22f, 0.1f, PhysicMaterialCombine::Multiply};
        // The marker replaces the gripping tyre, so a held brake that wrote again would show. It
        // also supplies a known bounciness for the check after the release.
        d.frontTyre().setMaterial(marker);
        d.frontHinge().setMotor(kUntouched);
        d.step();
        EXPECT_EQ(d.frontTyre().material(), marker);
        EXPECT_EQ(d.frontHinge().motor(), kUntouched);

        d.pedal(r.by);
        d.step();
        EXPECT_FALSE(bc.isFrontMotorEnable);
        // The release has to overwrite kUntouched, so this also proves that the motor is written
        // on that step.
        EXPECT_EQ(d.frontHinge().motor(), bc.inactiveJointMotor);
        const PhysicMaterial released = d.frontTyre().material();
        EXPECT_FLOAT_EQ(released.staticFriction, 0.0001f);
        EXPECT_FLOAT_EQ(released.dynamicFriction, 0.0001f);
        EXPECT_EQ(released.frictionCombine, r.combine);
        EXPECT_FLOAT_EQ(released.bounciness, marker.bounciness);  // only the friction is switched

        // Released, further steps leave the front wheel alone.
        d.frontHinge().setMotor(kUntouched);
        d.step();
        EXPECT_EQ(d.frontHinge().motor(), kUntouched);
    }
}

// Braking nearly at rest stops both wheels dead, so the bike holds on a slope.
TEST(DriveStep, StopRollingRule) {
    struct Case {
        float front, rear;
        Pedal pedal;
        bool stopped;
    };
    // Both wheels must turn slower than 0.7 in either direction: -0.69 and 0.69 stop, while
    // exactly 0.7 on one wheel keeps both turning. Without the brake, slow wheels are left alone.
    const Case cases[] = {
        {0.5f, 0.5f, Pedal::Brake, true},     {-0.69f, 0.69f, Pedal::Brake, true},
        {0.8f, 0.5f, Pedal::Brake, false},    {0.5f, -0.8f, Pedal::Brake, false},
        {0.7f, 0.0f, Pedal::Brake, false},    {0.5f, 0.5f, Pedal::Neither, false},
        {0.5f, 0.5f, Pedal::Throttle, false},
    };
    DriveStep d;
    d.bc().isBackWheelGrounded = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.front << " / " << c.rear << " pedal " << static_cast<int>(c.pedal));
        d.pedal(c.pedal);
        d.frontBody().setAngularVelocity(Vec3(c.front, 0.0f, 0.0f));
        d.rearBody().setAngularVelocity(Vec3(c.rear, 0.0f, 0.0f));
        d.step();
        // A row that does not stop must keep the exact spin it was given, so the step may not damp
        // it either.
        EXPECT_FLOAT_EQ(d.frontBody().angularVelocity().x, c.stopped ? 0.0f : c.front);
        EXPECT_FLOAT_EQ(d.rearBody().angularVelocity().x, c.stopped ? 0.0f : c.rear);
    }
}

// Pose 0 is fully back, 0.5 neutral and 1 fully forward. Each entry in poses is the value expected
// after one more step with the same input held.
TEST(LeanStep, PoseStepsForEachScheme) {
    enum Lean { None, KeyLeft, KeyRight, CanvasLeft, CanvasRight };
    struct Case {
        const char* name;
        Controls scheme;
        float startPose;
        Lean lean;
        float accelerometerX;
        std::optional<float> analog;
        std::vector<float> poses;
    };
    // Arrows move the pose by 0.17 a step and clamp at the ends: 0.5, 0.33, 0.16, then 0 instead
    // of -0.01. A release returns by 0.125 a step and stops at 0.5 without passing it, so 0.45
    // goes straight to 0.5. Tilt and analog lean set the pose in one step; an analog value of -0.5
    // gives 0.5 - 0.25 = 0.25. Under progressive a held key without an analog value jumps to
    // neutral, while no lean at all returns slowly.
    const Case cases[] = {
        {"arrows, key back", Controls::ARROWS, 0.5f, KeyLeft, 0, {}, {0.33f, 0.16f, 0.0f, 0.0f, 0.0f}},
        {"arrows, key forward", Controls::ARROWS, 0.5f, KeyRight, 0, {}, {0.67f, 0.84f, 1.0f, 1.0f}},
        {"arrows, canvas back", Controls::ARROWS, 0.5f, CanvasLeft, 0, {}, {0.33f, 0.16f, 0.0f, 0.0f}},
        {"arrows, canvas forward", Controls::ARROWS, 0.5f, CanvasRight, 0, {}, {0.67f, 0.84f, 1.0f}},
        {"release from forward", Controls::ARROWS, 1.0f, None, 0, {}, {0.875f, 0.75f, 0.625f, 0.5f, 0.5f}},
        {"release from back", Controls::ARROWS, 0.0f, None, 0, {}, {0.125f, 0.25f, 0.375f, 0.5f, 0.5f}},
        {"release stops at neutral", Controls::ARROWS, 0.45f, None, 0, {}, {0.5f, 0.5f}},
        {"release stops at neutral from forward", Controls::ARROWS, 0.55f, None, 0, {}, {0.5f, 0.5f}},
        {"tilt dead zone", Controls::TILT, 0.9f, None, 0.05f, {}, {0.5f}},
        {"tilt forward", Controls::TILT, 0.5f, None, 0.3f, {}, {0.8f, 0.8f}},
        {"tilt clamped", Controls::TILT, 0.5f, None, 0.9f, {}, {1.0f}},
        {"tilt back", Controls::TILT, 0.5f, None, -0.3f, {}, {0.2f}},
        {"tilt never returns slowly", Controls::TILT, 1.0f, None, 0.0f, {}, {0.5f}},
        {"tilt ignores the keys", Controls::TILT, 0.5f, KeyLeft, 0.3f, {}, {0.8f}},
        {"tilt ignores the canvas", Controls::TILT, 0.5f, CanvasRight, -0.3f, {}, {0.2f}},
        {"progressive key", Controls::PROGRESSIVE, 0.9f, KeyLeft, 0, {}, {0.5f}},
        {"progressive ignores the canvas", Controls::PROGRESSIVE, 0.9f, CanvasRight, 0, {}, {0.775f, 0.65f}},
        {"progressive analog forward", Controls::PROGRESSIVE, 0.5f, None, 0, 1.0f, {1.0f}},
        {"progressive analog back", Controls::PROGRESSIVE, 0.5f, None, 0, -0.5f, {0.25f}},
    };
    DriveStep d;
    bikeController& bc = d.bc();
    // At 0.5 an accelerometer reading moves the pose by the same amount, so 0.3 gives 0.8. A
    // reading of 0.05 falls into the dead zone and gives neutral.
    bc.tiltSensitivity = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.clearInput();
        bc.controlType = c.scheme;
        d.engine->input().setKey(Key::Left, c.lean == KeyLeft);
        d.engine->input().setKey(Key::Right, c.lean == KeyRight);
        d.hud().leanLeftBtn->pressed = c.lean == CanvasLeft;
        d.hud().leanRightBtn->pressed = c.lean == CanvasRight;
        d.engine->input().setAccelerometer(Vec3(c.accelerometerX, 0.0f, 0.0f));
        d.engine->input().setAnalogLean(c.analog);
        // Set last, because the row before may have ended anywhere and the expected steps count
        // from this pose.
        d.setPose(c.startPose);
        for (std::size_t i = 0; i < c.poses.size(); ++i) {
            d.step();
            EXPECT_NEAR(d.pose(), c.poses[i], 1e-5f) << "step " << i + 1;
        }
    }
}

TEST(LeanStep, TiltSensitivityScalesTheAccelerometer) {
    struct Case {
        float sensitivity, accelerometerX, pose;
    };
    // v = x * 4 * sensitivity; |v| < 0.12 is the dead zone.
    const Case cases[] = {{1.0f, 0.2f, 0.9f}, {1.0f, 0.029f, 0.5f}, {0.25f, 0.2f, 0.6f}, {0.25f, 0.1f, 0.5f},
                          {2.0f, -0.05f, 0.3f}, {2.0f, -0.2f, 0.0f}};
    DriveStep d;
    d.bc().controlType = Controls::TILT;
    // The pose is 0.5 + v / 2, clamped to 0 and 1. A reading of 0.2 at sensitivity 1 gives v = 0.8
    // and pose 0.9; 0.029 gives 0.116, inside the dead zone, and stays at 0.5; -0.2 at sensitivity
    // 2 gives -1.6 and clamps to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sensitivity << " x " << c.accelerometerX);
        d.bc().tiltSensitivity = c.sensitivity;
        d.engine->input().setAccelerometer(Vec3(c.accelerometerX, 0.0f, 0.0f));
        d.step();
        EXPECT_NEAR(d.pose(), c.pose, 1e-5f);
    }
}

// The lean moves the frame body's centre of mass; the tilt scheme sets exact poses.
TEST(LeanStep, CentreOfMassFollowsThePose) {
    // Offsets from centerOfMassOriginalPosition. Height changes by 0.28 per unit of pose on both
    // sides of neutral, but z changes by 1.48 forwards and 1.74 backwards. Pose 1 gives 0.1 + 1.48
    // * 0.5 = 0.84, pose 0 gives 0.1 - 1.74 * 0.5 = -0.77. Neutral itself is already shifted by
    // -0.25 and 0.1.
    struct Case {
        float pose;
        float dy, dz;
    };
    const Case cases[] = {
        {0.5f, -0.25f, 0.1f},
        {1.0f, -0.11f, 0.84f},
        {0.0f, -0.39f, -0.77f},
        {0.25f, -0.32f, 0.1f - 1.74f * 0.25f},
        {0.8f, -0.25f + 0.28f * 0.3f, 0.1f + 1.48f * 0.3f},
    };
    DriveStep d;
    bikeController& bc = d.bc();
    bc.controlType = Controls::TILT;
    bc.tiltSensitivity = 0.5f;
    const Vec3 o = bc.centerOfMassOriginalPosition;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        // At sensitivity 0.5 the reading equals the pose's distance from neutral. The poses off
        // neutral used here are at least 0.25 away, well outside the dead zone.
        d.engine->input().setAccelerometer(Vec3(c.pose - 0.5f, 0.0f, 0.0f));
        d.frameBody().setCenterOfMass(Vec3(5.0f));  // rewritten every step
        d.step();
        // The offsets below mean nothing if the tilt missed the intended pose, so the test stops
        // here in that case.
        ASSERT_NEAR(d.pose(), c.pose, 1e-5f);
        const Vec3 centre = d.frameBody().centerOfMass();
        EXPECT_NEAR(centre.x, o.x, 1e-5f);
        EXPECT_NEAR(centre.y, o.y + c.dy, 1e-5f);
        EXPECT_NEAR(centre.z, o.z + c.dz, 1e-5f);
    }
}

// Outside the riding states the step does nothing: the flags, the motor and the pose stand. Past
// the finish only the rear brake goes on, so the bike stops behind the line.
TEST(DriveStep, NothingRunsOutsideTheRidingStates) {
    DriveStep d;
    bikeController& bc = d.bc();
    for (GameState state : {GameState::Pause, GameState::FallingPause, GameState::Success, GameState::Over}) {
        const bool finished = state == GameState::Success;
        SCOPED_TRACE(gameStateName(state));
        bc.gameState = state;
        // The flags are set to what the brake pedal pressed below would not produce, so a step
        // that still read the input would change them.
        bc.isAccelerating = true;
        bc.isBraking = false;
        bc.isBalancing = bc.isBalancingLeft = true;
        bc.motorState = motorStateEnum::acceleration;
        d.setPose(0.9f);
        d.frameBody().setCenterOfMass(Vec3(5.0f));
        d.rearHinge().setMotor(kUntouched);
        d.pedal(Pedal::Brake);
        d.step();
        EXPECT_TRUE(bc.isAccelerating);
        EXPECT_FALSE(bc.isBraking);
        EXPECT_TRUE(bc.isBalancingLeft);
        // After the finish the state becomes braking while isBraking stays false, so this brake
        // comes from the game state and not from the pedal.
        EXPECT_EQ(bc.motorState, finished ? motorStateEnum::braking : motorStateEnum::acceleration);
        EXPECT_EQ(d.rearHinge().motor(), finished ? bc.brakeJointMotor : kUntouched);
        EXPECT_FLOAT_EQ(d.pose(), 0.9f);
        EXPECT_EQ(d.frameBody().centerOfMass(), Vec3(5.0f));
    }
    // The pedal is still held from the last pass and the motor state is acceleration, so one
    // riding step must take up the brake again.
    bc.gameState = GameState::Play;
    d.step();
    EXPECT_EQ(bc.motorState, motorStateEnum::braking);
}

// Cutting the drive switches the rear motor off for good; later records are ignored.
TEST(DriveStep, RemoveMotorCutsTheRearDrive) {
    DriveStep d;
    bikeController& bc = d.bc();
    d.pedal(Pedal::Throttle);
    bc.isBackWheelGrounded = true;
    d.step();
    ASSERT_TRUE(bc.isAccelerating);
    ASSERT_TRUE(d.rearHinge().useMotor());
    // Noted first because only the rear drive may be cut; the front hinge keeps whatever setting
    // it had.
    const bool frontMotor = d.frontHinge().useMotor();

    bc.removeMotor();
    EXPECT_FALSE(bc.isAccelerating);
    EXPECT_FALSE(d.rearHinge().useMotor());
    EXPECT_EQ(d.frontHinge().useMotor(), frontMotor);

    // With the throttle still held, free leads to acceleration again and the step writes a new
    // motor record. The record arrives on the hinge, but the motor stays off.
    bc.motorState = motorStateEnum::free;
    d.step();
    EXPECT_EQ(d.rearHinge().motor(), bc.activeJointMotor);
    EXPECT_FALSE(d.rearHinge().useMotor());
}

// The rebuilt rig starts with the template's hinges while the motor state and the front
// brake flag carry over from before the crash.
TEST(DriveStep, MotorStateOutlivesARespawn) {
    DriveStep d;
    bikeController& bc = d.bc();
    // Read before any step, so this is the hinge's setting from the template and can be told apart
    // from a driven one later.
    const JointMotor templateRear = d.rearHinge().motor();
    bc.isBackWheelGrounded = true;
    d.pedal(Pedal::Brake);
    d.step();
    d.pedal(Pedal::Throttle);
    d.step();
    ASSERT_EQ(bc.motorState, motorStateEnum::acceleration);
    bc.isFrontMotorEnable = true;  // as if the crash came while braking
    bc.lastGameState = GameState::Play;
    // The two grounded flags get opposite values, so a respawn that reset both the same way would
    // be noticed.
    bc.isBackWheelGrounded = false;
    bc.isFrontWheelGrounded = true;
    bc.RespawnBikeAndPilot();
    ASSERT_EQ(bc.motorState, motorStateEnum::acceleration);
    ASSERT_TRUE(bc.isFrontMotorEnable);
    // The flags wait for the new wheels' first reports.
    EXPECT_FALSE(bc.isBackWheelGrounded);
    EXPECT_TRUE(bc.isFrontWheelGrounded);

    // Marks the new front hinge, so the inactive motor expected at the end can only come from the
    // step.
    d.frontHinge().setMotor(kUntouched);
    bc.isBackWheelGrounded = true;
    // A speed of 1 is below the shift up to boost, so the state stays in acceleration.
    d.rearBody().setVelocity(Vec3(0.0f, 0.0f, 1.0f));
    // The rebuilt rear hinge drives at once with the record of the state that outlived the
    // respawn, so a throttle held through the penalty is not dead.
    EXPECT_EQ(d.rearHinge().motor(), bc.activeJointMotor);
    // Shows that the respawn replaced the template's motor before any step ran.
    EXPECT_NE(d.rearHinge().motor(), templateRear);
    // The front brake flag is still on while the throttle is held, so this step runs the release
    // on the new wheel, motor and tyre friction included.
    d.step();
    EXPECT_EQ(d.rearHinge().motor(), bc.activeJointMotor);
    EXPECT_FALSE(bc.isFrontMotorEnable);
    EXPECT_EQ(d.frontHinge().motor(), bc.inactiveJointMotor);
    EXPECT_FLOAT_EQ(d.frontTyre().material().staticFriction, 0.0001f);
}

}  // namespace
}  // namespace tt::ride_test
