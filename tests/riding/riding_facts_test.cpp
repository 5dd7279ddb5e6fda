// Short scripted rides on the proving grounds with the real rig and real physics: what a player
// must be able to count on when riding. Hand-written input files for riding the same grounds with
// `tideline --headless --inputs` are in rides/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "ride/bike_controller.h"
#include "support/engine_fixture.h"

namespace tt::test {
namespace {

// frame() adds this to the clock once per engine frame, so the times in these tests are ridden
// time, not wall time.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRestHeight = 0.35f;  // wheel centre above the ground it stands on
// Where the proving grounds put their obstacles (tools/levels/build_levels.py).
constexpr float kStepFace = 30.0f;
// A wheel standing on top of the step has its centre at 0.5 + 0.35 = 0.85 m.
constexpr float kStepHeight = 0.5f;
constexpr float kLedgeEdge = 10.0f;

// Sits on a course piece and notes which of the rider's bones came into it.
class TouchRecorder : public Behaviour {
    TT_COMPONENT(TouchRecorder)
public:
    // A bone that comes in twice is listed twice, in order of entry.
    void onTriggerEnter(Collider& other) override { touched.push_back(other.node().name()); }
    std::vector<std::string> touched;
};

// One proving-ground scene with the rig, ridden frame by frame at 60 frames per second with the
// arrow keys. TT_RIDE_TRACE=1 prints every frame of a ride.
class ProvingGround : public ::testing::Test {
protected:
    // Returns nothing because gtest's ASSERT macros need a void function; accelerateTo() is void
    // for the same reason.
    void load(const std::string& scene) {
        ASSERT_TRUE(fx.engine->loadSceneNow(scene)) << scene;
        Node* rig = fx.scene().find("bikeAndPilotePrefab");
        ASSERT_NE(rig, nullptr);
        bike = rig->get<bikeController>();
        ASSERT_NE(bike, nullptr);
        trace = std::getenv("TT_RIDE_TRACE") != nullptr;
    }

    void hold(Key key, bool down = true) { fx.engine->input().setKey(key, down); }

    // The engine steps before the clock does, so crashTime is the end of the first frame on which
    // the crash shows. The clock is past zero by then, which lets zero mean "no crash yet".
    void frame() {
        fx.runFrames(1);
        clock += kDt;
        if (crashed() && crashTime == 0.0f) crashTime = clock;
        if (trace && bike->frameContainer) {
            std::printf("%5.2f z %6.2f y %5.2f v %5.2f pitch %6.1f rear %5.2f front %5.2f lean %.2f st %d g %d%d\n",
                        clock, position().z, position().y, speed(), pitch(), rearWheel().y, frontWheel().y,
                        lean(), static_cast<int>(bike->motorState), bike->isBackWheelGrounded,
                        bike->isFrontWheelGrounded);
        }
    }
    void ride(float seconds) {
        // The small margin absorbs rounding in the summed clock: a ride of 1 s from the start
        // takes 60 frames, not a 61st because the sum fell a hair short. A zero or negative time
        // rides no frame.
        for (float end = clock + seconds; clock < end - 1e-4f;) frame();
    }
    // Rides until `done` holds or `seconds` have passed; true when it held.
    bool rideUntil(const std::function<bool()>& done, float seconds) {
        // `done` runs once after each frame and not before the first, so callers also use it to
        // gather lowest and highest values, the last frame included.
        for (float end = clock + seconds; clock < end - 1e-4f;) {
            frame();
            if (done()) return true;
        }
        return false;
    }

    Node& container() { return *bike->frameContainer; }
    RigidBody& frameBody() { return *container().get<RigidBody>(); }
    Vec3 position() { return container().worldPosition(); }
    // Only the part along world z, the way the courses run: rolling back is negative, and falling
    // adds nothing.
    float speed() { return frameBody().velocity().z; }
    // Nose up is positive.
    float pitch() {
        // The bike's own forward axis is turned into world space and its angle read in the y-z
        // plane. A forward of (0, 0.5, 0.866) gives 30 degrees; past the vertical z turns negative
        // and the angle goes beyond 90.
        const Vec3 forward = container().worldRotation() * Vec3(0, 0, 1);
        return std::atan2(forward.y, forward.z) * 57.29578f;
    }
    Vec3 rearWheel() { return bike->backWheel->worldPosition(); }
    Vec3 frontWheel() { return bike->frontWheel->worldPosition(); }
    float lean() { return bike->backToFront ? bike->backToFront->normalizedTime() : 0.5f; }
    // Either sign is enough: a crash already counted, or the pause state that goes with falling.
    bool crashed() { return bike->crashCount() > 0 || bike->gameState == GameState::FallingPause; }

    // Leaves the throttle held on return. A test that wants to coast has to release Key::Up
    // itself.
    void accelerateTo(float target, float within = 6.0f) {
        hold(Key::Up);
        ASSERT_TRUE(rideUntil([&] { return speed() >= target; }, within)) << "reached only " << speed() << " m/s";
    }

    EngineFixture fx;
    bikeController* bike = nullptr;
    float clock = 0.0f;
    // Stays zero until frame() first sees a crash.
    float crashTime = 0.0f;
    bool trace = false;
};

TEST_F(ProvingGround, ThrottleFromRestShiftsToBoostAndReachesSpeed) {
    load("proving_flat");
    hold(Key::Up);
    // The result is kept rather than asserted, so the speed at 5 s is still measured and printed
    // when the shift comes late.
    const bool boosted = rideUntil([&] { return bike->motorState == motorStateEnum::boost; }, 1.5f);
    const float boostAt = clock;
    EXPECT_TRUE(boosted) << "still " << static_cast<int>(bike->motorState) << " at 1.5 s";
    // Rides only what is left of the 5 s, so the speed is read at the same moment whenever boost
    // came: a shift at 1.2 s leaves 3.8 s.
    ride(5.0f - clock);
    const float speedAt5 = speed();
    EXPECT_GE(speedAt5, 8.0f);
    EXPECT_FALSE(crashed());
    std::printf("[ fact 1 ] boost at %.2f s, %.2f m/s at 5 s\n", boostAt, speedAt5);
}

TEST_F(ProvingGround, BrakingFromFullSpeedStopsShortWithoutGoingOverTheBars) {
    load("proving_flat");
    hold(Key::Up);
    ride(5.0f);
    const float topSpeed = speed();
    ASSERT_GT(topSpeed, 9.5f);
    hold(Key::Up, false);
    hold(Key::Down);
    // Taken on the frame the brake goes on, so the distance covers the whole stop.
    const float from = position().z;
    float lowestPitch = 0.0f, highestRear = 0.0f;
    // The predicate records the extremes on each braking frame and then tests for standstill. The
    // absolute value keeps a fast backward roll from counting as stopped.
    const bool stopped = rideUntil(
        [&] {
            lowestPitch = std::min(lowestPitch, pitch());
            highestRear = std::max(highestRear, rearWheel().y - kRestHeight);
            return std::abs(speed()) < 0.05f;
        },
        4.0f);
    // One more second with the brake held lets the nose settle before the pitch is checked.
    // Movement in that second counts towards the distance.
    ride(1.0f);
    const float distance = position().z - from;
    EXPECT_TRUE(stopped);
    EXPECT_LE(distance, 6.0f);
    EXPECT_GT(lowestPitch, -25.0f) << "nose went down to " << lowestPitch << " degrees";
    EXPECT_NEAR(pitch(), 0.0f, 2.0f);
    EXPECT_FALSE(crashed());
    std::printf("[ fact 2 ] from %.2f m/s stopped in %.2f m, nose down at most %.1f deg, rear up at most %.2f m\n",
                topSpeed, distance, -lowestPitch, highestRear);
}

TEST_F(ProvingGround, RunUpAndTimedLeansClimbTheStep) {
    load("proving_step");
    accelerateTo(4.5f);
    hold(Key::Up, false);
    // Coasts until the front wheel is 3 m short of the face, at z 27, so throttle and back lean
    // start from the same place on every run.
    ASSERT_TRUE(rideUntil([&] { return frontWheel().z > kStepFace - 3.0f; }, 10.0f));
    // Front wheel up on the throttle, then the weight forward once it is over the top.
    hold(Key::Up);
    hold(Key::Left);
    // Each lean ends on a wheel's position rather than a time: back until the front wheel is 0.1 m
    // past the face, then forward until the rear wheel is 0.6 m past it. A stage that times out
    // still lets the ride finish, and the checks below report where the wheel stayed.
    const bool frontOver = rideUntil([&] { return frontWheel().z > kStepFace + 0.1f; }, 2.0f);
    hold(Key::Left, false);
    hold(Key::Right);
    const bool rearUp = rideUntil([&] { return rearWheel().z > kStepFace + 0.6f; }, 3.0f);
    hold(Key::Right, false);
    // Both leans are released by now, so the wheels can settle to standing height before they are
    // measured.
    ride(1.5f);
    EXPECT_TRUE(frontOver) << "front wheel stayed at z " << frontWheel().z;
    EXPECT_TRUE(rearUp) << "rear wheel stayed at z " << rearWheel().z;
    EXPECT_NEAR(rearWheel().y, kStepHeight + kRestHeight, 0.05f);
    EXPECT_NEAR(frontWheel().y, kStepHeight + kRestHeight, 0.05f);
    EXPECT_FALSE(crashed());
    std::printf("[ fact 3 ] up the 0.5 m step, %.2f m/s on top\n", speed());
}

TEST_F(ProvingGround, LeaningBackLiftsTheFrontAndLeaningForwardPutsItDown) {
    load("proving_flat");
    accelerateTo(5.0f);
    hold(Key::Left);
    const float leanedAt = clock;
    // Lifted means the wheel centre is above 0.35 + 0.15 = 0.5 m.
    const bool lifted = rideUntil([&] { return frontWheel().y > kRestHeight + 0.15f; }, 1.0f);
    const float liftTime = clock - leanedAt;
    EXPECT_TRUE(lifted) << "front wheel only at " << frontWheel().y;
    hold(Key::Left, false);
    hold(Key::Right);
    float highest = 0.0f;
    // The pitch is sampled from the switch to forward lean onwards, which catches a nose still
    // rising after it. Down needs both the grounded flag and a wheel centre below 0.37 m.
    const bool down = rideUntil(
        [&] {
            highest = std::max(highest, pitch());
            return bike->isFrontWheelGrounded && frontWheel().y < kRestHeight + 0.02f;
        },
        1.5f);
    // Takes the lift time off the whole, leaving the time since the forward lean: 1.0 s in all
    // with 0.4 s of lift gives 0.6 s.
    const float downTime = clock - leanedAt - liftTime;
    hold(Key::Right, false);
    ride(1.0f);
    EXPECT_TRUE(down) << "front wheel still at " << frontWheel().y;
    EXPECT_NEAR(pitch(), 0.0f, 2.0f);
    EXPECT_FALSE(crashed());
    std::printf("[ fact 4 ] front up 0.15 m %.2f s after leaning back, highest %.1f deg, down %.2f s after leaning "
                "forward\n",
                liftTime, highest, downTime);
}

TEST_F(ProvingGround, NeutralRideOffTheDropLandsOnTheWheels) {
    load("proving_drop");
    accelerateTo(5.0f);
    hold(Key::Up, false);
    // The rear wheel is the last to leave, so past this point the whole bike is beyond the edge.
    ASSERT_TRUE(rideUntil([&] { return rearWheel().z > kLedgeEdge; }, 3.0f));
    const float offSpeed = speed();
    float landingPitch = 0.0f;
    // landingPitch is overwritten on every frame and so keeps its value from the one that ended
    // the wait. That is the first with the rear wheel below 0.65 m or the front below 0.40 m, just
    // about touchdown.
    ASSERT_TRUE(rideUntil(
        [&] {
            landingPitch = pitch();
            return rearWheel().y < kRestHeight + 0.3f || frontWheel().y < kRestHeight + 0.05f;
        },
        2.0f));
    // Starting at rest height means the printed sink is zero, not negative, if no wheel goes
    // lower.
    float lowestWheel = kRestHeight;
    // The predicate never holds, so this rides the full 2 s just to watch the wheels on each
    // frame.
    rideUntil(
        [&] {
            lowestWheel = std::min({lowestWheel, rearWheel().y, frontWheel().y});
            return false;
        },
        2.0f);
    EXPECT_FALSE(crashed()) << "crashed at " << crashTime << " s";
    EXPECT_GT(landingPitch, -45.0f) << "came down on the front wheel";
    // The landing step itself ends about 7 cm deep (the wheel falls 14 cm a step, too little for a
    // swept test); the contacts push it back out within a fifth of a second.
    EXPECT_GT(lowestWheel, kRestHeight - 0.1f) << "a wheel sank into the ground";
    EXPECT_NEAR(rearWheel().y, kRestHeight, 0.03f);
    EXPECT_NEAR(frontWheel().y, kRestHeight, 0.03f);
    EXPECT_GT(speed(), 1.0f);
    std::printf("[ fact 5 ] off the 2.5 m ledge at %.2f m/s, touched down at %.1f deg, wheels sank %.3f m, "
                "%.2f m/s 2 s later\n",
                offSpeed, landingPitch, kRestHeight - lowestWheel, speed());
}

TEST_F(ProvingGround, BrakeHoldsTheBikeOnTheSlopeAndReleasingLetsItRoll) {
    load("proving_slope");
    hold(Key::Up);
    // The rear wheel has to be past z 3 before the throttle is let go, so there is slope behind
    // the bike to roll down.
    ASSERT_TRUE(rideUntil([&] { return rearWheel().z > 3.0f; }, 6.0f));
    hold(Key::Up, false);
    hold(Key::Down);
    // Gives the brake time to stop the climb; creep is measured only from the position after it.
    ride(1.5f);
    const Vec3 held = position();
    ride(2.0f);
    // Measured over all three axes, so sliding sideways or sinking counts as creep too.
    const float creep = glm::length(position() - held);
    EXPECT_LT(creep, 0.01f);
    hold(Key::Down, false);
    ride(2.0f);
    // Rolling back lowers z, so the difference is positive when the bike goes down the slope.
    const float rolled = held.z - position().z;
    EXPECT_GT(rolled, 1.0f);
    EXPECT_FALSE(crashed());
    std::printf("[ fact 6 ] held at z %.2f, crept %.4f m in 2 s braking, rolled back %.2f m in 2 s\n", held.z, creep,
                rolled);
}

TEST_F(ProvingGround, HoldingAFullBackLeanAtSpeedLoopsOut) {
    load("proving_flat");
    // Added before the run-up so that it is in place for the first bone to reach the ground.
    auto* recorder = fx.scene().find("Flat")->add<TouchRecorder>();
    accelerateTo(8.0f);
    hold(Key::Left);
    // The throttle is still held from accelerateTo(), so the bike drives on under the back lean.
    const float leanedAt = clock;
    EXPECT_TRUE(rideUntil([&] { return crashed(); }, 4.0f)) << "still riding at pitch " << pitch();
    // Other bones may touch as well and in any order; one entry from the head or Spine2 is enough.
    const bool headOrBack = std::any_of(recorder->touched.begin(), recorder->touched.end(), [](const std::string& n) {
        return n == "m11Bip Head" || n == "m11Bip Spine2";
    });
    EXPECT_TRUE(headOrBack);
    std::string touched;
    for (auto& n : recorder->touched) touched += n + " ";
    std::printf("[ fact 7 ] looped out %.2f s after leaning back; on the ground: %s\n", crashTime - leanedAt,
                touched.c_str());
}

}  // namespace
}  // namespace tt::test
