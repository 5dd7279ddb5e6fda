/*
 * Checks that a window's size and position survive a restart through the preference file, and that
 * a remembered placement is adjusted to the screens present now.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/window/window_placement.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

TEST(WindowPlacement, SurvivesARestartThroughThePreferenceFile) {
    test::TempDir dir;
    Log log;
    const auto file = dir.path() / "prefs.json";
    WindowPlacement placed{1600, 900, 40, 60, true};
    {
        // The first store is gone before the second one opens the same file, so the placement can
        // only come back from disk.
        PreferenceStore prefs(file, log);
        EXPECT_EQ(readWindowPlacement(prefs), WindowPlacement{}) << "a fresh install opens the default window";
        EXPECT_TRUE(writeWindowPlacement(prefs, placed));
        EXPECT_FALSE(writeWindowPlacement(prefs, placed)) << "nothing changed, nothing to save";
        ASSERT_TRUE(prefs.save());
    }
    PreferenceStore again(file, log);
    EXPECT_EQ(readWindowPlacement(again), placed);
}

TEST(WindowPlacement, IsFittedToTheScreensThereAreNow) {
    const std::vector<ScreenArea> one{{0, 0, 1920, 1080}};
    const std::vector<ScreenArea> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlacement remembered;
        std::vector<ScreenArea> screens;
        WindowPlacement expected;
    };
    // An empty position stands for centred. On the second monitor, x 2000 to 3000 fits within 1920
    // to 3200, but with one screen it lies outside and is dropped. With y at -200 the window still
    // reaches down to 400, yet its top edge is off the screen, so it is centred too. Size is
    // limited separately: 5000x3000 shrinks to 1920x1080 and keeps its position.
    const Case cases[] = {
        {"fits as it was", {1280, 720, 100, 50, false}, one, {1280, 720, 100, 50, false}},
        {"on the second monitor", {1000, 700, 2000, 100, true}, two, {1000, 700, 2000, 100, true}},
        {"second monitor unplugged: centred", {1000, 700, 2000, 100, false}, one, {1000, 700, {}, {}, false}},
        {"title bar above the screen: centred", {800, 600, 300, -200, false}, one, {800, 600, {}, {}, false}},
        {"bigger than any screen", {5000, 3000, 0, 0, false}, two, {1920, 1080, 0, 0, false}},
        {"hand-edited to nothing", {-5, 0, 10, 10, false}, one, {kSmallestWindowWidth, kSmallestWindowHeight, 10, 10}},
        {"no screen reported", {1280, 720, 10, 10, false}, {}, {1280, 720, {}, {}, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitToScreens(c.remembered, c.screens), c.expected) << c.what;
}

} // namespace
} // namespace tt
