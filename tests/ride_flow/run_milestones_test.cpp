// The start line, the checkpoints and the respawn point, on the test course with real physics.
#include <cstdlib>

#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Rides the course and follows three values on the rig: the respawn point, the clock label and the
// game time at which the start line was crossed. Crossing the start line at z 3 starts the clock,
// and the respawn point moves when a crossing lies further along z than the point held. Most tests
// cross the lines by riding; one calls HandleCheckpoint directly to try exact positions.
struct RunMilestones : ::testing::Test, RideFlow {};

// Seconds shown by a clock label such as "54.9s".
float shownSeconds(const std::string& label) { return std::strtof(label.c_str(), nullptr); }

TEST_F(RunMilestones, TheClockStandsStillUntilTheStartLineAndThenRuns) {
    // The label before the start and the seconds expected after it, by game mode. After 2.5
    // seconds mode 0 counts down to 57.5 and mode 1 counts up to 2.5.
    struct Case {
        int gameMode;
        const char* before;
        float (*expected)(float sinceStart);
    };
    const Case cases[] = {
        {0, "60.0s", [](float t) { return 60.0f - t; }},
        {1, "1:12s   2:16s   3:20s", [](float t) { return t; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameMode);
        // Set before load() so that the level comes up in this mode.
        prefs().setInt("GameMode", c.gameMode);
        load("level0Competition0");
        // The condition also does the checking: it runs after every frame and returns before the
        // label check once the state is Play, so the label is compared just while the clock stands
        // still.
        ASSERT_TRUE(rideUntil([&] {
            if (state() == GameState::Play) return true;
            EXPECT_EQ(clock(), c.before) << "at z " << rigZ();
            return false;
        }));
        // The front wheel leads the rig by its half wheelbase.
        EXPECT_NEAR(rigZ() + 0.66f, 3.0f, 0.5f);
        EXPECT_EQ(rig().respawnPosition, Vec3(0.0f, 0.35f, 3.0f));
        const float crossedAt = rig().timerSystemStartTime;

        ASSERT_TRUE(rideToZ(15.0f));
        const float since = gameTime() - crossedAt;
        // The label shows tenths, so it can be up to 0.1 off the true time: at 54.87 both 54.8 and
        // 54.9 pass.
        EXPECT_NEAR(shownSeconds(clock()), c.expected(since), 0.11f) << clock();
        EXPECT_EQ(rig().gameState, GameState::Play);
    }
}

TEST_F(RunMilestones, EveryLineCrossedMovesTheRespawnPointToIt) {
    load("level0Training0");
    std::vector<Vec3> points;
    player->hold(Key::Up);
    for (int i = 0; i < 1500 && state() != GameState::Success && state() != GameState::FallingPause; ++i) {
        player->hold(Key::Right, rigZ() > 30.0f && rigZ() < 36.0f);
        runFrames(1);
        // A point is added when it differs from the last one, so the list holds the moves in
        // order, however many frames lie between them.
        if (points.empty() || points.back() != rig().respawnPosition) points.push_back(rig().respawnPosition);
    }
    ASSERT_EQ(state(), GameState::Success);
    const std::vector<Vec3> expected = {
        {0.0f, 0.35f, 0.0f},   // the start pose
        scene().find("StartLine")->worldPosition(),
        scene().find("Checkpoint1")->worldPosition(),
        scene().find("Checkpoint2")->worldPosition(),
        scene().find("FinishLine")->worldPosition(),
    };
    EXPECT_EQ(points, expected);
}

TEST_F(RunMilestones, ACheckpointCrossedHighInTheAirCounts) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(14.0f));
    // Thrown high over the sand: the front wheel passes the checkpoint far above its flags.
    container().setWorldPosition(container().worldPosition() + Vec3(0.0f, 6.0f, 0.0f));
    const float line = scene().find("Checkpoint1")->worldPosition().z;
    float heightAtLine = 0.0f;
    player->hold(Key::Up);
    // The height is stored before the test of z, so it ends as the height in the frame that took
    // the wheel past the line.
    ASSERT_TRUE(runUntil([&] {
        heightAtLine = rig().frontWheel->worldPosition().y;
        return rig().frontWheel->worldPosition().z > line + 0.2f;
    }, 240));
    EXPECT_GT(heightAtLine, 4.0f);
    EXPECT_EQ(rig().respawnPosition.z, line);
}

TEST_F(RunMilestones, OnlyACrossingFurtherAlongZMovesTheRespawnPoint) {
    struct Case {
        Vec3 crossing;
        Vec3 after;
    };
    const Vec3 held{0.0f, 0.35f, 20.0f};
    const Case cases[] = {
        {{4.0f, 3.0f, 19.0f}, held},                 // behind
        {{4.0f, 3.0f, 20.0f}, held},                 // level with it, whatever x and y
        {{4.0f, 3.0f, 20.5f}, {4.0f, 3.0f, 20.5f}},  // ahead: all three taken
    };
    load("level0Training0");
    rig().gameState = GameState::Play;
    for (const Case& c : cases) {
        for (CheckpointType type : {CheckpointType::CHECKPOINT, CheckpointType::START}) {
            // Put back for both types, because the crossing at 20.5 moves the point and the second
            // type would then start level with it.
            rig().respawnPosition = held;
            rig().HandleCheckpoint(c.crossing, type);
            EXPECT_EQ(rig().respawnPosition, c.after) << "crossing z " << c.crossing.z << " type "
                                                      << static_cast<int>(type);
            EXPECT_EQ(state(), GameState::Play);
        }
    }
}

TEST_F(RunMilestones, RidingBackOverTheStartLineKeepsTheClockTheBeepAndTheRespawnPoint) {
    load("level0Competition0");
    ASSERT_TRUE(rideToZ(6.0f));
    const float crossedAt = rig().timerSystemStartTime;
    const auto beeps = rig().as_bipSimple->playCount();
    click(kBackToCheckpointBtn);
    waitForRespawn();
    // The rig lands at 1.6 and its front wheel at about 2.26, short of the line at 3, so the next
    // ride really crosses the start again. The clock has kept running through the penalty, which
    // is why the last check counts from the first crossing.
    ASSERT_NEAR(rigZ(), 3.0f - 1.4f, 0.01f);
    EXPECT_EQ(rig().respawnPosition, Vec3(0.0f, 0.35f, 3.0f));

    ASSERT_TRUE(rideToZ(5.0f));
    EXPECT_EQ(rig().respawnPosition, Vec3(0.0f, 0.35f, 3.0f));
    EXPECT_EQ(rig().timerSystemStartTime, crossedAt);
    EXPECT_EQ(rig().as_bipSimple->playCount(), beeps);
    EXPECT_NEAR(shownSeconds(clock()), 60.0f - (gameTime() - crossedAt), 0.11f) << clock();
}

}  // namespace
}  // namespace tt::test
