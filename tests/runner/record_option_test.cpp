/*
 * Runs the game headless inside the test process with --record set and checks what ends up in the
 * file. One test records a scripted ride, reads the recording back and plays it again; the other
 * gives a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/input/scripted_input.h"
#include "runner/game_runner.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Takes the options by value, so setting headless leaves the caller's copy as it was for the next
// run.
Outcome runHeadless(RunOptions o) {
    o.headless = true;
    std::ostringstream out, err;
    const int status = runWithOptions(o, nullptr, out, err);
    return {status, out.str(), err.str()};
}

// --record beside --inputs writes what was played; playing the recording gives the same run.
TEST(RecordOption, ARecordedRunPlaysBackTheSame) {
    test::TempDir dir;
    const auto script = dir.write("ride.txt",
                                  "1 key up down\n"
                                  "5 press escape\n"
                                  "6 touch 2 began 300.5 200\n"
                                  "8 touch 2 ended 310 190\n"
                                  "9 accel 0.31 -0.9 0.05\n"
                                  "12 lean -0.25\n"
                                  "20 key up up\n"
                                  "20 lean release\n"
                                  "40 end\n");
    // No frame count is set: the script's end line stops the run at frame 40.
    RunOptions o;
    o.level = "demo";
    o.report = true;
    o.inputs = script.string();
    o.record = (dir.path() / "recorded.txt").string();
    o.prefs = (dir.path() / "first.json").string();
    const Outcome first = runHeadless(o);
    ASSERT_EQ(first.status, 0) << first.err;

    const auto recorded = loadInputScript(o.record);
    ASSERT_TRUE(recorded.ok) << recorded.message;
    ASSERT_TRUE(recorded.script.endFrame);
    EXPECT_EQ(*recorded.script.endFrame, 40u);
    std::string lines;
    for (const auto& e : recorded.script.events) lines += formatInputEvent(e) + "\n";
    // The recording holds plain key changes, so "5 press escape" comes back as down on frame 5 and
    // up on frame 6.
    EXPECT_EQ(lines,
              "1 key up down\n5 key escape down\n6 key escape up\n6 touch 2 began 300.5 200\n"
              "8 touch 2 ended 310 190\n9 accel 0.31 -0.9 0.05\n12 lean -0.25\n20 key up up\n20 lean release\n");

    o.inputs = o.record;
    o.record = (dir.path() / "again.txt").string();
    // A fresh preference file keeps anything the first run saved from changing the replay.
    o.prefs = (dir.path() / "second.json").string();
    const Outcome replay = runHeadless(o);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, first.out);
}

TEST(RecordOption, AnUnwritableRecordingStopsTheStartWithItsName) {
    test::TempDir dir;
    RunOptions o;
    o.level = "demo";
    o.frames = 5;
    // The folder "missing" is never created, so the file cannot be opened.
    o.record = (dir.path() / "missing" / "rec.txt").string();
    o.prefs = (dir.path() / "p.json").string();
    const Outcome r = runHeadless(o);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(o.record), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tt
