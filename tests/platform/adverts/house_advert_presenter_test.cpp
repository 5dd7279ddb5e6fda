/*
 * Drives the house advert in a headless engine and watches it from three sides: the overlay's
 * nodes in the scene, the callback that tells of its closing, and a click counter on the button
 * beneath. Typically a test shows an advert through the presenter, lets simulated frames pass
 * until the close button opens, then closes it by click, key or direct call. The last test goes
 * through the advert provider and AdsMan instead, to check that a close leads to the next load
 * request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_man.h"
#include "platform/adverts/house_advert_overlay.h"
#include "platform/adverts/house_advert_presenter.h"
#include "platform/adverts/local_advert_provider.h"
#include "platform/ui/canvas_layout.h"
#include "platform/ui/canvas_test_scene.h"

namespace tt {
namespace {

constexpr const char* kClosePath = "House Advert/Card/Close";

// A headless engine with a game menu under the advert: a full-screen button on a high canvas
// that counts its clicks.
struct HouseAdvertTest : ::testing::Test, test::CanvasScene {
    // The engine comes from the `CanvasScene` base, which is built before the members and
    // destroyed after them, so it is there for the presenter's whole life.
    HouseAdvertTest() : presenter(*engine) {
        engine->log().setQuiet(true);
        Node* menu = addCanvas("Game Menu", 30000);
        Node* play = addButton("Play", Vec2(0.0f), Vec2(1280.0f, 720.0f), menu);
        game = play->add<test::ClickProbe>();
        button(play).onClick = {{"Game Menu/Play", "ClickProbe", "Ping"}};
    }

    // The counter is captured by reference, so it has to be alive still when the advert closes.
    void present(int& closes) { presenter.present([&closes] { ++closes; }); }
    void click(Vec2 at) {
        pointerDown(7, at);
        pointerUp(7, at);
    }
    // Real time goes on at 60 frames a second.
    void waitSeconds(double seconds) { runFrames(static_cast<int>(seconds * 60.0) + 1); }

    Node* closeButton() const { return scene().find(kClosePath); }
    Vec2 centreOf(const Node* n) const {
        const Rect r = canvasScreenRect(*n);
        return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    std::string caption() const { return closeButton()->get<CanvasText>()->text; }
    // Looks only at the root's direct children, where the overlay sits beside the scene's own
    // canvases.
    int overlaysInScene() const {
        int count = 0;
        for (auto& top : engine->scene().root().children())
            if (top->name() == HouseAdvertPresenter::kOverlayName) ++count;
        return count;
    }
    Scene& scene() const { return engine->scene(); }

    HouseAdvertPresenter presenter;
    test::ClickProbe* game = nullptr;
};

TEST_F(HouseAdvertTest, OverlayIsDrawnOnTopAndSwallowsEveryClickMeantForTheGame) {
    click(Vec2(640.0f, 360.0f));
    ASSERT_EQ(game->pings, 1);  // the game's button works before the advert

    int closes = 0;
    present(closes);
    runFrames(1);
    Node* overlay = presenter.overlay();
    ASSERT_NE(overlay, nullptr);
    const auto order = canvasNodesInDrawOrder(scene());
    ASSERT_FALSE(order.empty());
    // The last node drawn lies on top, so it must belong to the advert although the menu's canvas
    // sorts at 30000.
    EXPECT_TRUE(order.back()->isDescendantOf(*overlay));
    EXPECT_GT(overlay->get<Canvas>()->sortOrder, 30000);

    // The middle of the card, a corner of the screen, and the close button while it is still shut.
    for (Vec2 at : {Vec2(640.0f, 300.0f), Vec2(3.0f, 3.0f), centreOf(closeButton())}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        click(at);
        // Still 1 from the click before the advert. With `closes` at 0 as well, the shut close
        // button has swallowed its click without acting on it.
        EXPECT_EQ(game->pings, 1);
        EXPECT_EQ(closes, 0);
    }
}

TEST_F(HouseAdvertTest, TheGameHearsNoKeysTouchesOrTiltWhileTheAdvertIsUp) {
    InputState& input = engine->input();
    // True only when all four inputs get through. A false result would not prove that each one is
    // blocked, so the checks during the advert go one by one.
    const auto hearsThePlayer = [&] {
        return input.held(Key::Up) && !input.touches().empty() && input.accelerometer().x != 0.0f && input.analogLean();
    };
    input.setKey(Key::Up, true);
    input.setTouches({{3, TouchPhase::Stationary, Vec2(100.0f, 100.0f)}});
    input.setAccelerometer(Vec3(0.2f, 0.0f, -1.0f));
    input.setAnalogLean(0.5f);
    ASSERT_TRUE(hearsThePlayer());

    int closes = 0;
    present(closes);
    runFrames(1);
    input.pressKey(Key::Escape);
    EXPECT_FALSE(input.held(Key::Up));
    EXPECT_FALSE(input.pressed(Key::Escape));
    EXPECT_TRUE(input.touches().empty());
    EXPECT_EQ(input.accelerometer(), Vec3(0.0f));
    EXPECT_FALSE(input.analogLean());
    // What the player still does is kept underneath, for when the advert goes.
    EXPECT_TRUE(input.rawHeld(Key::Up));
    EXPECT_EQ(input.rawTouches().size(), 1u);

    waitSeconds(2.0);
    commands({{ButtonCommand::Kind::Click, kClosePath}});
    ASSERT_EQ(closes, 1);
    // None of the inputs was set again after the advert opened, so this holds only if they were
    // masked and not cleared.
    EXPECT_TRUE(hearsThePlayer());
}

TEST_F(HouseAdvertTest, CloseButtonOpensAfterTheWaitAndClosesOnce) {
    int closes = 0;
    present(closes);
    runFrames(1);
    EXPECT_EQ(caption(), "Close in 2");
    EXPECT_FALSE(closeButton()->get<CanvasButton>()->interactable);

    // With the frame above this makes 62 frames, a little over a second: the caption has gone down
    // a step but the button is still shut.
    waitSeconds(1.0);
    EXPECT_EQ(caption(), "Close in 1");
    click(centreOf(closeButton()));
    EXPECT_EQ(closes, 0);
    ASSERT_NE(presenter.overlay(), nullptr);

    waitSeconds(1.0);
    EXPECT_EQ(caption(), "\u2715  Close");
    // A double tap in one frame still closes once.
    commands({{ButtonCommand::Kind::Click, kClosePath}, {ButtonCommand::Kind::Click, kClosePath}});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(presenter.overlay(), nullptr);
    EXPECT_EQ(overlaysInScene(), 0);

    // With the overlay gone the game's button answers again, and nothing closes twice.
    click(Vec2(640.0f, 360.0f));
    EXPECT_EQ(game->pings, 1);
    EXPECT_EQ(closes, 1);

    // Closed twice before the end of the frame takes it away: still told once.
    int again = 0;
    present(again);
    waitSeconds(2.0);
    auto* running = presenter.overlay()->get<HouseAdvertOverlay>();
    // Calls the overlay directly, so the rule of telling once is tested apart from the state of
    // the button.
    running->Close();
    running->Close();
    EXPECT_EQ(again, 1);
}

TEST_F(HouseAdvertTest, EscapeAndPadBCloseItOnceTheWaitIsOverAndReachNothingUnderneath) {
    // The second key gets a new advert with its own wait, the first having been closed in the pass
    // before.
    for (Key key : {Key::Escape, Key::PadB}) {
        SCOPED_TRACE(keyName(key));
        int closes = 0;
        present(closes);
        runFrames(1);
        const auto press = [&] {
            // Handed to the input source for the next frame to pick up, so the key arrives inside
            // that frame as a player's would.
            input->next = [key](InputState& in) { in.pressKey(key); };
            runFrames(1);
        };
        press();
        EXPECT_EQ(closes, 0) << "the close button is still shut";
        waitSeconds(2.0);
        press();
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(presenter.overlay(), nullptr);
        EXPECT_EQ(game->pings, 0) << "the key closed the advert, not the menu under it";
    }
}

TEST_F(HouseAdvertTest, StaysUpThroughALevelLoadAndClosesOnlyByItsButton) {
    // The Pause button fills the screen (anchors 0 to 1, no added size), so a click anywhere that
    // slipped past the advert would raise its count.
    const auto level = dir.write("scenes/level0Training0.json", R"({"nodes": [
        {"name": "HUD", "components": [{"type": "Canvas", "sortOrder": 100}],
         "children": [{"name": "Pause", "components": [
             {"type": "CanvasRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
             {"type": "Button", "onClick": [{"target": "HUD/Pause", "component": "ClickProbe", "method": "Ping"}]},
             {"type": "ClickProbe"}]}]}]})");
    int closes = 0;
    present(closes);
    engine->requestSceneLoad(level.string());  // as the level button does, without waiting
    runFrames(1);
    ASSERT_EQ(engine->loadedSceneName(), "level0Training0");
    // The old menu is gone and the probe behind `game` with it, so the clicks below are read from
    // the new level's own probe.
    EXPECT_EQ(scene().find("Game Menu"), nullptr);
    ASSERT_NE(presenter.overlay(), nullptr);
    EXPECT_EQ(overlaysInScene(), 1);

    waitSeconds(2.0);
    click(Vec2(200.0f, 200.0f));
    EXPECT_EQ(scene().find("HUD/Pause")->get<test::ClickProbe>()->pings, 0);
    EXPECT_EQ(closes, 0);

    click(centreOf(closeButton()));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(overlaysInScene(), 0);
}

TEST_F(HouseAdvertTest, ASecondPresentJoinsTheAdvertOnScreen) {
    int first = 0, second = 0, third = 0;
    present(first);
    waitSeconds(1.0);
    // Comes 61 frames after the first call. By the click below the first is at least 123 frames
    // old and the second about 62, so the button would still be shut had the wait begun again.
    present(second);
    runFrames(1);
    EXPECT_EQ(overlaysInScene(), 1);

    // The wait runs from the first showing.
    waitSeconds(1.0);
    click(centreOf(closeButton()));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Once closed, the next advert is a fresh one with its own wait.
    present(third);
    runFrames(1);
    EXPECT_EQ(overlaysInScene(), 1);
    EXPECT_EQ(caption(), "Close in 2");
}

TEST_F(HouseAdvertTest, CardAndCloseButtonStayOnScreenWhateverTheWindowShape) {
    struct Size {
        int width, height;
    };
    int closes = 0;
    present(closes);
    // The shape the menu was laid out for, then a tall window, a very wide one and a 4:3 one.
    for (Size s : {Size{1280, 720}, Size{640, 960}, Size{2560, 800}, Size{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        engine->setScreenSize(s.width, s.height);
        runFrames(1);
        for (const char* path : {"House Advert/Card", kClosePath}) {
            const Rect r = canvasScreenRect(*scene().find(path));
            EXPECT_GE(r.x, 0.0f) << path;
            EXPECT_GE(r.y, 0.0f) << path;
            EXPECT_LE(r.x + r.width, static_cast<float>(s.width) + 0.01f) << path;
            EXPECT_LE(r.y + r.height, static_cast<float>(s.height) + 0.01f) << path;
        }
        const Rect backdrop = canvasScreenRect(*scene().find("House Advert/Backdrop"));
        EXPECT_EQ(backdrop, (Rect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)}));
    }
}

TEST_F(HouseAdvertTest, ClosingTheProvidersAdvertMakesAdsManAskForTheNextOne) {
    auto* provider = dynamic_cast<LocalAdvertProvider*>(&engine->adverts());
    ASSERT_NE(provider, nullptr);
    // Makes the provider show its advert through the fixture's presenter, whose overlay is read
    // and clicked below.
    provider->setPresenter(&presenter);
    scene().createNode("AdsMan")->add<AdsMan>();
    waitSeconds(2.0);  // the first advert loads
    ASSERT_EQ(provider->loadRequests(), 1);

    realTime = 40.0;  // past the first advert's wait
    runFrames(1);
    AdsMan::ShowAd(*engine);
    ASSERT_EQ(provider->shown(), 1);
    ASSERT_NE(presenter.overlay(), nullptr);
    EXPECT_EQ(provider->loadRequests(), 1);  // nothing asked for while it is up

    waitSeconds(2.0);
    click(centreOf(closeButton()));
    EXPECT_EQ(presenter.overlay(), nullptr);
    // One request from the start and one from the closing, so the news of the close has to travel
    // from the overlay through the provider to AdsMan.
    EXPECT_EQ(provider->loadRequests(), 2);
}

} // namespace
} // namespace tt
