/*
 * Checks two desktop behaviours: losing the window pauses a ride, and the touch buttons come and
 * go with the kind of input used. Both tests feed events through the ride's input and run a frame
 * before looking.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "ride/ride_fixture.h"

namespace tt {
namespace {

using ride_test::Ride;

TEST(DesktopRide, LosingTheWindowPausesARunningRideAndOnlyThePlayerResumes) {
    const struct {
        GameState state;
        GameState after;
    } cases[] = {
        {GameState::WaitingToCrossLine, GameState::Pause},
        {GameState::Play, GameState::Pause},
        {GameState::Pause, GameState::Pause},  // not a resume
        {GameState::Success, GameState::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gameStateName(c.state));
        Ride ride;
        ride.load("level0Training0");
        bikeController& bc = ride.bc();
        // Pausing properly also stops time, which setting the state alone would not do. The two
        // states are written afterwards so that the row starts from known values.
        if (c.state == GameState::Pause) bc.SetPauseMode(true);
        bc.gameState = c.state;
        bc.lastGameState = GameState::WaitingToCrossLine;
        ride.input->loseFocus();
        ride.runFrames(1);
        EXPECT_EQ(bc.gameState, c.after);
        if (c.after != GameState::Pause) continue;
        ride.runFrames(120);  // coming back to the window changes nothing by itself
        EXPECT_EQ(bc.gameState, GameState::Pause);
        EXPECT_FLOAT_EQ(ride.engine->time().timeScale(), 0.0f);
        ride.input->press(Key::Escape);
        ride.runFrames(1);
        // The Play row returns to Play although lastGameState was set to something else, so the
        // pause must have recorded the state it interrupted.
        EXPECT_EQ(bc.gameState, c.state == GameState::Pause ? GameState::WaitingToCrossLine : c.state);
    }
}

// Looks at whether the image is enabled, not whether the node is active; a button that does not
// exist counts as not drawn.
bool drawn(Ride& ride, const char* button) {
    const Node* n = ride.scene().find(std::string("Controls And GUI Canvas 2017/") + button);
    return n && n->get<CanvasImage>()->enabled();
}

TEST(DesktopRide, TouchButtonsShowAfterATouchAndGoAfterARideKeyUnlessASettingKeepsThem) {
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept on" : "by use");
        Ride ride;
        // Stored before loading, so the choice already holds for the first check, made before any
        // touch.
        if (kept) ride.prefs().setInt("ShowTouchButtons", 1);
        ride.load("level0Training0");
        EXPECT_EQ(drawn(ride, "AccelerateBtn"), kept) << "a keyboard player starts without them";
        ride.input->touch({0, TouchPhase::Began, Vec2(640.0f, 360.0f)});
        ride.runFrames(1);
        for (const char* b : {"AccelerateBtn", "BrakeBtn", "LeanBackBtn", "LeanForwardBtn"})
            EXPECT_TRUE(drawn(ride, b)) << b;
        // A pad button counts as riding without touch and hides the buttons, unless the setting
        // keeps them.
        ride.input->press(Key::PadA);
        ride.runFrames(1);
        EXPECT_EQ(drawn(ride, "BrakeBtn"), kept);
        EXPECT_TRUE(ride.scene().find("Controls And GUI Canvas 2017/BrakeBtn")->get<CanvasButton>()->acceptsInput())
            << "hidden, a touch still rides: the first touch on the spot brakes and brings them back";
    }
}

} // namespace
} // namespace tt
