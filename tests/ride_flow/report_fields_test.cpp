// The report says what a player sees: the rider's lean and pitch, flight, the penalty, the
// ragdoll, the pause menu, the main menu's mode and panel, and the advert.
#include <cmath>

#include "platform/adverts/house_advert_overlay.h"
#include "platform/adverts/house_advert_presenter.h"
#include "ride/fall_handler.h"
#include "ride_flow/ride_flow_fixture.h"
#include "runner/game_runner.h"

namespace tt::test {
namespace {

// Drives a level or the main menu with simulated keys and clicks, then compares the JSON from
// buildRunReport with what the rig and scene show. report() builds a new object on every call, so
// run the frames first and read afterwards. run() takes the ride's part, which the main menu's
// report lacks. wheelPitch() measures the pitch from the wheel positions, so the reported angle is
// checked against a separate source.
struct ReportFields : ::testing::Test, RideFlow {
    nlohmann::json report() { return buildRunReport(*engine); }
    nlohmann::json run() { return report()["run"]; }
    float wheelPitch() {
        // Rise in y over run in z from rear wheel to front wheel, so a higher front wheel gives a
        // positive angle: 0.35 up over 1.3 along is about 15 degrees.
        const Vec3 rear = rig().backWheel->worldPosition(), front = rig().frontWheel->worldPosition();
        return glm::degrees(std::atan2(front.y - rear.y, front.z - rear.z));
    }
};

TEST_F(ReportFields, AStandingRiderInALevel) {
    load("level0Training0");
    runFrames(30);
    const auto r = report();
    EXPECT_NEAR(r["run"]["lean"].get<float>(), 0.5f, 0.01f);
    EXPECT_NEAR(r["run"]["rigPitch"].get<float>(), wheelPitch(), 1.0f);
    EXPECT_EQ(r["run"]["airborne"], false);
    EXPECT_EQ(r["run"]["penaltyLeft"], 0.0f);
    EXPECT_EQ(r["run"]["ragdoll"], false);
    EXPECT_EQ(r["run"]["pauseMenu"], false);
    // In a level both keys must be present and hold null: r is const, and the const operator[] of
    // nlohmann::json needs the key to exist.
    EXPECT_TRUE(r["menu"]["mode"].is_null());
    EXPECT_TRUE(r["menu"]["screen"].is_null());
    EXPECT_EQ(r["ads"]["showing"], false);
}

TEST_F(ReportFields, LeanFollowsTheKeysFromFullyBackToFullyForward) {
    load("level0Training0");
    player->hold(Key::Left);
    runFrames(60);
    EXPECT_NEAR(run()["lean"].get<float>(), 0.0f, 0.01f);
    player->releaseAll();
    player->hold(Key::Right);
    runFrames(60);
    EXPECT_NEAR(run()["lean"].get<float>(), 1.0f, 0.01f);
}

TEST_F(ReportFields, PitchIsNoseUpPositiveInAWheelieAndFlightIsNeitherWheelTouching) {
    load("level0Training0");
    player->hold(Key::Up);
    player->hold(Key::Left);
    // Stops at the first frame above 15 degrees, with the rear wheel still down, so a lifted front
    // wheel alone must not count as airborne.
    ASSERT_TRUE(runUntil([&] { return wheelPitch() > 15.0f; }, 240)) << "no wheelie";
    EXPECT_NEAR(run()["rigPitch"].get<float>(), wheelPitch(), 2.0f);
    EXPECT_EQ(run()["airborne"], false);
    player->releaseAll();
    // Lifted clear of the sand: both wheels off it by the next step.
    container().setWorldPosition(container().worldPosition() + Vec3(0.0f, 1.5f, 0.0f));
    runFrames(2);
    EXPECT_EQ(run()["airborne"], true);
    ASSERT_TRUE(runUntil([&] { return rig().isBackWheelGrounded; }, 120));
    EXPECT_EQ(run()["airborne"], false);
}

TEST_F(ReportFields, ACrashShowsTheRagdollAndCountsThePenaltyDown) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(5.0f));
    container().get<fallHandler>()->handleFalling();
    runFrames(1);
    EXPECT_EQ(run()["ragdoll"], true);
    EXPECT_NEAR(run()["penaltyLeft"].get<float>(), 3.0f, 0.05f);
    // Sixty frames are about one second of game time, so 3.0 falls to 2.0; the 0.05 margin covers
    // the frame already run since the fall.
    runFrames(60);
    EXPECT_NEAR(run()["penaltyLeft"].get<float>(), 2.0f, 0.05f);
    waitForRespawn();
    EXPECT_EQ(run()["ragdoll"], false);
    EXPECT_EQ(run()["penaltyLeft"], 0.0f);
}

TEST_F(ReportFields, ThePauseMenuIsShownWhilePaused) {
    load("level0Training0");
    click(kPauseBtn);
    EXPECT_EQ(run()["pauseMenu"], true);
    click(kCloseBtn);
    EXPECT_EQ(run()["pauseMenu"], false);
}

TEST_F(ReportFields, TheMainMenuSaysItsModeAndPanel) {
    ASSERT_TRUE(engine->loadSceneNow("Menu"));
    runFrames(1);
    EXPECT_EQ(report()["menu"]["screen"], "StartMenu");
    EXPECT_EQ(report()["menu"]["mode"], "StartMenu");
    // From here panel and mode differ, so a report that copied one into the other would fail.
    click("Menu Canvas/StartMenu/PlayBtn");
    EXPECT_EQ(report()["menu"]["screen"], "ModeSelection");
    EXPECT_EQ(report()["menu"]["mode"], "menu_2017");
    EXPECT_FALSE(report().contains("run"));
}

TEST_F(ReportFields, AnAdvertOnScreenIsShowing) {
    load("level0Competition0");
    HouseAdvertPresenter presenter(*engine, {}, 0.0);
    presenter.present([] {});
    runFrames(1);
    EXPECT_EQ(report()["ads"]["showing"], true);
    Node* overlay = presenter.overlay();
    ASSERT_NE(overlay, nullptr);
    overlay->get<HouseAdvertOverlay>()->Close();
    runFrames(1);
    EXPECT_EQ(report()["ads"]["showing"], false);
}

}  // namespace
}  // namespace tt::test
