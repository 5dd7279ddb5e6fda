/*
 * Checks how the menu reacts to Escape, to touches and to the quit button, depending on the mode
 * it is in. A shared list of routes brings a newly loaded menu into each mode, and the tests then
 * send one kind of input and look at the mode, the store or the quit request. The fixture queues
 * input and runs one frame for each call, so a step has taken effect before the next begins,
 * except where touchAll() deliberately puts several touches into one frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_man.h"
#include "platform/adverts/local_advert_provider.h"
#include "menu_fixture.h"

namespace tt {
namespace {

using Mode = menuGUI::MenuMode;

// One way through the menu: go performs the steps after load(), and mode is where they must end.
// The last two fields describe a single Escape from there: whether the quit question appears, and
// the mode that follows.
struct Route {
    const char* what;
    std::function<void(test::MenuFixture&)> go;
    Mode mode;
    bool escapeAsksToQuit;
    Mode afterEscape;
};

// Where a player can be when Escape or a touch arrives.
const std::vector<Route>& routes() {
    // The touch test picks routes by position (0, 1, 3 and 4), so a new route belongs at the end;
    // inserting one earlier would silently shift those cases.
    static const std::vector<Route> r = {
        {"start screen", [](test::MenuFixture&) {}, Mode::StartMenu, true, Mode::StartMenu},
        {"mode choice: Escape is BACK", [](test::MenuFixture& fx) { fx.click("Menu Canvas/StartMenu/PlayBtn"); },
         Mode::menu_2017, false, Mode::StartMenu},
        {"back from the mode choice",
         [](test::MenuFixture& fx) {
             fx.click("Menu Canvas/StartMenu/PlayBtn");
             fx.click("Menu Canvas/ModeSelection/BackBtn");
         },
         Mode::StartMenu, true, Mode::StartMenu},
        {"settings", [](test::MenuFixture& fx) { fx.openSettings(); }, Mode::SettingsMenu, false, Mode::StartMenu},
        {"delete confirmation",
         [](test::MenuFixture& fx) {
             fx.openSettings();
             // The settings page is made of classic elements hit by touch position, hence touch()
             // here and click() for the canvas buttons.
             fx.touch("DeleteProgressionBtn");
         },
         Mode::DeleteProgressionConfirmation, false, Mode::SettingsMenu},
    };
    return r;
}

TEST(MenuInputTest, EscapeAsksBeforeQuittingAndOnlyFromTheStartScreen) {
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.what);
        test::MenuFixture fx;
        fx.load();
        route.go(fx);
        // Makes sure the route arrived; otherwise the Escape checks below would describe some
        // other screen.
        ASSERT_EQ(fx.menu().mode(), route.mode);
        fx.pressEscape();
        EXPECT_FALSE(fx.engine->quitRequested()) << "Escape never quits at once";
        EXPECT_EQ(fx.engine->scene().find("Menu Canvas/QuitQuestion")->activeSelf(), route.escapeAsksToQuit);
        EXPECT_EQ(fx.menu().mode(), route.afterEscape);
        // Elsewhere Escape only steps back, so there is no question to dismiss.
        if (!route.escapeAsksToQuit) continue;
        fx.pressEscape();  // Escape on the question is "stay"
        EXPECT_FALSE(fx.engine->scene().find("Menu Canvas/QuitQuestion")->activeSelf());
        EXPECT_TRUE(fx.engine->scene().find("Menu Canvas/StartMenu")->activeSelf());
        EXPECT_FALSE(fx.engine->quitRequested());
    }
}

// A touch on the music row, where the settings screen would react.
TEST(MenuInputTest, OnlyTouchesThatBeginInTheSettingsModesAreHandled) {
    struct Case {
        std::size_t route;
        TouchPhase phase;
        bool handled;
    };
    // Each number is a position in routes(): 0 start screen, 1 mode choice, 3 settings, 4 delete
    // confirmation. On the settings page only the Began phase counts, and the confirmation ignores
    // the music row beneath it.
    const Case cases[] = {
        {0, TouchPhase::Began, false},      {1, TouchPhase::Began, false},
        {3, TouchPhase::Began, true},       {3, TouchPhase::Stationary, false},
        {3, TouchPhase::Moved, false},      {3, TouchPhase::Ended, false},
        {4, TouchPhase::Began, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(routes()[c.route].what) + " phase " + std::string(touchPhaseName(c.phase)));
        test::MenuFixture fx;
        fx.load();
        routes()[c.route].go(fx);
        // The row's rectangle is read whether or not it is shown, so the touch lands on the same
        // spot on the other screens too.
        fx.touchAll({"MusicTxt"}, c.phase);
        // The store starts without a Music key, so its presence alone shows that the touch was
        // handled.
        EXPECT_EQ(fx.prefs().hasKey("Music"), c.handled);
    }
}

TEST(MenuInputTest, TouchesBeginningInOneFrameAreHandledInOrderOnTheModeLeftBehind) {
    struct Case {
        std::vector<std::string> touches;
        Mode after;
        bool deleted;
    };
    const Case cases[] = {
        // The second touch meets the confirmation the first one opened.
        {{"DeleteProgressionBtn", "YesBtn"}, Mode::SettingsMenu, true},
        // The other way round, the yes button is nothing on the settings screen.
        {{"YesBtn", "DeleteProgressionBtn"}, Mode::DeleteProgressionConfirmation, false},
        {{"MusicTxt", "MusicSp"}, Mode::SettingsMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touches.front() + " then " + c.touches.back());
        test::MenuFixture fx;
        // Gives the deletion something to remove; the key must survive the rows in which the
        // confirmation is never answered.
        fx.prefs().setInt("level0Training2", 1);
        fx.load();
        fx.openSettings();
        // Both touches go into one frame, with ids 0 and 1 in list order.
        fx.touchAll(c.touches);
        EXPECT_EQ(fx.menu().mode(), c.after);
        EXPECT_EQ(!fx.prefs().hasKey("level0Training2"), c.deleted);
    }
    // Two music touches in one frame switch it off and on again.
    test::MenuFixture fx;
    fx.load();
    fx.openSettings();
    fx.touchAll({"MusicTxt", "MusicSp"});
    // With no key stored the music starts on, so the first touch turns it off and the second
    // stores 1. The default of -1 would show that nothing was saved.
    EXPECT_EQ(fx.saved()->getInt("Music", -1), 1);
    EXPECT_FALSE(fx.shown("MusicSpSi"));
    EXPECT_TRUE(fx.menu().musicSource()->isPlaying());
}

TEST(MenuInputTest, QuitButtonReleasesTheAdvertThenQuits) {
    test::MenuFixture fx;
    fx.load();
    fx.runFrames(120);  // the first advert has loaded
    fx.click("Menu Canvas/StartMenu/QuitBtn");
    EXPECT_FALSE(fx.engine->quitRequested()) << "QUIT asks first";
    fx.click("Menu Canvas/QuitQuestion/YesBtn");
    EXPECT_TRUE(fx.engine->quitRequested());
    // Released: even past the first advert's wait there is nothing left to show.
    fx.realTime = 40.0;
    fx.runFrames(1);
    AdsMan::ShowAd(*fx.engine);
    // The static_cast is not checked at run time, so the engine set up by the fixture must use
    // LocalAdvertProvider.
    EXPECT_EQ(static_cast<LocalAdvertProvider&>(fx.engine->adverts()).shown(), 0);
}

} // namespace
} // namespace tt
