/*
 * Tests that the menu's level buttons open the right scene, and that an advert is shown on the way
 * only outside training. The first test seeds stored progress, opens a panel and clicks one button
 * for each case. The second plays a click script from the menu scene into a level, then returns to
 * the menu to see the level marked as done.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu_fixture.h"
#include "platform/adverts/local_advert_provider.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/canvas.h"

namespace tt {
namespace {

TEST(LevelButtonTest, LoadsItsLevelAfterAnAdvertRequestOutsideTraining) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        bool timeAttack;
        const char* button;
        const char* scene;
        int adverts;
    };
    const Case cases[] = {
        {"training", {}, false, "Menu Canvas/CareerPanel/Training0", "level0Training0", 0},
        {"training of a later chapter", {{"CurrentChapter", 3}, {"level3Training", 1}}, false,
         "Menu Canvas/CareerPanel/Training3", "level3Training3", 0},
        {"competition", {{"CurrentChapter", 1}, {"level1Training", 1}, {"level1Competition", 1}}, false,
         "Menu Canvas/CareerPanel/Competition3", "level1Competition3", 1},
        {"time attack replays the competition scene", {{"CurrentChapter", 2}, {"level3Training", 1}}, true,
         "Menu Canvas/TimeAttackPanel/Level5", "level2Competition5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MenuFixture fx;
        // The progress has to be stored before the menu loads, so that the panels open on the
        // right chapter.
        for (const auto& [key, value] : c.stored) fx.prefs().setInt(key, value);
        fx.load();
        fx.runFrames(120);    // the advert has loaded
        // The first advert needs more than 30 s; without this jump the competition cases would
        // count 0.
        fx.realTime = 40.0;  // past the wait before the first advert
        if (c.timeAttack) fx.openTimeAttackPanel();
        else fx.openCareerPanel();
        // Makes sure the stored progress really offers this button, so a wrong chapter fails here
        // and not as a wrong scene.
        ASSERT_TRUE(fx.node(c.button).isLive());
        fx.click(c.button);
        EXPECT_EQ(fx.engine->loadedSceneName(), c.scene);
        EXPECT_EQ(static_cast<LocalAdvertProvider&>(fx.engine->adverts()).shown(), c.adverts);
    }
}

// The whole way from the menu scene's file into a level, driven like a recorded session.
TEST(LevelButtonTest, MenuSceneRunReachesTheFirstTrainingLevel) {
    test::MenuFixture fx;
    fx.engine->setScreenSize(1280, 720);
    // The number at the start of each line is the frame of the click. After three frames the
    // career panel is open but the scene is still the menu; the fourth frame clicks the level.
    auto script = parseInputScript("2 button click Menu Canvas/StartMenu/PlayBtn\n"
                                   "3 button click Menu Canvas/ModeSelection/CareerBtn\n"
                                   "4 button click Menu Canvas/CareerPanel/Training0\n",
                                   "menu-run.txt");
    ASSERT_TRUE(script.ok) << script.message;
    fx.engine->setInputSource(std::make_unique<ScriptedInputSource>(std::move(script.script)));
    ASSERT_TRUE(fx.engine->loadSceneNow("Menu"));
    fx.runFrames(3);
    EXPECT_EQ(fx.engine->loadedSceneName(), "Menu");
    fx.runFrames(1);
    EXPECT_EQ(fx.engine->loadedSceneName(), "level0Training0");
    // The fallback of -1 tells a mode saved as 0 from one that was never saved.
    EXPECT_EQ(fx.saved()->getInt("GameMode", -1), 0);
    // The advert owner outlives the menu for the levels' requests.
    EXPECT_NE(fx.scene().find("AdsMan"), nullptr);

    // Back from the level with it finished: the panel shows the new mark.
    fx.prefs().setInt("level0Training0", 1);
    fx.useQueuedInput();
    ASSERT_TRUE(fx.engine->loadSceneNow("Menu"));
    fx.runFrames(1);
    fx.openCareerPanel();
    EXPECT_TRUE(fx.node("Menu Canvas/CareerPanel/Training0/Done").activeSelf());
    // Only the level stored as finished gets the mark; its neighbour has no stored result.
    EXPECT_FALSE(fx.node("Menu Canvas/CareerPanel/Training1/Done").activeSelf());
}

} // namespace
} // namespace tt
