/*
 * Checks how pointers and scripted commands become presses, releases and clicks on canvas buttons.
 * Input is queued on the scene's input source and one frame is run, after which the hold probe on
 * the button shows the downs and ups it heard and a click probe shows the clicks. The cases cover
 * which of several overlapping buttons is hit, which pointer owns a held button, and how a button
 * lets go when it stops taking input. The last test ties both routes together by recording pointer
 * input as commands and replaying them in a second engine.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_test_scene.h"

namespace tt {
namespace {

using test::CanvasScene;

// One press on the overlapping pair. A spans x 100 to 300 and y 100 to 200, B spans x 200 to 400
// and y 150 to 250, so (250, 175) is in both and (150, 120) is in A alone.
struct TopmostCase {
    const char* name;
    // Runs after both buttons are built and before the press, with no frame in between, so the
    // press has to respect the state as it is in that same frame.
    std::function<void(CanvasScene&, Node* a, Node* b)> setup;
    Vec2 at;
    const char* expected;  // the button pressed, or "" for none
};

// A at (100,100) 200x100, B (a later sibling) at (200,150) 200x100: they overlap at (250,175).
const TopmostCase kTopmost[] = {
    {"later sibling is on top", [](CanvasScene&, Node*, Node*) {}, {250, 175}, "B"},
    {"only the lower one is under the pointer", [](CanvasScene&, Node*, Node*) {}, {150, 120}, "A"},
    {"rectangle edges count", [](CanvasScene&, Node*, Node*) {}, {100, 100}, "A"},
    {"nothing under the pointer", [](CanvasScene&, Node*, Node*) {}, {900, 600}, ""},
    {"hidden top button", [](CanvasScene&, Node*, Node* b) { b->setActive(false); }, {250, 175}, "A"},
    {"top button not interactable",
     [](CanvasScene&, Node*, Node* b) { CanvasScene::button(b).interactable = false; }, {250, 175}, "A"},
    {"top button switched off",
     [](CanvasScene&, Node*, Node* b) { CanvasScene::button(b).setEnabled(false); }, {250, 175}, "A"},
    {"higher canvas sort order wins over scene order",
     [](CanvasScene& fx, Node* a, Node*) { a->setParent(fx.addCanvas("Popup", 1)); }, {250, 175}, "A"},
    {"disabled canvas", [](CanvasScene& fx, Node*, Node*) { fx.hud->get<Canvas>()->setEnabled(false); },
     {250, 175}, ""},
};

TEST(CanvasInput, APointerPressesTheTopmostButtonThatTakesInput) {
    for (const auto& c : kTopmost) {
        CanvasScene fx;
        Node* a = fx.addButton("A", {100, 100}, {200, 100});
        Node* b = fx.addButton("B", {200, 150}, {200, 100});
        c.setup(fx, a, b);
        fx.pointerDown(0, c.at);
        const std::string pressed = CanvasScene::probe(a).pressed ? "A" : CanvasScene::probe(b).pressed ? "B" : "";
        EXPECT_EQ(pressed, c.expected) << c.name;
        // If both buttons were pressed, the line above would still report A; the sum of downs
        // would then be 2 and fail here.
        EXPECT_EQ(CanvasScene::probe(a).downs + CanvasScene::probe(b).downs, pressed.empty() ? 0 : 1) << c.name;
    }
}

TEST(CanvasInput, HitTestFollowsTheScaledLayout) {
    CanvasScene fx(800, 480);  // scale 0.6455: the button sits at (64.5..193.6, 64.5..129.1) pixels
    Node* a = fx.addButton("A", {100, 100}, {200, 100});
    // At 1280x720 the button starts at (100, 100), so this point would miss it; both checks depend
    // on the scale being applied.
    EXPECT_EQ(CanvasInputSystem::buttonAt(fx.scene(), {70, 70}), &CanvasScene::button(a));
    EXPECT_EQ(CanvasInputSystem::buttonAt(fx.scene(), {250, 150}), nullptr);  // inside at 1280x720 only
}

// Two buttons far apart, centred at (1100, 150) and (150, 150), so a pointer at one centre is well
// outside the other button.
struct CanvasTwoButtons : ::testing::Test {
    CanvasScene fx;
    Node* accelerate = fx.addButton("Accelerate", {1000, 50}, {200, 200});
    Node* lean = fx.addButton("LeanLeft", {50, 50}, {200, 200});
    test::HoldProbe& accel() { return CanvasScene::probe(accelerate); }
    test::HoldProbe& leanLeft() { return CanvasScene::probe(lean); }
};

TEST_F(CanvasTwoButtons, TwoPointersHoldTwoButtonsAtOnce) {
    fx.pointerDown(0, {1100, 150});
    fx.pointerDown(1, {150, 150});
    EXPECT_TRUE(accel().pressed);
    EXPECT_TRUE(leanLeft().pressed);
    // No new input arrives in these frames, so the hold has to last by itself. The counts at the
    // end show that ten frames of holding did not repeat the press.
    fx.runFrames(10);  // holding
    EXPECT_TRUE(accel().pressed && leanLeft().pressed);

    fx.pointerUp(0, {1100, 150});
    EXPECT_FALSE(accel().pressed);
    EXPECT_TRUE(leanLeft().pressed);
    fx.pointerUp(1, {150, 150});
    EXPECT_FALSE(leanLeft().pressed);
    EXPECT_EQ(accel().downs, 1);
    EXPECT_EQ(accel().ups, 1);
}

// The button belongs to the pointer that pressed it first. Pointer 1 goes down and up inside the
// same rectangle without being counted, and the button lets go when pointer 0 does.
TEST_F(CanvasTwoButtons, ASecondPointerOnAHeldButtonNeitherPressesNorReleasesIt) {
    fx.pointerDown(0, {1100, 150});
    fx.pointerDown(1, {1150, 200});
    fx.pointerUp(1, {1150, 200});
    EXPECT_TRUE(accel().pressed);
    EXPECT_EQ(accel().downs, 1);
    EXPECT_EQ(accel().ups, 0);
    fx.pointerUp(0, {1100, 150});
    EXPECT_FALSE(accel().pressed);
}

TEST_F(CanvasTwoButtons, AReleaseClicksOnlyInsideTheButtonItWasPressedOn) {
    auto* clicks = accelerate->add<test::ClickProbe>();
    CanvasScene::button(accelerate).onClick.push_back({"Accelerate", "ClickProbe", "Ping"});

    fx.pointerDown(0, {1100, 150});
    // Accelerate covers x 1000 to 1200 and y 50 to 250, so (1190, 240) is still inside: a pointer
    // may move between press and release and still click.
    fx.pointerUp(0, {1190, 240});
    EXPECT_EQ(clicks->pings, 1);

    // Slid off onto the other button: released, not clicked, and the other one is untouched.
    fx.pointerDown(0, {1100, 150});
    fx.pointerUp(0, {150, 150});
    EXPECT_EQ(clicks->pings, 1);
    EXPECT_FALSE(accel().pressed);
    EXPECT_EQ(leanLeft().downs + leanLeft().ups, 0);

    // Pressing beside it and releasing on it is no click either.
    fx.pointerDown(0, {600, 400});
    fx.pointerUp(0, {1100, 150});
    EXPECT_EQ(clicks->pings, 1);
}

struct LetGoCase {
    const char* name;
    std::function<void(CanvasScene&, Node* held)> change;
};

const LetGoCase kLetGo[] = {
    {"made not interactable", [](CanvasScene&, Node* n) { CanvasScene::button(n).interactable = false; }},
    {"button switched off", [](CanvasScene&, Node* n) { CanvasScene::button(n).setEnabled(false); }},
    {"node hidden", [](CanvasScene&, Node* n) { n->setActive(false); }},
    {"canvas switched off", [](CanvasScene& fx, Node*) { fx.hud->get<Canvas>()->setEnabled(false); }},
};

// A button that becomes unavailable under a finger must hear its release, or the hold flag would
// stay set. That release comes in the next frame without a click, and it ends the pointer's claim:
// ups stays at 1 even when the finger later lifts inside the restored button.
TEST(CanvasInput, AHeldButtonThatStopsTakingInputIsReleasedAndNeverClicks) {
    for (const auto& c : kLetGo) {
        CanvasScene fx;
        Node* n = fx.addButton("Brake", {100, 100}, {200, 200});
        auto* clicks = n->add<test::ClickProbe>();
        CanvasScene::button(n).onClick.push_back({"Brake", "ClickProbe", "Ping"});
        fx.pointerDown(3, {200, 200});
        ASSERT_TRUE(CanvasScene::probe(n).pressed) << c.name;

        c.change(fx, n);
        fx.runFrames(1);
        EXPECT_FALSE(CanvasScene::probe(n).pressed) << c.name;
        EXPECT_FALSE(CanvasScene::button(n).isPressed()) << c.name;

        // Back in service, the old finger's release does nothing to it.
        CanvasScene::button(n).interactable = true;
        CanvasScene::button(n).setEnabled(true);
        n->setActive(true);
        fx.hud->get<Canvas>()->setEnabled(true);
        fx.pointerUp(3, {200, 200});
        EXPECT_EQ(clicks->pings, 0) << c.name;
        EXPECT_EQ(CanvasScene::probe(n).ups, 1) << c.name;
    }
}

TEST(CanvasInput, ScriptedCommandsPressReleaseAndClickByPath) {
    CanvasScene fx;
    Node* panel = fx.scene().createNode("Panel", fx.hud);
    Node* n = fx.addButton("Pause", {100, 100}, {100, 100}, panel);
    auto* clicks = n->add<test::ClickProbe>();
    CanvasScene::button(n).onClick.push_back({"HUD/Panel/Pause", "ClickProbe", "Ping"});
    auto& probe = CanvasScene::probe(n);

    // Down and Up reach the hold probe like a finger would, but Up does not click, even though
    // nothing moved off the button.
    fx.commands({{ButtonCommand::Kind::Down, "HUD/Panel/Pause"}});
    EXPECT_TRUE(probe.pressed);
    fx.runFrames(5);
    EXPECT_TRUE(probe.pressed);
    fx.commands({{ButtonCommand::Kind::Up, "HUD/Panel/Pause"}});
    EXPECT_FALSE(probe.pressed);
    EXPECT_EQ(clicks->pings, 0);

    // Click is a whole tap in one command: it adds one down, one up and one ping, taking both
    // counts from 1 to 2.
    fx.commands({{ButtonCommand::Kind::Click, "Pause"}});  // a plain name finds it too
    EXPECT_FALSE(probe.pressed);
    EXPECT_EQ(probe.downs, 2);
    EXPECT_EQ(probe.ups, 2);
    EXPECT_EQ(clicks->pings, 1);

    // Commands that cannot be carried out are logged and change nothing. Both are sent in one
    // frame and handled in order, so the refused click is the last but one log line and the
    // unknown path is the last.
    CanvasScene::button(n).interactable = false;
    fx.commands({{ButtonCommand::Kind::Click, "Pause"}, {ButtonCommand::Kind::Down, "HUD/Nope"}});
    EXPECT_EQ(clicks->pings, 1);
    EXPECT_EQ(probe.downs, 2);
    const auto& log = fx.engine->log().history();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2].find("'Pause' takes no input"), std::string::npos) << log[log.size() - 2];
    EXPECT_NE(log.back().find("no button at 'HUD/Nope'"), std::string::npos) << log.back();
}

// What the recorder hears, played back as commands in a fresh engine, does the same.
TEST(CanvasInput, ARecordedSessionPlaysBackAsButtonCommands) {
    // The commands heard during one step. Steps without any are kept as empty entries so that the
    // replay has the same timing.
    struct Frame {
        std::vector<ButtonCommand> commands;
    };
    std::vector<Frame> recorded;
    auto build = [](CanvasScene& fx) {
        Node* go = fx.addButton("Go", {100, 100}, {200, 200});
        fx.addButton("Lean", {900, 100}, {200, 200});
        go->add<test::ClickProbe>();
        CanvasScene::button(go).onClick.push_back({"Go", "ClickProbe", "Ping"});
    };
    {
        CanvasScene fx;
        build(fx);
        fx.system().onButtonEvent = [&](const ButtonCommand& c) { recorded.back().commands.push_back(c); };
        // The entry is added before the action runs, because the listener above appends to the
        // last entry and needs one to exist.
        auto step = [&](auto&& act) { recorded.emplace_back(); act(); };
        step([&] { fx.pointerDown(0, {150, 150}); });   // tap on Go
        step([&] { fx.pointerUp(0, {160, 160}); });
        step([&] { fx.pointerDown(1, {1000, 200}); });  // hold Lean, then slide off
        step([&] { fx.runFrames(1); });
        step([&] { fx.pointerUp(1, {600, 200}); });
    }
    using K = ButtonCommand::Kind;
    ASSERT_EQ(recorded.size(), 5u);
    EXPECT_EQ(recorded[0].commands.size(), 1u);
    EXPECT_EQ(recorded[0].commands[0].kind, K::Down);
    EXPECT_EQ(recorded[0].commands[0].path, "HUD/Go");
    // A release inside the button is recorded as one Click, not as an Up followed by a Click; the
    // release of Lean at x 600, left of its edge at 900, is recorded as Up.
    ASSERT_EQ(recorded[1].commands.size(), 1u);
    EXPECT_EQ(recorded[1].commands[0].kind, K::Click);
    ASSERT_EQ(recorded[4].commands.size(), 1u);
    EXPECT_EQ(recorded[4].commands[0].kind, K::Up);
    EXPECT_EQ(recorded[4].commands[0].path, "HUD/Lean");

    CanvasScene replay;
    build(replay);
    std::vector<bool> leanHeld;
    for (const auto& f : recorded) {
        // Each entry takes one frame. Go is already held by the recorded Down when its Click
        // arrives, so the click must finish that press and not start another, which is why downs
        // and ups both end at 1. Lean goes down in the third entry, stays held through the empty
        // fourth and is released in the fifth.
        replay.commands(f.commands);
        leanHeld.push_back(CanvasScene::probe(replay.scene().find("HUD/Lean")).pressed);
    }
    Node* go = replay.scene().find("HUD/Go");
    EXPECT_EQ(go->get<test::ClickProbe>()->pings, 1);
    EXPECT_EQ(CanvasScene::probe(go).downs, 1);
    EXPECT_EQ(CanvasScene::probe(go).ups, 1);
    EXPECT_EQ(leanHeld, (std::vector<bool>{false, false, true, true, false}));
}

} // namespace
} // namespace tt
