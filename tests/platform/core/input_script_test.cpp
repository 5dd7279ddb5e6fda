/*
 * Checks the text format that scripts player input by frame number. parseInputScript turns text
 * into events or a located error, ScriptedInputSource feeds those events into an InputState one
 * frame at a time, and formatInputEvent writes an event back as text. The tests cover each of
 * these stages, the last by parsing, formatting and parsing again.
 */
#include <gtest/gtest.h>

#include "platform/input/scripted_input.h"

namespace tt {
namespace {

struct BadLine {
    const char* text;
    int line;
    const char* what;
};

TEST(InputScript, FaultsNameTheFileLineAndProblem) {
    // Frame numbers begin at 1 and may repeat but not fall, so 0 is refused, and so is 3 after 5.
    // The second field is the script line at fault, counted from 1.
    const BadLine cases[] = {
        {"10 key up down\nfive key up down\n", 2, "frame number"},
        {"1 key sideways down\n", 1, "unknown key 'sideways'"},
        {"1 key up maybe\n", 1, "down or up"},
        {"5 press up\n3 press up\n", 2, "must not go down"},
        {"1 touch 0 began 10\n", 1, "touch ID PHASE X Y"},
        {"1 touch 0 wiggle 10 10\n", 1, "unknown touch phase"},
        {"1 accel 0 x 0\n", 1, "numbers"},
        {"1 lean 2\n", 1, "from -1 to 1"},
        {"1 jump\n", 1, "unknown event 'jump'"},
        {"0 press up\n", 1, "frame number"},
    };
    for (const auto& c : cases) {
        auto r = parseInputScript(c.text, "ride.txt");
        EXPECT_FALSE(r.ok) << c.text;
        // Finding the prefix at position 0 means the message starts with it, for example
        // "ride.txt:2: ".
        EXPECT_EQ(r.message.rfind("ride.txt:" + std::to_string(c.line) + ": ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.what), std::string::npos) << r.message;
    }
}

TEST(InputScript, PlaysKeysButtonsTouchesAndEnd) {
    auto r = parseInputScript(
        "# a comment\n"
        "1 key up down\n"
        "2 press escape   # pause\n"
        "2 button down Controls And GUI Canvas 2017/Accelerate\n"
        "3 touch 4 began 100 50\n"
        "4 key up up\n"
        "4 accel 0.25 0 -1\n"
        "6 end\n",
        "t.txt");
    ASSERT_TRUE(r.ok) << r.message;
    ScriptedInputSource source(r.script);
    InputState in;
    // The same InputState is carried through all frames. Last frame's edges and button commands
    // are cleared before the poll adds new ones; clearing afterwards would wipe what the poll had
    // just set.
    auto frame = [&](unsigned long long f) {
        in.beginFrame();
        in.clearButtonCommands();
        source.poll(in, f);
    };
    frame(1);
    EXPECT_TRUE(in.held(Key::Up));
    EXPECT_TRUE(in.pressed(Key::Up));
    frame(2);
    EXPECT_FALSE(in.pressed(Key::Up));
    EXPECT_TRUE(in.pressed(Key::Escape));
    ASSERT_EQ(in.buttonCommands().size(), 1u);
    // The path runs to the end of the line, spaces included.
    EXPECT_EQ(in.buttonCommands()[0].path, "Controls And GUI Canvas 2017/Accelerate");
    frame(3);
    // A press holds the key for one frame and lets it go in the next.
    EXPECT_FALSE(in.held(Key::Escape));
    EXPECT_TRUE(in.buttonCommands().empty());
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    frame(4);
    // No event mentions touch 4 in this frame, so it stays down and turns from Began to
    // Stationary.
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.held(Key::Up));
    EXPECT_FLOAT_EQ(in.accelerometer().x, 0.25f);
    EXPECT_FALSE(source.finished(5));
    // The script is over from the frame of its end line on, even though frames 5 and 6 were not
    // polled.
    EXPECT_TRUE(source.finished(6));
}

TEST(InputScript, FormatReadsBackTheSame) {
    auto r = parseInputScript("3 touch 2 moved 12.5 40\n7 lean -0.5\n8 lean release\n9 button click A/B C\n", "f");
    ASSERT_TRUE(r.ok);
    std::string text;
    for (auto& e : r.script.events) text += formatInputEvent(e) + "\n";
    auto again = parseInputScript(text, "f2");
    ASSERT_TRUE(again.ok) << again.message;
    ASSERT_EQ(again.script.events.size(), r.script.events.size());
    // Events keep their order, so index 3 is the button line and index 1 the first lean.
    EXPECT_EQ(again.script.events[3].path, "A/B C");
    EXPECT_FLOAT_EQ(again.script.events[1].vector.x, -0.5f);
}

}  // namespace
}  // namespace tt
