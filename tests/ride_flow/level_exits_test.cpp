// Leaving a level from its menu: restart, next level and main menu, with their advert requests.
#include "ads/ads_man.h"
#include "platform/adverts/local_advert_provider.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// An asset folder whose scenes are copies of the test course under real level names, so that
// scenes can be loaded by name as the menu buttons do. Everything else is the game's.
struct CourseAssets {
    CourseAssets() {
        const auto real = std::filesystem::path(TT_SOURCE_DIR) / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "scenes")
                std::filesystem::create_directory_symlink(entry.path(), root() / entry.path().filename());
        std::filesystem::create_directories(root() / "scenes");
        std::filesystem::create_symlink(real / "scenes/Menu.json", root() / "scenes/Menu.json");
        for (const char* level : {"level0Training2", "level0Training3"})
            copyCourse("level0Training0", root() / "scenes", level);
        for (const char* level : {"level0Competition2", "level0Competition3"})
            copyCourse("level0Competition0", root() / "scenes", level);
    }
    std::filesystem::path root() const { return assets.path(); }
    TempDir assets;
};

struct LevelExits : ::testing::Test, CourseAssets, RideFlow {
    LevelExits() : RideFlow(CourseAssets::root()) {}

    // The first scene of a game carries the advert owner; it survives the level loads.
    void startIn(const std::string& level) {
        realTime = 40.0;  // past the first 30 s in which no advert is shown
        ASSERT_TRUE(engine->loadSceneNow(level));
        scene().createNode("AdsMan")->add<AdsMan>();
        runFrames(120);  // the first advert loads
        ASSERT_EQ(adverts().loadRequests(), 1);
    }
    LocalAdvertProvider& adverts() { return static_cast<LocalAdvertProvider&>(engine->adverts()); }
    int restartsCounted() { return AdsMan::pacing(*engine).restartCount; }
    // Presses a menu button from the pause screen; the new scene is up after that frame.
    void fromPauseMenu(const char* button) {
        click(kPauseBtn);
        click(button);
    }
};

TEST_F(LevelExits, NextLevelLoadsTheNextOfTheSameTypeAfterAnAdvertRequest) {
    struct Case {
        const char* from;
        const char* to;
        int adverts;  // never in a training level
    };
    const Case cases[] = {{"level0Training2", "level0Training3", 0}, {"level0Competition2", "level0Competition3", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        startIn(c.from);
        const int shownBefore = adverts().shown();
        fromPauseMenu(kNextLevelBtn);
        EXPECT_EQ(engine->loadedSceneName(), c.to);
        EXPECT_EQ(adverts().shown() - shownBefore, c.adverts);
        runFrames(1);
        EXPECT_EQ(state(), GameState::WaitingToCrossLine);
        EXPECT_EQ(engine->time().timeScale(), 1.0f) << "a level starts unpaused";
    }
}

TEST_F(LevelExits, RestartReloadsTheLevelAndEverySecondPressAsksForAnAdvert) {
    startIn("level0Competition2");
    ASSERT_TRUE(rideToZ(10.0f));
    fromPauseMenu(kRestartBtn);
    EXPECT_EQ(engine->loadedSceneName(), "level0Competition2");
    EXPECT_EQ(restartsCounted(), 1);
    EXPECT_EQ(adverts().shown(), 0);
    runFrames(1);
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    EXPECT_EQ(clock(), "60.0s");
    EXPECT_NEAR(rigZ(), 0.0f, 0.01f);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);

    fromPauseMenu(kRestartBtn);
    EXPECT_EQ(restartsCounted(), 0);
    EXPECT_EQ(adverts().shown(), 1);
    EXPECT_EQ(engine->loadedSceneName(), "level0Competition2");
}

// Started from a file elsewhere that shares its name with one of the game's levels: restart
// loads that file again, and the level has no next one of its own.
TEST_F(LevelExits, ALevelFromElsewhereRestartsFromItsFileAndLeadsBackToTheMenu) {
    TempDir elsewhere;
    const auto file = copyCourse("level0Competition0", elsewhere.path(), "level0Competition2");
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    scene["nodes"].push_back({{"name", "Made Elsewhere"}});
    std::ofstream(file) << scene.dump(1);

    startIn(file.string());
    ASSERT_NE(this->scene().find("Made Elsewhere"), nullptr);
    fromPauseMenu(kRestartBtn);
    EXPECT_EQ(engine->loadedSceneName(), "level0Competition2");
    EXPECT_NE(this->scene().find("Made Elsewhere"), nullptr) << "restarted into the game's own level of that name";
    runFrames(1);
    fromPauseMenu(kNextLevelBtn);
    EXPECT_EQ(engine->loadedSceneName(), "Menu");
}

TEST_F(LevelExits, TheEndScreenLeadsOnAndMainMenuNeverAsksForAnAdvert) {
    startIn("level0Competition2");
    ASSERT_TRUE(rideToFinish());
    click(kMainMenuBtn);
    EXPECT_EQ(engine->loadedSceneName(), "Menu");
    EXPECT_EQ(adverts().shown(), 0);
    EXPECT_EQ(restartsCounted(), 0);

    ASSERT_TRUE(engine->loadSceneNow("level0Competition2"));
    runFrames(1);
    ASSERT_TRUE(rideToFinish());
    click(kNextLevelBtn);
    EXPECT_EQ(engine->loadedSceneName(), "level0Competition3");
    EXPECT_EQ(adverts().shown(), 1);
}

}  // namespace
}  // namespace tt::test
