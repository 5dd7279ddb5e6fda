// The ghost of the best run in time attack: a recorded track, no bodies, toggled with G.
#include "platform/physics/physics_world.h"
#include "progress/best_runs.h"
#include "progress/pref_keys.h"
#include "ride/ghost_rider.h"
#include "ride_flow/ride_flow_fixture.h"

namespace tt::test {
namespace {

// Rides a time attack level to its finish so that a track is recorded, restarts, and watches the
// ghost that replays it. The ghost is observed from two sides, as a node in the scene and as a
// position in the run report, which is null when no ghost is shown. The last test covers the runs
// without one: career mode and track files that cannot be read.
constexpr const char* kLevel = "level0Competition0";

struct Ghost : ::testing::Test, RideFlow {
    // Set before any test loads a level; the career test overrides it first.
    Ghost() { prefs().setInt(keys::kGameMode, 1); }
    Node* ghost() { return scene().find("Ghost"); }
    nlohmann::json report() { return buildRunReport(*engine)["run"]; }
    void restart() {
        player->press(Key::R);
        runFrames(2);
    }
    std::filesystem::path track() { return dir.path() / "replays" / (std::string(kLevel) + "-TimeAttack.ghost"); }
};

TEST_F(Ghost, TheBestRunRidesAlongFromTheStartLineWithoutBodies) {
    load(kLevel);
    EXPECT_EQ(ghost(), nullptr) << "no best run yet";
    EXPECT_TRUE(report()["ghost"].is_null());
    // Counted while there is no ghost, to compare with the scene that has one.
    const std::size_t bodies = scene().physics().bodyCount();
    ASSERT_TRUE(rideToFinish());
    // Read before the restart, as the new run has no finish time yet.
    const float best = *rig().finishTime();
    ASSERT_TRUE(std::filesystem::exists(track()));

    restart();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_GT(ghost()->childCount(), 30u) << "bike and rider";
    EXPECT_EQ(scene().physics().bodyCount(), bodies);
    // It waits on the start line until the player crosses it, then goes ahead of a player who coasts.
    auto at = [&] { return report()["ghost"].get<std::vector<float>>(); };
    // Index 2 of the reported position is z, the direction of the course.
    const float waiting = at()[2];
    EXPECT_NEAR(waiting, rigZ(), 3.0f);
    runFrames(60);
    EXPECT_EQ(at()[2], waiting) << "the ghost's clock starts at the player's start line";
    ASSERT_TRUE(rideUntil([&] { return state() == GameState::Play; }));
    player->hold(Key::Up);
    runFrames(30);
    player->releaseAll();
    runFrames(60);
    EXPECT_GT(at()[2], rigZ() + 1.0f) << "the ghost rides on while the player coasts";
    // At its finish it stays on the line.
    runFrames(static_cast<int>(best * 60.0f) + 30);
    // The frames just run cover the whole best time plus half a second, for example 630 frames for
    // a run of 10 s, so the ghost has reached its end by now.
    const float end = at()[2];
    runFrames(30);
    EXPECT_EQ(at()[2], end);
}

TEST_F(Ghost, GTogglesItAndTheChoiceIsSaved) {
    load(kLevel);
    ASSERT_TRUE(rideToFinish());
    restart();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_TRUE(ghost()->activeSelf());
    player->press(Key::G);
    runFrames(1);
    EXPECT_FALSE(ghost()->activeSelf());
    // A hidden ghost keeps its node but is reported as absent.
    EXPECT_TRUE(report()["ghost"].is_null());
    // The default is the opposite of the expected value, here and after the second press, so a key
    // that was never saved fails the check.
    EXPECT_EQ(savedPrefs().getInt(keys::kGhost, 1), 0);
    restart();
    EXPECT_FALSE(ghost()->activeSelf()) << "the next run remembers";
    player->press(Key::G);
    runFrames(1);
    EXPECT_TRUE(ghost()->activeSelf());
    EXPECT_EQ(savedPrefs().getInt(keys::kGhost, 0), 1);
}

TEST_F(Ghost, CareerRunsHaveNoGhostAndABrokenTrackIsSetAside) {
    prefs().setInt(keys::kGameMode, 0);
    load(kLevel);
    ASSERT_TRUE(rideToFinish());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "replays" / (std::string(kLevel) + "-Career.ghost")));
    restart();
    EXPECT_EQ(ghost(), nullptr);

    prefs().setInt(keys::kGameMode, 1);
    const std::string header = BestRuns::ghostHeader(kLevel, "TimeAttack");
    // Two of the tracks carry the right header, so it is their content that fails: a sample with
    // too few numbers, then no samples. The third has a foreign header.
    for (const std::string& text : {header + "\npart \nsample 1 2\n", header + "\n", std::string("# ghost: x y\n")}) {
        dir.write("replays/" + std::string(kLevel) + "-TimeAttack.ghost", text);
        load(kLevel);
        runFrames(1);
        EXPECT_EQ(ghost(), nullptr) << text;
        EXPECT_FALSE(std::filesystem::exists(track())) << text;
        EXPECT_NE(engine->log().history().back().find("is unusable"), std::string::npos) << text;
        // A bad track costs the player only the ghost; the level can still be ridden.
        EXPECT_TRUE(rideUntil([&] { return state() == GameState::Play; }));
    }
}

}  // namespace
}  // namespace tt::test
