// The shipped game played with keys only, from input files: every screen answers the keyboard.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/run_tideline.h"

namespace tt {
namespace {

// What one report line says about the game. The same type holds the expected values, and only
// there does the focus "?" occur.
struct Seen {
    std::string scene;
    std::string focus;  // "-" when nothing has the focus, "?" not looked at
    std::string state;  // the ride's state, "-" in the menu
};

// One run of the game in its own process: the input script to feed it, the reports to check by
// frame number, and the frame at which reporting must stop.
struct Walk {
    const char* what;
    const char* level;  // empty: the menu
    const char* inputs;
    std::map<int, Seen> expect;  // by frame
    int lastFrame;               // of the last report; before the input file ends when the game quits
};

// Builds the table on the first call and returns the same one afterwards. The course path is
// static too and comes first, because the table keeps bare pointers into it through c_str(); a
// local string would leave them dangling.
const std::vector<Walk>& walks() {
    static const std::string course = std::string(TT_SOURCE_DIR) + "/tests/assets/scenes/level0Training0.json";
    // Keys go in at frames ending in 5; the report every 10 frames shows what they did.
    static const std::vector<Walk> w = {
        {"menu to a ride and back", "",
         "5 press return\n15 press return\n25 press down\n35 press return\n"  // PLAY, CAREER, a level
         "95 press escape\n105 key down down\n106 key down up\n115 press tab\n125 press return\n"
         "200 end\n",
         {{10, {"Menu", "Menu Canvas/ModeSelection/CareerBtn", "-"}},
          {20, {"Menu", "Menu Canvas/CareerPanel/NextChapterBtnComp", "-"}},
          {30, {"Menu", "Menu Canvas/CareerPanel/Training3", "-"}},
          {40, {"level0Training3", "-", "WaitingToCrossLine"}},
          {100, {"level0Training3", "Canvas menu/Panel/CloseBtn", "Pause"}},
          {110, {"level0Training3", "Canvas menu/Panel/RestartBtn", "Pause"}},
          {120, {"level0Training3", "Canvas menu/Panel/MainMenuBtn", "Pause"}},
          {150, {"Menu", "Menu Canvas/StartMenu/PlayBtn", "-"}}},
         200},
        {"Escape backs out of every menu screen", "",
         "5 press return\n15 press return\n25 press escape\n35 press escape\n45 press return\n60 end\n",
         {{20, {"Menu", "Menu Canvas/CareerPanel/NextChapterBtnComp", "-"}},
          {30, {"Menu", "Menu Canvas/ModeSelection/CareerBtn", "-"}},
          {40, {"Menu", "Menu Canvas/StartMenu/PlayBtn", "-"}},
          {50, {"Menu", "Menu Canvas/ModeSelection/CareerBtn", "-"}}},
         60},
        {"the pause panel: Return resumes, Escape pauses and resumes, pad Start pauses, B resumes", "",
         "5 press return\n15 press return\n25 press down\n35 press return\n"
         "55 press escape\n65 press return\n75 press escape\n85 press escape\n"
         "95 pad start down\n96 pad start up\n105 pad b down\n106 pad b up\n120 end\n",
         {{60, {"level0Training3", "Canvas menu/Panel/CloseBtn", "Pause"}},
          {70, {"level0Training3", "-", "WaitingToCrossLine"}},
          {80, {"level0Training3", "Canvas menu/Panel/CloseBtn", "Pause"}},
          // Resuming by key leaves the panel's look to the pause code; the ride itself runs again.
          {90, {"level0Training3", "?", "WaitingToCrossLine"}},
          {100, {"level0Training3", "Canvas menu/Panel/CloseBtn", "Pause"}},
          {110, {"level0Training3", "?", "WaitingToCrossLine"}}},
         120},
        // A course from a path has no next level of its own: NEXT LEVEL leads to the menu.
        {"the end panel: Return is NEXT LEVEL, WATCH is above it", course.c_str(),
         "1 key up down\n255 key right down\n291 key right up\n530 key up up\n"
         "545 press up\n555 press down\n565 press keypad_enter\n600 end\n",
         {{540, {"level0Training0", "Canvas menu/Panel/NextLevelBtn", "Success"}},
          {550, {"level0Training0", "Canvas menu/Panel/WatchBtn", "Success"}},
          {560, {"level0Training0", "Canvas menu/Panel/NextLevelBtn", "Success"}},
          {580, {"Menu", "Menu Canvas/StartMenu/PlayBtn", "-"}}},
         600},
        {"the end panel: Escape is the main menu", course.c_str(),
         "1 key up down\n255 key right down\n291 key right up\n530 key up up\n555 press escape\n600 end\n",
         {{540, {"level0Training0", "Canvas menu/Panel/NextLevelBtn", "Success"}},
          {580, {"Menu", "Menu Canvas/StartMenu/PlayBtn", "-"}}},
         600},
        {"quitting asks first; Return stays, Tab then Space quits", "",
         "5 press escape\n15 press return\n25 press escape\n35 pad b down\n36 pad b up\n45 press escape\n"
         "55 press tab\n65 press space\n200 end\n",
         {{10, {"Menu", "Menu Canvas/QuitQuestion/NoBtn", "-"}},
          {20, {"Menu", "Menu Canvas/StartMenu/PlayBtn", "-"}},
          {30, {"Menu", "Menu Canvas/QuitQuestion/NoBtn", "-"}},
          {40, {"Menu", "Menu Canvas/StartMenu/PlayBtn", "-"}},
          {60, {"Menu", "Menu Canvas/QuitQuestion/YesBtn", "-"}}},
         60},
    };
    return w;
}

// Turns a missing value into "-": the callers pass a null json when the key is absent, and
// anything that is not a string is treated alike.
std::string orDash(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : "-"; }

// Runs each walk from start to finish, collects its reports by frame and only then compares them.
// In the first walk, Return at frame 5 leaves the start menu, so the report at frame 10 has the
// focus on CareerBtn, with "-" as the ride's state.
TEST(KeyboardWalk, EveryScreenAnswersTheKeyboardAndPad) {
    for (const Walk& walk : walks()) {
        SCOPED_TRACE(walk.what);
        // Every walk gets its own directory and preferences file, so progress or settings saved by
        // one can't change where the focus starts in the next.
        test::TempDir dir;
        const auto inputs = dir.write("walk.txt", walk.inputs);
        std::string args = "--headless --report-every 10 --inputs " + inputs.string() + " --prefs " +
                           (dir.path() / "prefs.json").string();
        // Without a level the option is left out altogether and the game opens in the menu.
        if (*walk.level) args += std::string(" --level ") + walk.level;
        auto [rc, out] = test::runTideline(args);
        // The output goes into the message because it is the only trace of what went wrong in the
        // other process. A failure here ends the whole test, including the walks still to come.
        ASSERT_EQ(rc, 0) << out;
        std::map<int, Seen> seen;
        int last = 0;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            // Reports are single lines starting with a brace; other output is passed over so that
            // it never reaches the parser.
            if (line.empty() || line[0] != '{') continue;
            const auto r = nlohmann::json::parse(line);
            // Holds the frame of the latest report, so after the loop it tells when the game
            // stopped.
            last = r["frames"].get<int>();
            // A report may lack the menu or the run part. An empty object stands in for it, so the
            // lookups below fall back to null and come out as "-".
            const auto& menu = r.contains("menu") ? r["menu"] : nlohmann::json::object();
            const auto& run = r.contains("run") ? r["run"] : nlohmann::json::object();
            seen[last] = {r["scene"].get<std::string>(), orDash(menu.value("focus", nlohmann::json())),
                          orDash(run.value("state", nlohmann::json()))};
        }
        for (const auto& [frame, want] : walk.expect) {
            // Reports come every 10 frames, so expected frames must be multiples of 10. The check
            // also has to precede the lookup below, since operator[] would add an empty entry for
            // a missing frame.
            ASSERT_TRUE(seen.count(frame)) << "the run ended at frame " << last << " before " << frame;
            const Seen& got = seen[frame];
            EXPECT_EQ(got.scene, want.scene) << "frame " << frame;
            // Scene and state are still compared when the focus is left open.
            if (want.focus != "?") {
                EXPECT_EQ(got.focus, want.focus) << "frame " << frame;
            }
            EXPECT_EQ(got.state, want.state) << "frame " << frame;
        }
        // Catches a game that quits too early or not at all. In the quitting walk Space comes at
        // frame 65 and the script would run to 200, so the last report must be the one at frame
        // 60.
        EXPECT_EQ(last, walk.lastFrame) << "the run stopped at frame " << last;
    }
}

} // namespace
} // namespace tt
