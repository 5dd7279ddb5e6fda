/*
 * Drives CanvasFocus with injected keys and pointers, then checks which button holds the focus,
 * whether its ring shows and which handlers ran. Each test gets a fresh scene of five buttons with
 * one frame already run on it, so the starting focus is settled before the test body begins. A key
 * goes through the input source into one engine frame, and the result is read back as a node name
 * or from the probe that the click bindings call.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_focus.h"
#include "platform/ui/canvas_test_scene.h"

namespace tt {
namespace {

using test::CanvasScene;

// A small screen of buttons, as a menu lays them out (reference units, y up):
//   Wide ............. (top row, one wide button)
//   Left   Middle   Right
//                   Back (cancel)
struct FocusScreen : ::testing::Test {
    CanvasScene fx;
    Node* wide = fx.addButton("Wide", {200, 500}, {600, 100});
    Node* left = fx.addButton("Left", {100, 300}, {150, 100});
    Node* middle = fx.addButton("Middle", {450, 300}, {150, 100});
    Node* right = fx.addButton("Right", {800, 300}, {150, 100});
    Node* back = fx.addButton("Back", {800, 100}, {150, 100});
    Node* clicks = fx.scene().createNode("Clicks");
    test::ClickProbe* probe = clicks->add<test::ClickProbe>();

    // The fields above are initialised in declaration order, so the scene exists before the
    // buttons made from it. A binding names a node, a component type and a handler; Wide, Left and
    // Right have none, so pressing them leaves the probe untouched.
    FocusScreen() {
        CanvasScene::button(back).cancel = true;
        CanvasScene::button(back).onClick = {{"Clicks", "ClickProbe", "Pong"}};
        CanvasScene::button(middle).onClick = {{"Clicks", "ClickProbe", "Ping"}};
        frame();
    }
    CanvasFocus& focus() { return *fx.engine->system<CanvasFocus>(); }
    std::string focused() { return focus().focused() ? focus().focused()->node().name() : "none"; }
    void frame() { fx.runFrames(1); }
    void press(Key key) {
        fx.input->next = [key](InputState& in) { in.pressKey(key); };
        frame();
    }
};

TEST_F(FocusScreen, StartsOnTheFirstButtonInReadingOrderWithTheRingShown) {
    EXPECT_EQ(focused(), "Wide");
    EXPECT_TRUE(CanvasScene::button(wide).focusRing());
    EXPECT_EQ(focus().focusedPath(), "HUD/Wide");
}

// Like a won run's panel, where Return must go on to the next level, not the button drawn above it.
TEST_F(FocusScreen, AScreenOpensOnItsFirstMarkedButtonAndTheOthersStayReachable) {
    // The frame run with all five buttons hidden lets the focus system see an empty screen, so the
    // buttons shown next count as a newly opened one.
    const auto open = [&](std::initializer_list<Node*> shown) {
        for (Node* n : {wide, left, middle, right, back}) n->setActive(false);
        frame();
        for (Node* n : shown) n->setActive(true);
        frame();
    };
    CanvasScene::button(middle).focusFirst = true;
    CanvasScene::button(back).focusFirst = true;
    open({wide, left, middle, right, back});
    EXPECT_EQ(focused(), "Middle") << "the first marked button in reading order";
    press(Key::Up);
    EXPECT_EQ(focused(), "Wide");
    press(Key::Tab);
    EXPECT_EQ(focused(), "Left");
    open({wide, left, right, back});
    EXPECT_EQ(focused(), "Back");
}

TEST_F(FocusScreen, ArrowsGoToTheNearestButtonThatWayAndStopAtTheEdge) {
    // From Back, centred at (875, 150), the Left key goes to Middle at (525, 350) and not to the
    // button Left at (175, 350), which is 350 units further. The repeated Right and Up steps check
    // that an arrow does not wrap at the edge.
    const struct {
        Key key;
        const char* to;
    } walk[] = {{Key::Down, "Middle"}, {Key::Right, "Right"}, {Key::Right, "Right"}, {Key::Down, "Back"},
                {Key::Left, "Middle"}, {Key::Left, "Left"},   {Key::Up, "Wide"},     {Key::Up, "Wide"}};
    for (const auto& step : walk) {
        press(step.key);
        EXPECT_EQ(focused(), step.to) << "after " << keyName(step.key);
    }
    EXPECT_FALSE(CanvasScene::button(middle).focusRing()) << "only the focused button wears the ring";
}

TEST_F(FocusScreen, TabGoesInReadingOrderAndWrapsRound) {
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        press(Key::Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Left", "Middle", "Right", "Back", "Wide", "Left"}));
}

TEST_F(FocusScreen, ReturnSpaceAndPadAPressTheFocusedButtonEscapeAndPadBTheCancelOne) {
    press(Key::Down);
    for (Key key : {Key::Return, Key::Space, Key::PadA}) press(key);
    EXPECT_EQ(probe->pings, 3);
    for (Key key : {Key::Escape, Key::PadB}) press(key);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"Ping", "Ping", "Ping", "Pong", "Pong"}));
    EXPECT_EQ(focused(), "Middle") << "going back does not move the focus";
}

TEST_F(FocusScreen, TheMouseHidesTheRingAndTheFirstKeyOnlyShowsItAgain) {
    // The point is outside all five buttons, so using the pointer is enough to hide the ring; no
    // button has to be hit.
    fx.pointerDown(7, {10, 10});
    fx.pointerUp(7, {10, 10});
    EXPECT_FALSE(CanvasScene::button(wide).focusRing());
    press(Key::Down);
    EXPECT_EQ(focused(), "Wide") << "the first arrow shows where the focus is";
    EXPECT_TRUE(CanvasScene::button(wide).focusRing());
    press(Key::Down);
    EXPECT_EQ(focused(), "Middle");
}

TEST_F(FocusScreen, ButtonsOffScreenOrClosedOrMarkedUnreachableAreSkipped) {
    middle->setActive(false);
    CanvasScene::button(left).interactable = false;
    CanvasScene::button(wide).focusable = false;  // a ride's hold button
    frame();
    EXPECT_EQ(focused(), "Right") << "the focus left the unreachable button";
    // Wide, Left and Middle are out of reach and Back has the same centre x as Right, so nothing
    // lies that way. Return then presses Right, which has no binding; a ping would mean that
    // Middle was pressed.
    press(Key::Left);
    EXPECT_EQ(focused(), "Right");
    press(Key::Return);
    EXPECT_EQ(probe->pings, 0);
}

TEST_F(FocusScreen, NothingHappensWhileTheGameIsHeldBack) {
    // Without the hold, Down would move the focus to Middle and Escape would run Back's Pong, so
    // both checks below can fail.
    fx.input->next = [](InputState& in) {
        in.setHeldBack(true);
        in.pressKey(Key::Down);
        in.pressKey(Key::Escape);
    };
    frame();
    EXPECT_EQ(focused(), "Wide");
    EXPECT_TRUE(probe->heard.empty());
}

} // namespace
} // namespace tt
