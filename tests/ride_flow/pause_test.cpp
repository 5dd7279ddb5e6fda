// The pause screen: what it freezes, what it shows and how the run comes back.
#include <functional>

#include "hud/btn_pressed_state.h"
#include "hud/hud_buttons.h"
#include "ride/fall_handler.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Pauses runs with the button or Escape and checks what stops, what is hidden and which state
// comes back. A pause sets the time scale to 0, which holds both the physics and the run's clock,
// and remembers the state it interrupted; resuming restores that state and the riding controls.
// Other tests call for a resume or a pause at moments when it must have no effect, such as the
// penalty after a fall.
struct Pausing : ::testing::Test, RideFlow {
    // The four hold buttons, the pause button and the back-to-checkpoint button.
    std::vector<bool> ridingControlsShown() {
        GUIInGame2017& h = hud();
        return {isShown(&h.accelerateBtn->node()), isShown(&h.brakeBtn->node()), isShown(&h.leanLeftBtn->node()),
                isShown(&h.leanRightBtn->node()), isShown(h.pauseBtn),          isShown(h.backToPreviousCkptBtn)};
    }
    // Six entries, one for each control listed above; a control added there needs these sizes
    // changed too.
    const std::vector<bool> allShown = std::vector<bool>(6, true);
    const std::vector<bool> noneShown = std::vector<bool>(6, false);
};

TEST_F(Pausing, PauseFreezesTheRunAndCloseResumesItWhereItWas) {
    load("level0Competition0");
    ASSERT_TRUE(rideToZ(10.0f));
    // Held before the pause and not released, so that the ride after the resume shows the input
    // was kept.
    player->hold(Key::Up);
    click(kPauseBtn);
    ASSERT_EQ(state(), GameState::Pause);
    EXPECT_EQ(engine->time().timeScale(), 0.0f);
    EXPECT_TRUE(isShown(&menu().node()));
    EXPECT_TRUE(isShown(menu().closeMenuBtn));
    EXPECT_TRUE(isShown(menu().nextLevelBtn));
    EXPECT_FALSE(isShown(menu().lastLevelText));
    EXPECT_EQ(notification(), "PAUSE");
    EXPECT_EQ(ridingControlsShown(), noneShown);
    EXPECT_FLOAT_EQ(rig().as_motorFx->volume(), 0.25f);

    const std::string frozenClock = clock();
    const Vec3 frozenAt = container().worldPosition();
    // An unchanged position could also come from a bike at rest, so the count of physics steps is
    // compared as well.
    const auto steps = engine->physicsStepCount();
    runFrames(120);
    EXPECT_EQ(clock(), frozenClock);
    EXPECT_EQ(container().worldPosition(), frozenAt);
    EXPECT_EQ(engine->physicsStepCount(), steps);

    click(kCloseBtn);
    EXPECT_EQ(state(), GameState::Play);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(isShown(&menu().node()));
    EXPECT_EQ(ridingControlsShown(), allShown);
    EXPECT_FLOAT_EQ(rig().as_motorFx->volume(), 1.0f);
    // With the frame used by the click this makes 60, one second of play.
    runFrames(59);
    // The clock counts down, so 55.0s should become about 54.0s. The tolerance allows for a text
    // that shows only tenths.
    EXPECT_NEAR(std::stof(clock()), std::stof(frozenClock) - 1.0f, 0.11f) << frozenClock << " then " << clock();
    EXPECT_GT(rigZ(), frozenAt.z + 3.0f) << "the throttle held through the pause drives on";
}

TEST_F(Pausing, EscapeResumesTheRideAndClosesTheMenu) {
    load("level0Training0");
    player->press(Key::Escape);
    runFrames(1);
    ASSERT_EQ(state(), GameState::Pause);
    EXPECT_TRUE(isShown(&menu().node()));

    player->press(Key::Escape);
    runFrames(1);
    // The run had not begun when it was paused, so it returns to waiting, not to Play.
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_EQ(ridingControlsShown(), allShown);
    EXPECT_FALSE(isShown(&menu().node()));
}

// RESUME reached by any way (a stale click, a scene's handler) acts only on a paused run.
TEST_F(Pausing, ResumeActsOnlyOnAPausedRun) {
    auto escape = [&] {
        player->press(Key::Escape);
        runFrames(1);
    };
    struct Case {
        const char* name;
        std::function<void()> setUp;
        GameState before, after;
    };
    const Case cases[] = {
        {"paused", [&] { ASSERT_TRUE(rideToZ(10.0f)); click(kPauseBtn); }, GameState::Pause, GameState::Play},
        {"crash penalty", [&] { ASSERT_TRUE(rideToZ(10.0f)); container().get<fallHandler>()->handleFalling(); },
         GameState::FallingPause, GameState::FallingPause},
        {"before the start line", [&] { escape(); escape(); }, GameState::WaitingToCrossLine,
         GameState::WaitingToCrossLine},
        // The state saved at that pause is long out of date.
        {"riding on after a pause before the start line", [&] { escape(); escape(); ASSERT_TRUE(rideToZ(10.0f)); },
         GameState::Play, GameState::Play},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("level0Competition0");
        // A failed assertion inside a set-up leaves only that lambda; the state check after it is
        // what stops the test.
        c.setUp();
        ASSERT_EQ(state(), c.before);
        const int respawns = rig().respawnCount();
        // Called on the component because the button is hidden in most of these cases and could
        // not be clicked.
        scene().find(kCloseBtn)->get<CloseInGameMenuBtn>()->Close();
        runFrames(1);
        EXPECT_EQ(state(), c.after);
        EXPECT_EQ(engine->time().timeScale(), 1.0f);
        EXPECT_FALSE(isShown(&menu().node()));
        if (c.before == GameState::FallingPause) {
            // The penalty must still run its course: a resume that cut it short would leave the
            // respawn count unchanged.
            waitForRespawn();
            EXPECT_EQ(rig().respawnCount(), respawns + 1) << "the penalty ends with a fresh rig";
        }
        if (c.after == GameState::WaitingToCrossLine) {
            // The clock starts at the line, so a waiting run has to cross it before the last
            // check.
            ASSERT_TRUE(rideToZ(8.0f));
        }
        ASSERT_EQ(state(), GameState::Play);
        const std::string at = clock();
        // Half a second changes a clock that shows tenths.
        runFrames(30);
        EXPECT_NE(clock(), at) << "the clock runs";
    }
}

TEST_F(Pausing, TheProgressiveLeanPadGoesAndComesWithTheOtherRidingControls) {
    // Selects the scheme that uses the pad, and must be stored before the level loads.
    prefs().setInt("Controls", 0);
    load("level0Training0");
    Node& pad = *hud().progressiveLeanPad;
    ASSERT_TRUE(isShown(&pad));
    click(kPauseBtn);
    EXPECT_FALSE(isShown(&pad));
    click(kCloseBtn);
    EXPECT_TRUE(isShown(&pad));
    // The finish hides the pad too, at once and without a frame in between.
    rig().HandleCheckpoint(scene().find("FinishLine")->worldPosition(), CheckpointType::FINISH);
    EXPECT_FALSE(isShown(&pad));
}

TEST_F(Pausing, EscapeDoesNothingDuringAPenalty) {
    load("level0Training0");
    ASSERT_TRUE(rideToZ(5.0f));
    container().get<fallHandler>()->handleFalling();
    player->press(Key::Escape);
    runFrames(1);
    EXPECT_EQ(state(), GameState::FallingPause);
    // A penalty, unlike a pause, leaves time running, so a scale of 0 here would mean that Escape
    // had got through.
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(isShown(&menu().node()));
}

// Training groups end at number 3 and competitions at number 7. The button and the last-level text
// exclude each other, and the run can be resumed in either case.
TEST_F(Pausing, TheLastLevelOfAGroupOffersNoNextLevel) {
    const std::pair<const char*, bool> cases[] = {
        {"level0Training2", true},
        {"level0Training3", false},
        {"level1Competition6", true},
        {"level1Competition7", false},
    };
    for (auto [level, nextOffered] : cases) {
        SCOPED_TRACE(level);
        load(level);
        click(kPauseBtn);
        EXPECT_EQ(isShown(menu().nextLevelBtn), nextOffered);
        EXPECT_EQ(isShown(menu().lastLevelText), !nextOffered);
        EXPECT_TRUE(isShown(menu().closeMenuBtn));
    }
}

}  // namespace
}  // namespace tt::test
