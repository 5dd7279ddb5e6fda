/*
 * Plays the game from the menu to the end of a level and back, with the player's clicks and a
 * recorded ride as the only input once the fixture is set up. Clicks are queued on the Player,
 * which hands them to the engine when it is polled, and the ride is replayed through the same
 * poll. The tests then check the stored result and the marks that the menu shows on return. The
 * assets are a temporary folder of links, so two levels can be swapped for test courses without
 * touching the real ones.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/input/scripted_input.h"
#include "platform/prefs/preference_store.h"
#include "ride/bike_controller.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

// The game's assets, with the test courses standing in for the first career and competition levels.
struct GameAssets {
    // Everything but the scenes folder is linked whole. That folder is created for real, because a
    // link to it would leave no place for the test courses. Only the menu and these two levels
    // exist in it, so a test that loads another level needs a link here.
    GameAssets() {
        const fs::path real = fs::path(TT_SOURCE_DIR) / "assets";
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), dir.path() / entry.path().filename());
        fs::create_directories(dir.path() / "scenes");
        fs::create_symlink(real / "scenes/Menu.json", dir.path() / "scenes/Menu.json");
        const fs::path courses = fs::path(TT_SOURCE_DIR) / "tests/assets/scenes";
        fs::create_symlink(courses / "level0Training0.json", dir.path() / "scenes/level0Training0.json");
        fs::create_symlink(courses / "level0Competition0.json", dir.path() / "scenes/level0Competition0.json");
    }
    test::TempDir dir;
};

// What a player does: clicks canvas buttons, and rides a level with a recorded input file that
// starts when the level does.
class Player : public InputSource {
public:
    std::vector<std::string> clicks;
    // The script counts its frames from 1. With fromFrame 120 the offset is 119, so frame 120
    // plays the script's frame 1.
    void ride(InputScript script, unsigned long long fromFrame) {
        riding_ = std::make_unique<ScriptedInputSource>(std::move(script));
        offset_ = fromFrame - 1;
    }
    // A control still held by the script's last frame would otherwise stay down after the ride.
    void stopRiding(InputState& input) {
        riding_.reset();
        input.releaseAll();
    }
    bool riding() const { return riding_ != nullptr; }
    // False when there is no ride, so a loop that waits on it needs a limit of its own.
    bool rideOver(unsigned long long frame) const { return riding_ && riding_->finished(frame - offset_); }
    // The queue is emptied once it is handed over, so each click is delivered a single time.
    void poll(InputState& input, unsigned long long frame) override {
        for (auto& path : clicks) input.addButtonCommand({ButtonCommand::Kind::Click, path});
        clicks.clear();
        if (riding_) riding_->poll(input, frame - offset_);
    }

private:
    std::unique_ptr<ScriptedInputSource> riding_;
    unsigned long long offset_ = 0;
};

struct WholeGame : ::testing::Test {
    // Declared before the engine fixture so that the folder exists when the engine starts and is
    // removed only after the engine is gone.
    GameAssets assets;
    test::EngineFixture fx{assets.dir.path()};
    Player* player = nullptr;
    InputScript finishRun;

    void SetUp() override {
        auto p = std::make_unique<Player>();
        // The engine takes ownership in the next step, so this pointer is good only while the
        // engine keeps its input source.
        player = p.get();
        fx.engine->setInputSource(std::move(p));
        auto parsed = loadInputScript(fs::path(TT_SOURCE_DIR) / "tests/assets/replays/level0Training0_finish.txt");
        ASSERT_TRUE(parsed.ok) << parsed.message;
        finishRun = parsed.script;
        ASSERT_TRUE(fx.engine->loadSceneNow("Menu"));
        fx.runFrames(5);
    }
    void click(const std::string& path) {
        // The click waits for the next poll; the second frame gives its effect, such as a scene
        // change, time to show.
        player->clicks.push_back(path);
        fx.runFrames(2);
    }
    Node* node(const std::string& path) { return fx.scene().find(path); }
    // A path that does not exist counts as not shown, so a misspelt one passes an EXPECT_FALSE.
    bool shown(const std::string& path) {
        Node* n = node(path);
        return n && n->isLive();
    }
    bikeController* rig() {
        Node* n = node("bikeAndPilotePrefab");
        return n ? n->get<bikeController>() : nullptr;
    }
    // Rides the level that is loaded to the end of the recorded run.
    void rideToTheFinish() {
        ASSERT_TRUE(rig()) << fx.engine->loadedSceneName();
        // The current frame has already been polled, so the script starts with the next one.
        player->ride(finishRun, fx.engine->time().frameCount() + 1);
        // The limit of 2000 frames ends the test even if the script never finishes.
        for (int i = 0; i < 2000 && !player->rideOver(fx.engine->time().frameCount()); ++i) fx.runFrames(1);
        player->stopRiding(fx.engine->input());
        fx.runFrames(5);
        ASSERT_EQ(rig()->gameState, GameState::Success);
    }
};

TEST_F(WholeGame, CareerFromTheMenuToTheFinishAndBack) {
    click("Menu Canvas/StartMenu/PlayBtn");
    click("Menu Canvas/ModeSelection/CareerBtn");
    ASSERT_TRUE(shown("Menu Canvas/CareerPanel"));
    EXPECT_FALSE(shown("Menu Canvas/CareerPanel/Training0/Done"));
    click("Menu Canvas/CareerPanel/Training0");
    ASSERT_EQ(fx.engine->loadedSceneName(), "level0Training0");

    rideToTheFinish();
    EXPECT_EQ(fx.engine->prefs().getInt("level0Training0", 0), 1);
    // The notification belongs to the level's scene, so it has to be read before the return to the
    // menu.
    EXPECT_EQ(node("Canvas menu/Panel/Notification")->get<CanvasText>()->text, "Congrats !! Level completed !");

    click("Canvas menu/Panel/MainMenuBtn");
    ASSERT_EQ(fx.engine->loadedSceneName(), "Menu");
    click("Menu Canvas/StartMenu/PlayBtn");
    click("Menu Canvas/ModeSelection/CareerBtn");
    EXPECT_TRUE(shown("Menu Canvas/CareerPanel/Training0/Done"));
    EXPECT_FALSE(shown("Menu Canvas/CareerPanel/Training1/Done"));
}

TEST_F(WholeGame, TimeAttackOnACompetitionLevelShowsTheMedalWon) {
    // Time attack opens a chapter once six of its competition levels are completed in career.
    for (int i = 0; i < 6; ++i) fx.engine->prefs().setInt("level0Competition" + std::to_string(i), 1);
    click("Menu Canvas/StartMenu/PlayBtn");
    click("Menu Canvas/ModeSelection/TimeAttackBtn");
    ASSERT_TRUE(shown("Menu Canvas/TimeAttackPanel"));
    // Checked before the ride as well, so the gold mark seen at the end must come from this run.
    EXPECT_FALSE(shown("Menu Canvas/TimeAttackPanel/Level0/Gold"));
    click("Menu Canvas/TimeAttackPanel/Level0");
    ASSERT_EQ(fx.engine->loadedSceneName(), "level0Competition0");
    ASSERT_EQ(rig()->gameMode, GameMode::TimeAttack);

    rideToTheFinish();
    // Medal 1 is the one the menu shows as gold; the result is checked on the rig, in the
    // preferences and then in the menu.
    EXPECT_EQ(rig()->medalWon(), 1);
    EXPECT_EQ(fx.engine->prefs().getInt("level0Competition0Medal", 0), 1);

    click("Canvas menu/Panel/MainMenuBtn");
    ASSERT_EQ(fx.engine->loadedSceneName(), "Menu");
    click("Menu Canvas/StartMenu/PlayBtn");
    click("Menu Canvas/ModeSelection/TimeAttackBtn");
    EXPECT_TRUE(shown("Menu Canvas/TimeAttackPanel/Level0/Gold"));
    EXPECT_FALSE(shown("Menu Canvas/TimeAttackPanel/Level0/Silver"));
    EXPECT_FALSE(shown("Menu Canvas/TimeAttackPanel/Level1/Gold"));
}

}  // namespace
}  // namespace tt
