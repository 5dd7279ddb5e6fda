// A career run whose clock runs out.
#include "platform/physics/hinge_joint.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Gives the run a clock of a few seconds and checks that its end is final: the state stays Over
// through a finish crossing and through the time in which a crash penalty would have ended in a
// respawn. The limit goes in through load(), which writes it into the copied course before the
// scene is loaded.
struct TimeOut : ::testing::Test, RideFlow {};

TEST_F(TimeOut, TheClockRunningOutEndsTheRunWithTimeOutAndNoResume) {
    load("level0Competition3", {.timerStartTime = 3});
    EXPECT_EQ(clock(), "03.0s");
    ASSERT_TRUE(rideUntil([&] { return state() == GameState::Play; }));
    const float startedAt = rig().timerSystemStartTime;
    ASSERT_TRUE(rideUntil([&] { return state() == GameState::Over; }, 400));
    EXPECT_NEAR(gameTime() - startedAt, 3.0f, 0.03f);
    EXPECT_EQ(notification(), "TIME OUT!");
    EXPECT_EQ(clock(), "");
    EXPECT_TRUE(isShown(&menu().node()));
    EXPECT_FALSE(isShown(menu().closeMenuBtn));
    EXPECT_TRUE(isShown(menu().nextLevelBtn));
    EXPECT_FALSE(isShown(hud().pauseBtn));
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(rig().as_bipEnd->playCount(), 1u);
    EXPECT_FALSE(container().find("qz_BackWheel")->get<HingeJoint>()->useMotor());

    // Reaching the finish afterwards changes nothing.
    rig().HandleCheckpoint(scene().find("FinishLine")->worldPosition(), CheckpointType::FINISH);
    runFrames(1);
    EXPECT_EQ(state(), GameState::Over);
    EXPECT_EQ(notification(), "TIME OUT!");
    EXPECT_FALSE(prefs().hasKey("level0Competition3"));
    // The respawn point still moves to the finish line, while state, notification and saved result
    // stay as they were.
    EXPECT_EQ(rig().respawnPosition, scene().find("FinishLine")->worldPosition());

    // Escape does not resume the run: it is the end panel's way back to the menu.
    player->press(Key::Escape);
    runFrames(2);
    EXPECT_EQ(engine->loadedSceneName(), "Menu");
}

TEST_F(TimeOut, TheClockCanRunOutDuringACrashPenaltyAndNothingRespawns) {
    // Six seconds are enough to reach the beam, yet run out before the 3 second crash penalty
    // does.
    load("level0Competition3", {.timerStartTime = 6});
    crashIntoBeam();
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Over; }, 180)) << clock();
    EXPECT_EQ(notification(), "TIME OUT!");
    EXPECT_EQ(clock(), "");
    // About four seconds, longer than the whole penalty, so a respawn still pending would show.
    runFrames(240);
    EXPECT_EQ(rig().respawnCount(), 0);
    EXPECT_EQ(state(), GameState::Over);
    EXPECT_EQ(clock(), "");
}

}  // namespace
}  // namespace tt::test
