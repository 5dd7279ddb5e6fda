// The retry keys: R starts the run again from the start, Backspace goes back to the last checkpoint.
#include "platform/physics/physics_world.h"
#include "ride/fall_handler.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Brings a run into a known state, presses a retry key and compares the rig with what it was
// before or with the respawn rules. Fresh holds the pose and clock label of a newly loaded level,
// taken before the ride so that a restart can be held against it. press() runs a frame after the
// key, because the game takes input in while a frame runs. The helpers are public so that the
// table's functions can call them through a RetryKeys reference.
struct RetryKeys : ::testing::Test, RideFlow {
    struct Fresh {
        Vec3 position;
        Quat rotation;
        std::string clock;
    };
    Fresh fresh() { return {container().worldPosition(), container().worldRotation(), clock()}; }
    void press(Key key) {
        player->press(key);
        runFrames(1);
    }
};

// One row of the restart table: reach rides the loaded level into a state, and expected is checked
// before R is pressed. That check matters because an ASSERT inside reach returns from reach alone,
// and the test would otherwise carry on.
struct RunState {
    const char* name;
    const char* level;
    std::function<void(RetryKeys&)> reach;
    GameState expected;
};

void crash(RetryKeys& t) { t.crashIntoBeam(); }

TEST_F(RetryKeys, RStartsAFreshRunAtTheStartPoseFromAnyStateOfTheRun) {
    const std::vector<RunState> cases = {
        {"at the start", "level0Competition0", [](RetryKeys&) {}, GameState::WaitingToCrossLine},
        {"riding", "level0Competition0", [](RetryKeys& t) { ASSERT_TRUE(t.rideToZ(20.0f)); }, GameState::Play},
        {"in the crash penalty", "level0Competition0", crash, GameState::FallingPause},
        {"after a respawn", "level0Competition0",
         [](RetryKeys& t) {
             t.crashIntoBeam();
             t.waitForRespawn();
         },
         GameState::Play},
        {"paused", "level0Competition0",
         [](RetryKeys& t) {
             ASSERT_TRUE(t.rideToZ(10.0f));
             t.press(Key::Escape);
         },
         GameState::Pause},
        {"on the success screen", "level0Competition0", [](RetryKeys& t) { ASSERT_TRUE(t.rideToFinish()); },
         GameState::Success},
        {"on the time-out screen", "level0Competition3",
         [](RetryKeys& t) { ASSERT_TRUE(t.rideUntil([&] { return t.state() == GameState::Over; }, 400)); },
         GameState::Over},
        {"training, after a crash", "level0Training1", crash, GameState::FallingPause},
    };
    for (const RunState& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out row gets a 3 second clock, which runs out well within its 400 frames; -1
        // leaves the course's own time in the other rows.
        load(c.level, {.timerStartTime = std::string(c.level) == "level0Competition3" ? 3 : -1});
        // Pose and body count are compared exactly later on, so a restart that leaves a body
        // behind or shifts the bike slightly fails.
        const Fresh start = fresh();
        const std::size_t bodies = scene().physics().bodyCount();
        c.reach(*this);
        ASSERT_EQ(state(), c.expected);
        press(Key::R);
        runFrames(1);
        EXPECT_EQ(state(), GameState::WaitingToCrossLine);
        EXPECT_EQ(rig().crashCount(), 0);
        EXPECT_EQ(rig().respawnCount(), 0);
        EXPECT_EQ(rig().medalWon(), 0);
        EXPECT_EQ(clock(), start.clock);
        EXPECT_EQ(container().worldPosition(), start.position);
        EXPECT_EQ(container().worldRotation(), start.rotation);
        EXPECT_NE(rider(), nullptr);
        EXPECT_EQ(scene().physics().bodyCount(), bodies);
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
        EXPECT_FALSE(isShown(&menu().node()));
        EXPECT_TRUE(isShown(hud().pauseBtn));
        // The new run is a run like the first: the start line starts its clock.
        ASSERT_TRUE(rideUntil([&] { return state() == GameState::Play; }));
    }
}

TEST_F(RetryKeys, TheRestartReadsNothingFromDisk) {
    load("level0Competition0");
    // load() wrote this copy into the fixture's folder, so the course asset stays. A restart that
    // read the level again would find no file.
    std::filesystem::remove(dir.path() / "levels" / "level0Competition0.json");
    press(Key::R);
    runFrames(1);
    EXPECT_EQ(scene().name(), "level0Competition0");
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    ASSERT_NE(scene().find("bikeAndPilotePrefab"), nullptr);
}

TEST_F(RetryKeys, BackspaceAfterACheckpointLandsAtIt) {
    load("level0Competition0");
    // Ducking gets the rider under the beam near z 34, so the ride passes the checkpoint at 45
    // without a crash.
    ASSERT_TRUE(rideToZ(47.0f, true));
    press(Key::Backspace);
    ASSERT_EQ(state(), GameState::FallingPause);
    EXPECT_FLOAT_EQ(rig().penaltyTime, 1.25f);
    waitForRespawn();
    EXPECT_EQ(rig().crashCount(), 0);
    // A respawn puts the rig 1.4 behind the respawn point: 45 - 1.4 = 43.6.
    EXPECT_NEAR(rigZ(), 45.0f - 1.4f, 0.01f);
    EXPECT_EQ(state(), GameState::Play);
}

TEST_F(RetryKeys, BackspaceKeepsTheButtonsRules) {
    load("level0Competition0");
    press(Key::Backspace);  // waiting at the start of a timed level
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    crashIntoBeam();
    // A second penalty would move this start time and cut the length from the crash's 3 seconds to
    // the 1.25 of a Backspace.
    const float penaltyFrom = rig().penalatyStartTime;
    press(Key::Backspace);  // the crash penalty is already on its way back
    EXPECT_EQ(rig().penalatyStartTime, penaltyFrom);
    EXPECT_FLOAT_EQ(rig().penaltyTime, 3.0f);
}

}  // namespace
}  // namespace tt::test
