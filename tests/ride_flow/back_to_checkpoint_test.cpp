// The back-to-checkpoint button: a short penalty without a crash.
#include "ride/fall_handler.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Drives the back-to-checkpoint button through whole rides on RideFlow. A click puts the rig into
// FallingPause with a 1.25 s penalty, and when that runs out the rig respawns 1.4 m before the
// checkpoint, or behind the start if none was passed. The tests also pin down where the button has
// no effect: waiting at the start of a timed level, while paused, and after the finish.
struct BackToCheckpoint : ::testing::Test, RideFlow {};

TEST_F(BackToCheckpoint, GivesTheShortPenaltyWithoutARagdollAndRespawnsBeforeTheCheckpoint) {
    load("level0Competition0");
    ASSERT_TRUE(rideToZ(47.0f, true));
    // A crash adds one grunt, so an unchanged count at the end shows that the return was not
    // handled as one.
    const auto grunts = rig().as_pilotGrunt->playCount();
    click(kBackToCheckpointBtn);
    const float pressedAt = rig().penalatyStartTime;
    ASSERT_EQ(state(), GameState::FallingPause);
    EXPECT_FLOAT_EQ(rig().penaltyTime, 1.25f);
    EXPECT_FALSE(scene().find(kPauseBtn)->get<CanvasButton>()->interactable);
    EXPECT_TRUE(isShown(scene().find(kPauseBtn)));

    std::vector<std::string> penaltyLines;
    const int before = rig().respawnCount();
    // The limit of 200 frames ends the loop even if no respawn comes; the checks below then fail.
    for (int i = 0; i < 200 && rig().respawnCount() == before; ++i) {
        // The rider stays on the bike, which coasts on.
        ASSERT_NE(rider(), nullptr);
        const std::string label = clock();
        // In a frame that ends exactly on the penalty's end no line is written.
        const auto newline = label.find('\n');
        const std::string line = newline == std::string::npos ? "" : label.substr(newline + 1);
        // Keeps a line only when it changes. The seconds are rounded up, so 1.25 s shows "2s" for
        // the first quarter second and "1s" for the last second.
        if (!line.empty() && (penaltyLines.empty() || penaltyLines.back() != line)) penaltyLines.push_back(line);
        runFrames(1);
    }
    EXPECT_EQ(penaltyLines, (std::vector<std::string>{"Penalty: 2s", "Penalty: 1s"}));
    EXPECT_NEAR(gameTime() - pressedAt, 1.25f, 0.05f);
    EXPECT_EQ(rig().crashCount(), 0);
    EXPECT_EQ(rig().as_pilotGrunt->playCount(), grunts);
    EXPECT_NEAR(rigZ(), 45.0f - 1.4f, 0.01f);
    EXPECT_EQ(state(), GameState::Play);
    EXPECT_TRUE(scene().find(kPauseBtn)->get<CanvasButton>()->interactable);
}

TEST_F(BackToCheckpoint, WaitingAtTheStartOfATimedLevelTheButtonDoesNothing) {
    load("level0Competition0");
    click(kBackToCheckpointBtn);
    runFrames(120);
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    EXPECT_EQ(rig().respawnCount(), 0);
    EXPECT_EQ(clock(), "60.0s");
}

TEST_F(BackToCheckpoint, WaitingAtTheStartOfATrainingLevelItRespawnsBehindTheStart) {
    load("level0Training0");
    click(kBackToCheckpointBtn);
    ASSERT_EQ(state(), GameState::FallingPause);
    const std::vector<std::string> labels = waitForRespawn();
    EXPECT_EQ(labels, (std::vector<std::string>{"Try again!!\nStarting in 2s", "Try again!!\nStarting in 1s", ""}));
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    EXPECT_NEAR(rigZ(), -1.4f, 0.01f);
}

TEST_F(BackToCheckpoint, ACrashDuringTheReturnMakesTheRagdollButKeepsTheShortCountdown) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(10.0f));
    click(kBackToCheckpointBtn);
    const float pressedAt = rig().penalatyStartTime;
    container().get<fallHandler>()->handleFalling();
    runFrames(1);
    EXPECT_FLOAT_EQ(rig().penaltyTime, 1.25f);
    // The same start time means that the crash did not begin the countdown again, so the respawn
    // is still due 1.25 s after the click.
    EXPECT_EQ(rig().penalatyStartTime, pressedAt);
    EXPECT_NE(container().findChild("Pilot"), nullptr);
    waitForRespawn();
    EXPECT_NEAR(gameTime() - pressedAt, 1.25f + 1.0f / 60.0f, 0.05f);
}

TEST_F(BackToCheckpoint, TheButtonIsIgnoredWhilePausedAndAfterTheFinish) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(8.0f));
    click(kPauseBtn);
    rig().GoBackToPreviousCheckpoint();  // the button itself is hidden while paused
    EXPECT_EQ(state(), GameState::Pause);
    click(kCloseBtn);

    ASSERT_TRUE(rideToFinish());
    rig().GoBackToPreviousCheckpoint();
    // At 60 frames per second this is 2 s, longer than the penalty, so a return begun by the call
    // would have respawned by now.
    runFrames(120);
    EXPECT_EQ(state(), GameState::Success);
    EXPECT_EQ(rig().respawnCount(), 0);
}

}  // namespace
}  // namespace tt::test
