// However a run ends, a value set since the last save reaches the preference file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "runner/game_runner.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The menu opens chapter 0's training on start without a save of its own: a change only a save on
// quit keeps.
TEST(SaveOnQuit, AValueSetDuringTheRunIsSavedHoweverItEnds) {
    struct Case {
        const char* name;
        const char* inputs;  // empty: stopped by --frames
        unsigned long long lastFrame;
    };
    const Case cases[] = {
        // Escape asks first; Right then Return answers QUIT.
        {"Escape quits from the start menu", "5 press escape\n15 press right\n25 press return\n600 end\n", 25},
        {"the input file ends", "40 end\n", 40},
        {"--frames runs out", "", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        RunOptions o;
        o.headless = true;
        o.report = true;
        o.level = "Menu";
        o.prefs = (dir.path() / "prefs.json").string();
        if (*c.inputs) o.inputs = dir.write("quit.txt", c.inputs).string();
        else o.frames = c.lastFrame;
        std::ostringstream out, err;
        ASSERT_EQ(runWithOptions(o, nullptr, out, err), 0) << err.str();
        const auto report = nlohmann::json::parse(out.str());
        EXPECT_EQ(report["frames"], c.lastFrame);
        Log log;
        EXPECT_EQ(PreferenceStore(o.prefs, log).getInt("level0Training", 0), 1) << readText(o.prefs);
    }
}

TEST(SaveOnQuit, AFileThatAlreadyHoldsEveryValueIsLeftAlone) {
    test::TempDir dir;
    // Written by hand, so that a save would show in its layout.
    const std::string text = R"({"format": 1, "ints": {"level0Training": 1}})";
    const auto prefs = dir.write("prefs.json", text);
    RunOptions o;
    o.headless = true;
    o.level = "Menu";
    o.frames = 30;
    o.prefs = prefs.string();
    std::ostringstream out, err;
    ASSERT_EQ(runWithOptions(o, nullptr, out, err), 0) << err.str();
    EXPECT_EQ(readText(prefs), text);
}

}  // namespace
}  // namespace tt
