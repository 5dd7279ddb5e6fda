// The shipped binary plays a recorded finishing run of the test course to its end screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "support/engine_fixture.h"
#include "support/run_tideline.h"

namespace tt {
namespace {


// Starts the game as a separate process with recorded inputs, then judges the run by the JSON
// report it prints and by the preference file it leaves. The file lies in a temporary folder, so
// no earlier completion can make the test pass.
TEST(HeadlessRun, TheRecordedFinishingRunEndsInSuccessAndSavesTheCompletion) {
    test::TempDir dir;
    const std::string source = TT_SOURCE_DIR;
    const auto prefs = dir.path() / "prefs.json";
    auto [rc, out] = test::runTideline("--headless --level " + source + "/tests/assets/scenes/level0Training0.json" +
                                 " --inputs " + source + "/tests/assets/replays/level0Training0_finish.txt" +
                                 " --report --prefs " + prefs.string());
    ASSERT_EQ(rc, 0) << out;
    // Text may come before the report, so parsing starts at the first brace. A brace printed
    // earlier would break it.
    const auto brace = out.find('{');
    ASSERT_NE(brace, std::string::npos) << out;
    const auto report = nlohmann::json::parse(out.substr(brace));
    const auto& run = report["run"];
    EXPECT_EQ(report["scene"], "level0Training0");
    EXPECT_EQ(run["state"], "Success") << run.dump();
    EXPECT_EQ(run["crashes"], 0);
    EXPECT_EQ(run["notification"], "Congrats !! Level completed !");
    EXPECT_EQ(report["prefs"]["ints"]["level0Training0"], 1);

    // Reopening the file shows that the completion outlived the process, which the report alone
    // cannot.
    Log log;
    EXPECT_EQ(PreferenceStore(prefs, log).getInt("level0Training0", 0), 1);
}

}  // namespace
}  // namespace tt
