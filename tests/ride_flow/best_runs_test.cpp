// Best runs: kept as replays beside the preference file, shown on the end screen, watched, and
// set aside when the file is not one.
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/input/scripted_input.h"
#include "platform/input/watch_input.h"
#include "progress/best_runs.h"
#include "progress/pref_keys.h"
#include "ride_flow/ride_flow_fixture.h"
#include "support/run_tideline.h"

namespace tt::test {
namespace {

// Rides one timed level in time attack and follows the best run from the finish to the replay
// file, the end screen and the playback. A finish writes the replay and the best time, and a later
// run replaces them only if it is faster. Finish times are compared for exact equality, because a
// replay feeds the same input frame by frame and must give the very same time. The last test puts
// damaged files in the replay's place and checks that loading the level moves them aside.
constexpr const char* kLevel = "level0Competition0";
constexpr const char* kWatchBtn = "Canvas menu/Panel/WatchBtn";

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    return files;
}

struct BestRunsFlow : ::testing::Test, RideFlow {
    // The mode has to be set before load(), since the level starts in it and the replay's file
    // name and the best-time key both carry it.
    BestRunsFlow() { prefs().setInt(keys::kGameMode, 1); }
    std::filesystem::path replay() { return dir.path() / "replays" / (std::string(kLevel) + "-TimeAttack.txt"); }
    std::filesystem::path course() { return dir.path() / "levels" / (std::string(kLevel) + ".json"); }
    std::string runResult() { return menu().runResult->text; }
    float finishTime() {
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. With no finish the -1 lets the test run on after the failure
        // is recorded.
        EXPECT_TRUE(rig().finishTime().has_value());
        return rig().finishTime().value_or(-1.0f);
    }
    void restart() {
        player->press(Key::R);
        runFrames(2);
    }
    // A finish with a brake stop on the flat before the beam.
    bool rideSlowlyToFinish() {
        if (!rideToZ(15.0f)) return false;
        player->hold(Key::Down);
        runFrames(40);
        player->releaseAll();
        return rideToFinish();
    }
    bool leftTemporaryFiles() {
        // Needs the replays folder to exist, since directory_iterator throws on a missing one; the
        // caller asserts first that the replay is there.
        for (const auto& file : filesIn(replay().parent_path()))
            if (file.filename().string().find(".tmp-") != std::string::npos) return true;
        return false;
    }
};

TEST_F(BestRunsFlow, AFinishKeepsItsReplayASlowerOneLeavesItAndThePlaybackFinishesAtTheSameTime) {
    load(kLevel);
    EXPECT_TRUE(rig().finishTime() == std::nullopt);
    // The kept run starts after a crash and a restart: it must replay from a fresh start all the same.
    crashIntoBeam();
    restart();
    ASSERT_TRUE(rideToFinish());
    const float best = finishTime();
    EXPECT_EQ(rig().bestTime(), best);
    // The end screen shows two decimals, so a time of 21.437 would read "Time 21.44 s  NEW BEST".
    EXPECT_EQ(runResult(), "Time " + (std::ostringstream() << std::fixed << std::setprecision(2) << best).str() +
                               " s  NEW BEST");
    EXPECT_TRUE(isShown(menu().watchBtn));
    ASSERT_TRUE(std::filesystem::exists(replay()));
    EXPECT_FALSE(leftTemporaryFiles());
    EXPECT_EQ(savedPrefs().getFloat(keys::bestTimeKey(kLevel, "TimeAttack"), 0.0f), best);
    const std::string kept = readAll(replay());
    // rfind with position 0 can match only at the very beginning, so this checks that the header
    // is the file's first line.
    EXPECT_EQ(kept.rfind(BestRuns::header(kLevel, "TimeAttack", best) + "\n", 0), 0u) << kept;

    // A slower run leaves the best alone and says by how much it lost.
    restart();
    ASSERT_TRUE(rideSlowlyToFinish());
    const float slower = finishTime();
    ASSERT_GT(slower, best);
    // Compares the whole content, so even rewriting the file with another run's input would show.
    EXPECT_EQ(readAll(replay()), kept);
    EXPECT_EQ(rig().bestTime(), best);
    EXPECT_NE(runResult().find("Best "), std::string::npos) << runResult();
    EXPECT_NE(runResult().find("  +"), std::string::npos) << runResult();
    EXPECT_EQ(runResult().find("NEW BEST"), std::string::npos) << runResult();

    // The replay in a fresh engine, and in the shipped binary with --inputs.
    RideFlow fresh;
    // The fresh engine has its own preferences and would otherwise not be in the mode the run was
    // made in.
    fresh.prefs().setInt(keys::kGameMode, 1);
    auto script = loadInputScript(replay());
    ASSERT_TRUE(script.ok) << script.message;
    fresh.engine->setInputSource(std::make_unique<ScriptedInputSource>(script.script));
    ASSERT_TRUE(fresh.engine->loadSceneNow(course().string()));
    // Runs exactly as many frames as the replay lasts, so the finish has to fall within them.
    fresh.runFrames(static_cast<int>(*script.script.endFrame));
    EXPECT_EQ(fresh.rig().finishTime(), best);

    // A folder of its own keeps the binary away from this test's best time and replays, which lie
    // beside the preference file. The best time it reports must then come from the run it has just
    // played.
    const auto playbackPrefs = dir.path() / "playback" / "prefs.json";
    std::filesystem::create_directories(playbackPrefs.parent_path());
    std::ofstream(playbackPrefs) << R"({"format": 1, "ints": {"GameMode": 1}})";
    auto [rc, out] = runTideline("--headless --level " + course().string() + " --inputs " + replay().string() +
                                 " --report --prefs " + playbackPrefs.string());
    ASSERT_EQ(rc, 0) << out;
    // Other output may come before the report, so parsing starts at the first brace.
    const auto report = nlohmann::json::parse(out.substr(out.find('{')));
    EXPECT_EQ(report["run"]["finishTime"].get<float>(), best) << report["run"].dump();
    EXPECT_EQ(report["run"]["bestTime"].get<float>(), best);
}

TEST_F(BestRunsFlow, AFasterRunTakesOverAndTheEndScreenShowsTheGain) {
    load(kLevel);
    ASSERT_TRUE(rideSlowlyToFinish());
    const float first = finishTime();
    restart();
    ASSERT_TRUE(rideToFinish());
    const float second = finishTime();
    ASSERT_LT(second, first);
    EXPECT_EQ(rig().bestTime(), second);
    // The gain is written with the true minus sign U+2212, which a search for the ASCII hyphen
    // would not find.
    EXPECT_NE(runResult().find("\u2212"), std::string::npos) << runResult();
    EXPECT_NE(runResult().find("NEW BEST"), std::string::npos) << runResult();
    EXPECT_NE(readAll(replay()).find(BestRuns::header(kLevel, "TimeAttack", second)), std::string::npos);
}

TEST_F(BestRunsFlow, CheckpointsAnswerWithASoundAndTheSplitAgainstTheBest) {
    load(kLevel);
    const auto beeps = rig().as_bipSimple->playCount();
    ASSERT_TRUE(rideToZ(46.0f, true));
    // The first run has no best to compare with, so the word stands without a split.
    EXPECT_EQ(hud().splitText->text, "CHECKPOINT");
    EXPECT_GT(rig().as_bipSimple->playCount(), beeps + 1) << "the start beep and the checkpoint's";
    runFrames(150);
    EXPECT_EQ(hud().splitText->text, "") << "the word stays a moment only";
    // This finish stores the splits that the next run is measured against.
    ASSERT_TRUE(rideToFinish());

    restart();
    // Behind the best: a brake stop on the way.
    ASSERT_TRUE(rideToZ(15.0f));
    player->hold(Key::Down);
    runFrames(40);
    player->releaseAll();
    ASSERT_TRUE(rideToZ(46.0f, true));
    const std::string word = hud().splitText->text;
    // The brake stop costs less than a second, so the split has to begin with "+0.".
    EXPECT_EQ(word.rfind("CHECKPOINT  +0.", 0), 0u) << word;
}

TEST_F(BestRunsFlow, WatchPlaysTheBestRunWithoutThePlayerAndEscapeLeaves) {
    load(kLevel);
    ASSERT_TRUE(rideToFinish());
    const float best = finishTime();
    click(kWatchBtn);
    runFrames(1);
    ASSERT_NE(dynamic_cast<WatchInput*>(engine->inputSource()), nullptr);
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    // The player's keys do nothing while the best run plays.
    player->hold(Key::Down);
    // If the held brake reached the bike, the run would end later or not at all, and the finish
    // time below would differ from the best.
    player->hold(Key::Left);
    ASSERT_TRUE(runUntil([&] { return state() == GameState::Success; }, 2400));
    EXPECT_EQ(rig().finishTime(), best);
    EXPECT_EQ(hud().splitText->text.rfind("BEST RUN", 0), 0u);
    player->releaseAll();

    player->press(Key::Escape);
    runFrames(2);
    // The cast gives null once the engine's input source is no longer the playback.
    EXPECT_EQ(dynamic_cast<WatchInput*>(engine->inputSource()), nullptr);
    EXPECT_EQ(state(), GameState::WaitingToCrossLine);
    EXPECT_TRUE(rideUntil([&] { return state() == GameState::Play; })) << "the player rides again";
}

TEST_F(BestRunsFlow, AReplayFileThatIsNotOneIsSetAsideAndTheGameGoesOn) {
    const std::string header = BestRuns::header(kLevel, "TimeAttack", 20.0f) + "\n";
    // Apart from the first, each text is wrong in one respect only: the level, the mode, an
    // unknown key, the absent splits line or a split that is not a number. The first literal is
    // broken after \x7f because a hex escape takes in all hex digits that follow, and E is one.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"not text of ours", "\x7f" "ELF\x02\x01"},
        {"another level's", BestRuns::header("level1Competition0", "TimeAttack", 20.0f) + "\n# splits\n10 end\n"},
        {"another mode's", BestRuns::header(kLevel, "Career", 20.0f) + "\n# splits\n10 end\n"},
        {"a faulty line", header + "# splits\n5 key warp down\n"},
        {"no splits line", header + "10 end\n"},
        {"a faulty split", header + "# splits 1.5 soon\n10 end\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears out the file set aside by the case before, so that exactly one file can be
        // expected below.
        std::filesystem::remove_all(dir.path() / "replays");
        dir.write("replays/" + std::string(kLevel) + "-TimeAttack.txt", c.text);
        // The same 20 s as in the headers, so a differing best time cannot be the reason for
        // refusing a file.
        prefs().setFloat(keys::bestTimeKey(kLevel, "TimeAttack"), 20.0f);
        const auto lines = engine->log().history().size();
        load(kLevel);
        // One line for each refused file: a second message, or none, fails here.
        ASSERT_EQ(engine->log().history().size(), lines + 1);
        const std::string said = engine->log().history().back();
        EXPECT_NE(said.find(replay().string() + " is unusable ("), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(replay()));
        const auto kept = filesIn(replay().parent_path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(said.find("moved it to " + kept[0].string()), std::string::npos) << said;
        // The file is moved with its content untouched, so nothing the player had is lost.
        EXPECT_EQ(readAll(kept[0]), c.text);
        EXPECT_TRUE(rideUntil([&] { return state() == GameState::Play; })) << "the level plays on";
    }
}

}  // namespace
}  // namespace tt::test
