/*
 * Drives a loaded course and checks what the rider sees and hears: the clock label, countdown
 * sounds, medal withdrawal, penalty lines, Escape, engine pitch and hold buttons. Tests build a
 * fresh Ride, store preferences before loading it, then put the controller in a situation by
 * writing its state and start time. Some call frame() or UpdateMotorFx() directly to hold engine
 * time still, while others use runFrames() so that input, physics and time advance together.
 * Elapsed time is now() minus timerSystemStartTime, so moving that start time moves the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ride/clock_format.h"
#include "ride/ride_fixture.h"

namespace tt::ride_test {
namespace {

// The clock is written only while a timed run is under way.
TEST(RideClock, ClockTextByModeAndState) {
    struct Case {
        const char* course;
        int storedMode;
        GameState state;
        float elapsed;
        const char* clock;
    };
    // Tenths are cut, not rounded: 60 - 5.04 = 54.96 reads 54.9s, and 60 - 50.01 = 9.99 reads
    // 09.9s. Stored mode 0 counts down from 60 and mode 1 counts up. The rows outside Play expect
    // the label left from loading, whatever the elapsed time is.
    const Case cases[] = {
        {"level0Competition0", 0, GameState::Play, 5.04f, "54.9s"},
        {"level0Competition0", 0, GameState::Play, 50.01f, "09.9s"},
        {"level0Competition0", 0, GameState::WaitingToCrossLine, 5.04f, "60.0s"},
        {"level0Competition0", 0, GameState::Pause, 5.04f, "60.0s"},
        {"level0Competition0", 1, GameState::Play, 3.14f, "03.1s"},
        {"level0Competition0", 1, GameState::Play, 75.35f, "1'15.3s"},
        {"level0Competition0", 1, GameState::Play, 65.05f, "1'05.0s"},
        {"level0Competition0", 1, GameState::Play, 601.0f, "What are you doing??"},
        {"level0Competition0", 1, GameState::WaitingToCrossLine, 75.35f, "1:12s   2:16s   3:20s"},
        {"level0Training0", 0, GameState::Play, 5.04f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.course << " mode " << c.storedMode << " "
                                          << gameStateName(c.state) << " " << c.elapsed);
        Ride ride;
        ride.prefs().setInt("GameMode", c.storedMode);
        ride.load(c.course);
        bikeController& bc = ride.bc();
        bc.gameState = c.state;
        bc.lastGameState = GameState::Play;
        // Back-dating the start makes the elapsed time equal the table's value. The direct call to
        // frame() then reads it without an engine step adding a sixtieth of a second.
        bc.timerSystemStartTime = ride.now() - c.elapsed;
        bc.frame();
        EXPECT_EQ(ride.clock(), c.clock);
        EXPECT_EQ(bc.gameState, c.state);
    }
}

// Storing the second rather than a count lets one comparison check how often a sound played, in
// which order and when.
struct Plays {
    std::vector<int> singles, doubles, ends;  // ceiling of the career clock when each sounded
};

// A career run from 31 s left to the time-out, one frame at a time at 60 frames per second.
TEST(RideClock, CareerCountdownBeepsAndTimeOut) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        Ride ride;
        ride.prefs().setInt("Effects", sound ? 1 : 0);
        ride.load("level0Competition0");
        bikeController& bc = ride.bc();
        // The limit is 60 s, so 29 s gone leaves 31. The run therefore starts just before the
        // double beep at 30.
        ride.startedAgo(29.0f);
        Plays plays;
        // Play counts are compared with these starting values, so anything played before the run
        // does not matter.
        std::uint64_t single = bc.as_bipSimple->playCount(), dbl = bc.as_bipDouble->playCount(),
                      end = bc.as_bipEnd->playCount();
        int previousCeiling = 31;
        bool negativeShown = false;
        // From 31 s left to zero takes about 1860 frames, so 2000 is enough to reach the time-out.
        // If the state never leaves Play, the loop still ends and the check for Over fails.
        for (int frame = 0; frame < 2000 && bc.gameState == GameState::Play; ++frame) {
            ride.runFrames(1);
            const float c = 60.0f - (ride.now() - bc.timerSystemStartTime);
            // The ceiling names the second being counted: 30.01 gives 31 and 29.99 gives 30. Just
            // past zero, -0.01 gives 0, which is why the end sound is expected at 0.
            const int ceiling = static_cast<int>(std::ceil(c));
            // Updates the caller's count, so a later frame reports only a newer play. Two plays of
            // one source within a frame would be recorded once.
            auto heard = [&](std::uint64_t& count, const Ref<AudioSource>& source, std::vector<int>& at) {
                if (source->playCount() == count) return;
                count = source->playCount();
                at.push_back(ceiling);
                // A beep belongs to the first frame of its second.
                EXPECT_EQ(previousCeiling, ceiling + 1) << "late beep at " << c;
            };
            heard(single, bc.as_bipSimple, plays.singles);
            heard(dbl, bc.as_bipDouble, plays.doubles);
            if (bc.as_bipEnd->playCount() != end) {
                end = bc.as_bipEnd->playCount();
                plays.ends.push_back(ceiling);
            }
            // Looks at the label after each frame and remembers a minus sign, since a single frame
            // with negative time left would otherwise be overwritten unseen.
            negativeShown = negativeShown || ride.clock().find('-') != std::string::npos;
            previousCeiling = ceiling;
        }
        // The sound setting changes these three lists and nothing else; the state, texts and menu
        // checked below are the same for both passes.
        EXPECT_EQ(plays.singles, sound ? std::vector<int>({3, 2, 1}) : std::vector<int>());
        EXPECT_EQ(plays.doubles, sound ? std::vector<int>({30}) : std::vector<int>());
        EXPECT_EQ(plays.ends, sound ? std::vector<int>({0}) : std::vector<int>());
        EXPECT_FALSE(negativeShown);

        EXPECT_EQ(bc.gameState, GameState::Over);
        EXPECT_TRUE(bc.isTimeOut);
        EXPECT_EQ(ride.notification(), "TIME OUT!");
        EXPECT_EQ(ride.clock(), "");
        EXPECT_FALSE(ride.rearHinge().useMotor());
        EXPECT_FALSE(bc.isAccelerating);
        EXPECT_FLOAT_EQ(ride.engine->time().timeScale(), 1.0f);  // the time-out screen does not pause
        EXPECT_TRUE(ride.menu().node().activeSelf());
        EXPECT_FALSE(ride.menu().closeMenuBtn->activeSelf());

        // Over is final: nothing more sounds and the labels stay.
        ride.runFrames(120);
        // The variable end already includes the time-out's own sound, so equality after two more
        // seconds means it was not repeated.
        EXPECT_EQ(bc.as_bipEnd->playCount(), end);
        EXPECT_EQ(bc.gameState, GameState::Over);
        EXPECT_EQ(ride.notification(), "TIME OUT!");
        EXPECT_EQ(ride.clock(), "");
    }
}

// Targets 50/55/60: each medal goes in the first frame of its second, with or without sound.
TEST(RideClock, TimeAttackMedalsWithdrawnAsTheirTimesPass) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        Ride ride;
        ride.prefs().setInt("Effects", sound ? 1 : 0);
        ride.prefs().setInt("GameMode", 1);
        ride.load("level0Competition0");
        bikeController& bc = ride.bc();
        // These replace the course's own targets on the loaded controller, so that the three
        // medals fall five seconds apart.
        bc.goldTime = 50;
        bc.silverTime = 55;
        bc.bronzeTime = 60;
        MedalsPanel& panel = *bc.medalsPanel;
        // The won marks are switched on by hand, because without a stored medal they start off and
        // the later check that they vanish would prove nothing.
        for (auto* mark : {&panel.goldMedalOK, &panel.silverMedalOK, &panel.bronzeMedalOK}) (*mark)->setActive(true);
        ride.startedAgo(48.0f);
        const std::uint64_t failedBefore = bc.as_medalFailed->playCount();
        // One row ties a medal's picture and won mark to its target. An empty lostAt means the
        // medal has not been withdrawn yet.
        struct Medal {
            Ref<Node> picture, mark;
            int target;
            std::optional<float> lostAt;
        };
        Medal medals[] = {{panel.goldMedal, panel.goldMedalOK, 50, {}},
                          {panel.silverMedal, panel.silverMedalOK, 55, {}},
                          {panel.bronzeMedal, panel.bronzeMedalOK, 60, {}}};
        float previous = 48.0f;
        // Fourteen seconds from 48 ends at 62, two seconds past the bronze target.
        for (int frame = 0; frame < 14 * 60; ++frame) {
            ride.runFrames(1);
            const float e = ride.now() - bc.timerSystemStartTime;
            int lostThisFrame = 0;
            for (Medal& m : medals) {
                // Passes over medals already recorded and those still shown, so the code below
                // runs once per medal, in the frame that hid its picture.
                if (m.lostAt || m.picture->activeSelf()) continue;
                m.lostAt = e;
                ++lostThisFrame;
                // The previous frame must still lie before the target, for example 49.99 and then
                // 50.01. Together with the lower bound checked after the loop, this pins the
                // withdrawal to the first frame at or past the target.
                EXPECT_LT(previous, static_cast<float>(m.target));
                EXPECT_FALSE(m.mark->activeSelf());
            }
            EXPECT_LE(lostThisFrame, 1);
            previous = e;
        }
        for (const Medal& m : medals) {
            // Stops the test when a medal was never withdrawn, because the next lines read the
            // optional's value.
            ASSERT_TRUE(m.lostAt) << m.target;
            EXPECT_GE(*m.lostAt, static_cast<float>(m.target));
            EXPECT_LT(*m.lostAt, static_cast<float>(m.target) + 1.0f);
        }
        // Despite their names, the flags are expected with the sound off too: they mark that the
        // withdrawal was handled, not that something was heard.
        EXPECT_TRUE(bc.isGoldMedalFailedSoundPlayed && bc.isSilverMedalFailedSoundPlayed &&
                    bc.isBronzeMedalFailedSoundPlayed);
        EXPECT_EQ(bc.as_medalFailed->playCount() - failedBefore, sound ? 3u : 0u);
        // Time attack has no countdown beeps and no time-out.
        EXPECT_EQ(bc.gameState, GameState::Play);
        EXPECT_FALSE(bc.isTimeOut);
    }
}

// A frame that skips a whole second skips that medal's withdrawal too.
TEST(RideClock, MedalOfAnUnseenSecondStays) {
    Ride ride;
    ride.prefs().setInt("GameMode", 1);
    ride.load("level0Competition0");
    bikeController& bc = ride.bc();
    bc.gameState = GameState::Play;
    // In whole seconds these frames read 11 and 13, so no frame falls between 12 and 13, where
    // gold would be withdrawn. Being past the target is not enough by itself.
    for (float e : {11.9f, 13.1f}) {  // gold at 12
        bc.timerSystemStartTime = ride.now() - e;
        bc.frame();
    }
    EXPECT_TRUE(bc.medalsPanel->goldMedal->activeSelf());
    EXPECT_FALSE(bc.isGoldMedalFailedSoundPlayed);
}

// Targets in the same second go one per frame, best first.
TEST(RideClock, OneMedalPerFrame) {
    Ride ride;
    ride.prefs().setInt("GameMode", 1);
    ride.load("level0Competition0");
    bikeController& bc = ride.bc();
    bc.goldTime = bc.silverTime = bc.bronzeTime = 12;
    bc.gameState = GameState::Play;
    const MedalsPanel& panel = *bc.medalsPanel;
    // One row per frame, in the order gold, silver, bronze; true means that the picture is still
    // shown.
    const std::vector<std::vector<bool>> expected = {{false, true, true}, {false, false, true}, {false, false, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The frames stand at 12.1, 12.2 and 12.3 s. Staying inside second 12 matters, because a
        // medal still waiting when the second ends would be skipped.
        bc.timerSystemStartTime = ride.now() - (12.1f + 0.1f * static_cast<float>(i));
        bc.frame();
        EXPECT_EQ((std::vector<bool>{panel.goldMedal->activeSelf(), panel.silverMedal->activeSelf(),
                                     panel.bronzeMedal->activeSelf()}),
                  expected[i])
            << "frame " << i + 1;
    }
}

// The clock label through a falling pause, frame by frame, until the rig is back.
TEST(RideClock, PenaltyCountdownLines) {
    // Fall goes through HandleFalling and BackToCheckpoint through GoBackToPreviousCheckpoint.
    // Both enter FallingPause, but the second starts its countdown at 2 instead of 3.
    enum How { Fall, BackToCheckpoint };
    // The field lines holds the distinct labels in the order they appear during the pause, and
    // after is the label once the earlier state is back.
    struct Case {
        const char* name;
        const char* course;
        int storedMode;
        GameState before;
        How how;
        std::vector<std::string> lines;
        std::string after;
    };
    const std::string ta = "1:12s   2:16s   3:20s";
    // Before the start line nothing rewrites the clock, so the last penalty line stays on the
    // label after the respawn. Training has no clock text to keep and ends with an empty label.
    const Case cases[] = {
        {"career before the start line", "level0Competition0", 0, GameState::WaitingToCrossLine, Fall,
         {"60.0s\nPenalty: 3s", "60.0s\nPenalty: 2s", "60.0s\nPenalty: 1s"}, "60.0s\nPenalty: 1s"},
        {"time attack before the start line", "level0Competition0", 1, GameState::WaitingToCrossLine, Fall,
         {ta + "\nPenalty: 3s", ta + "\nPenalty: 2s", ta + "\nPenalty: 1s"}, ta + "\nPenalty: 1s"},
        {"training fall", "level0Training0", 0, GameState::WaitingToCrossLine, Fall,
         {"Try again!!\nStarting in 3s", "Try again!!\nStarting in 2s", "Try again!!\nStarting in 1s"}, ""},
        {"training fall in play", "level0Training0", 0, GameState::Play, Fall,
         {"Try again!!\nStarting in 3s", "Try again!!\nStarting in 2s", "Try again!!\nStarting in 1s"}, ""},
        {"training return to checkpoint", "level0Training0", 0, GameState::WaitingToCrossLine, BackToCheckpoint,
         {"Try again!!\nStarting in 2s", "Try again!!\nStarting in 1s"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ride ride;
        ride.prefs().setInt("GameMode", c.storedMode);
        ride.load(c.course);
        bikeController& bc = ride.bc();
        bc.gameState = c.before;
        // Twice: a second fall after the respawn still shows a single penalty line.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            if (c.how == Fall) bc.HandleFalling();
            else bc.GoBackToPreviousCheckpoint();
            ASSERT_EQ(bc.gameState, GameState::FallingPause);
            std::vector<std::string> lines;
            auto interactable = [&](const Ref<Node>& button) { return button->get<CanvasButton>()->interactable; };
            // Neither button may respond during the pause, so the rider cannot open the menu or
            // ask for another return while one is running. They must respond again once the state
            // is restored.
            EXPECT_FALSE(interactable(ride.hud().pauseBtn) || interactable(ride.hud().backToPreviousCkptBtn));
            // Five seconds of frames is longer than the countdown, so a pause that never ends
            // fails the state check below instead of hanging the test.
            for (int frame = 0; frame < 300 && bc.gameState == GameState::FallingPause; ++frame) {
                ride.runFrames(1);
                // A frame at exactly r = 0 writes no line; the training label is then bare.
                const std::string label = ride.clock();
                // The state is tested again because the frame just run may have ended the pause,
                // and its label belongs to after. Repeats collapse, so some sixty frames showing
                // 3s become one entry.
                if (bc.gameState == GameState::FallingPause && !label.empty() &&
                    (lines.empty() || lines.back() != label))
                    lines.push_back(label);
            }
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(bc.gameState, c.before);
            EXPECT_EQ(ride.clock(), c.after);
            EXPECT_TRUE(interactable(ride.hud().pauseBtn) && interactable(ride.hud().backToPreviousCkptBtn));
            // Half a second later the label must be unchanged, which shows that no later frame
            // rewrites or clears it.
            ride.runFrames(30);
            EXPECT_EQ(ride.clock(), c.after);
        }
    }
}

// A fall during a career run: the countdown keeps running above the penalty line, and can
// run out before the rig is back.
TEST(RideClock, PenaltyLineBelowTheRunningClock) {
    Ride ride;
    ride.load("level0Competition0");
    bikeController& bc = ride.bc();
    ride.startedAgo(20.0f);  // 40 s left
    bc.HandleFalling();
    // The running clock changes the label every tenth, so the test collects what was shown and
    // looks for two particular combinations instead of listing the whole sequence.
    std::set<std::string> labels;
    while (bc.gameState == GameState::FallingPause) {
        ride.runFrames(1);
        labels.insert(ride.clock());
    }
    // With 40 s left at the fall, 38.2s is shown between 1.7 and 1.8 s into the penalty, when the
    // line still says 2s. The 37.9s label comes just after two full seconds, when it says 1s.
    EXPECT_EQ(labels.count("38.2s\nPenalty: 2s"), 1u);
    EXPECT_EQ(labels.count("37.9s\nPenalty: 1s"), 1u);
    EXPECT_EQ(bc.gameState, GameState::Play);

    ride.startedAgo(58.5f);  // 1.5 s left, less than the penalty
    bc.HandleFalling();
    // 62 frames are about 1.03 s, so 1.5 - 1.03 = 0.47 s remains and reads 00.4s. The next 35
    // frames bring the total to about 1.62 s, past the limit but still inside the penalty.
    ride.runFrames(62);
    EXPECT_EQ(bc.gameState, GameState::FallingPause);
    EXPECT_EQ(ride.clock(), "00.4s\nPenalty: 2s");
    ride.runFrames(35);
    EXPECT_EQ(bc.gameState, GameState::Over);
    EXPECT_EQ(ride.notification(), "TIME OUT!");
    EXPECT_EQ(ride.clock(), "");
    // Three more seconds go beyond the moment when the penalty would have ended, so a respawn
    // still pending would show here as a change of state.
    ride.runFrames(180);
    EXPECT_EQ(bc.gameState, GameState::Over);  // no respawn after the time-out
}

// Escape toggles between riding and Pause, is ignored during a falling pause, and goes to the menu
// scene from Success or Over.
TEST(RideClock, EscapePausesAndResumesOnlyARideAndLeavesAnEndPanelForTheMenu) {
    struct Case {
        GameState state;
        GameState after;
        float timeScale;
        bool toMenu = false;
    };
    const Case cases[] = {
        {GameState::WaitingToCrossLine, GameState::Pause, 0.0f},
        {GameState::Play, GameState::Pause, 0.0f},
        {GameState::Pause, GameState::WaitingToCrossLine, 1.0f},  // back to the state before the pause
        {GameState::FallingPause, GameState::FallingPause, 1.0f},
        {GameState::Success, GameState::Success, 1.0f, true},
        {GameState::Over, GameState::Over, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gameStateName(c.state));
        Ride ride;
        ride.load("level0Training0");
        bikeController& bc = ride.bc();
        bc.gameState = c.state;
        bc.lastGameState = GameState::WaitingToCrossLine;
        // Starting the penalty now keeps the FallingPause row inside its countdown for the two
        // frames run here; an old start time could end the pause and change the state.
        bc.penalatyStartTime = ride.now();
        ride.input->press(Key::Escape);
        ride.runFrames(1);
        // The scene change is checked one frame after the press. These rows then skip the checks
        // below, because bc belongs to the course that has just been left.
        if (c.toMenu) {
            ride.runFrames(1);
            EXPECT_EQ(ride.engine->loadedSceneName(), "Menu");
            continue;
        }
        EXPECT_EQ(bc.gameState, c.after);
        EXPECT_FLOAT_EQ(ride.engine->time().timeScale(), c.timeScale);
        ride.runFrames(1);  // the press is one frame's
        EXPECT_EQ(bc.gameState, c.after);
    }
}

// Each row makes one update from a known pitch, so the expected change is a rate per second times
// one frame. With throttle the rate is 3 on the ground and 6 in the air; without it the pitch
// falls by 13 when braking on the ground and by 10 in the air.
TEST(MotorFx, PitchRampTable) {
    struct Case {
        bool accelerating, grounded, braking;
        float from;
        // Read only in rows without a limit; the others carry 0 as filler.
        float to;
        std::optional<float> limit;  // the pitch flutters about it instead
    };
    const float d = 1.0f / 60.0f;
    // A row has a limit when its step would cross it: 2.42 + 3/60 = 2.47 passes 2.45, 2.5 + 6/60 =
    // 2.6 passes 2.58, and 0.7 - 13/60 = 0.48 drops below 0.54.
    const Case cases[] = {
        {true, true, false, 1.0f, 1.0f + 3 * d, {}},
        {true, true, false, 2.42f, 0, 2.45f},
        {true, true, false, 3.0f, 0, 2.45f},  // above the limit after a downshift
        {true, false, false, 1.0f, 1.0f + 6 * d, {}},
        {true, false, false, 2.5f, 0, 2.58f},
        {false, true, true, 1.0f, 1.0f - 13 * d, {}},
        {false, true, true, 0.7f, 0, 0.54f},
        {false, false, false, 1.0f, 1.0f - 10 * d, {}},
        {false, true, false, 0.6f, 0, 0.54f},
        {true, true, true, 1.0f, 1.0f + 3 * d, {}},  // the throttle wins
    };
    Ride ride;
    ride.load("level0Training0");
    // The expected values are built from d, so the table means nothing unless the engine's frame
    // time is the same.
    ASSERT_NEAR(ride.engine->time().deltaTime(), d, 1e-6f);
    bikeController& bc = ride.bc();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.accelerating << c.grounded << c.braking << " from " << c.from);
        std::set<float> seen;
        // A plain ramp is exact and needs one call. A flutter is sampled twenty times, each from
        // the same starting pitch, so differences between samples come from the flutter alone.
        for (int i = 0; i < (c.limit ? 20 : 1); ++i) {
            bc.isAccelerating = c.accelerating;
            bc.isBackWheelGrounded = c.grounded;
            bc.isBraking = c.braking;
            ride.engineSound().setPitch(c.from);
            bc.UpdateMotorFx();
            const float p = ride.engineSound().pitch();
            if (c.limit) {
                EXPECT_GE(p, *c.limit - 0.035f);
                EXPECT_LE(p, *c.limit + 0.035f);
                seen.insert(p);
            } else {
                EXPECT_NEAR(p, c.to, 1e-5f);
            }
        }
        if (c.limit) {
            EXPECT_GT(seen.size(), 10u) << "a new random value each frame";
        }
    }
    // With sound on, this grounded throttle step would raise the pitch to 1.05; with it off the
    // pitch must stay where it was.
    bc.isSoundEnable = false;
    bc.isAccelerating = bc.isBackWheelGrounded = true;
    ride.engineSound().setPitch(1.0f);
    bc.UpdateMotorFx();
    EXPECT_FLOAT_EQ(ride.engineSound().pitch(), 1.0f);
}

// The ramp adds 3/60 = 0.05 a frame from 0.54: 38 frames reach 2.44, and the 39th step passes the
// limit of 2.45.
TEST(MotorFx, ThrottleOnTheGroundReachesTheRevLimitInThe39thFrame) {
    Ride ride;
    ride.load("level0Training0");
    bikeController& bc = ride.bc();
    // Half a second lets the bike settle on its wheels, since an airborne rear wheel would ramp at
    // twice the rate.
    ride.runFrames(30);
    ASSERT_TRUE(bc.isBackWheelGrounded);
    ride.input->hold(Key::Up);
    // Count from the first frame whose physics step saw the throttle.
    for (int i = 0; i < 3 && !bc.isAccelerating; ++i) {
        // Resetting the pitch before each attempt makes the first frame with throttle start from
        // exactly 0.54. That frame is already counted when frames begins at 1.
        ride.engineSound().setPitch(0.54f);
        ride.runFrames(1);
    }
    ASSERT_TRUE(bc.isAccelerating);
    int frames = 1;
    while (ride.engineSound().pitch() <= 2.45f && frames < 100) {
        ride.runFrames(1);
        ++frames;
        // Losing ground contact or throttle would change the rate and make the frame count
        // meaningless, so the test stops at once.
        ASSERT_TRUE(bc.isBackWheelGrounded && bc.isAccelerating);
    }
    EXPECT_EQ(frames, 39);
    for (int i = 0; i < 20; ++i) {
        ride.runFrames(1);
        ASSERT_EQ(bc.motorState, motorStateEnum::acceleration);  // no gear shift yet
        EXPECT_GE(ride.engineSound().pitch(), 2.415f);
        EXPECT_LE(ride.engineSound().pitch(), 2.485f);
    }
}

// Each hold button's flag is true from its pointer-down to its pointer-up, and the physics
// step reads it.
TEST(HudButton, HoldFlagsFollowThePointer) {
    // Pointers to members let each row name its button and flag before a ride exists; they are
    // applied to the ride loaded for that row.
    struct Case {
        const char* path;
        Ref<BtnPressedState> GUIInGame2017::*button;
        bool bikeController::*flag;
    };
    const Case cases[] = {
        {"Controls And GUI Canvas 2017/AccelerateBtn", &GUIInGame2017::accelerateBtn, &bikeController::isAccelerating},
        {"Controls And GUI Canvas 2017/BrakeBtn", &GUIInGame2017::brakeBtn, &bikeController::isBraking},
        {"Controls And GUI Canvas 2017/LeanBackBtn", &GUIInGame2017::leanLeftBtn, &bikeController::isBalancingLeft},
        {"Controls And GUI Canvas 2017/LeanForwardBtn", &GUIInGame2017::leanRightBtn,
         &bikeController::isBalancingRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Ride ride;
        ride.prefs().setInt("Controls", 1);
        // Loads the scene without running a frame, so that pressed can be set before the level
        // starts and its clearing can be observed.
        ASSERT_TRUE(ride.engine->loadSceneNow(testCourse("level0Training0").string()));
        BtnPressedState& button = *(ride.hud().*c.button);
        // Pointer events are sent by path while the checks read the HUD's field, so both must lead
        // to the same button.
        EXPECT_EQ(&button.node(), ride.scene().find(c.path));
        button.pressed = true;
        ride.runFrames(1);
        EXPECT_FALSE(button.pressed);  // cleared when the level starts

        ride.input->button(ButtonCommand::Kind::Down, c.path);
        ride.runFrames(2);
        EXPECT_TRUE(button.pressed);
        EXPECT_TRUE(ride.bc().*c.flag);
        // No further event is sent for a second; the hold must last by itself until the pointer
        // goes up.
        ride.runFrames(60);
        EXPECT_TRUE(button.pressed);
        EXPECT_TRUE(ride.bc().*c.flag);

        ride.input->button(ButtonCommand::Kind::Up, c.path);
        ride.runFrames(2);
        EXPECT_FALSE(button.pressed);
        EXPECT_FALSE(ride.bc().*c.flag);
    }
}

}  // namespace
}  // namespace tt::ride_test
