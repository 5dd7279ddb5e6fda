/*
 * Feeds malformed scripts to the parser and unreadable paths to the loader, then checks the error
 * that comes back. One test walks a table pairing each script text with the line at fault and a
 * piece of the message; the other makes its bad paths in a temporary folder. In both, a failure
 * must leave ok false and put the file name at the very start of the message.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/input/scripted_input.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

struct Fault {
    const char* text;
    int line;  // counted with the comments and blank lines before it
    const char* what;
};

// The arity and range faults of each event, after a comment and a blank line.
const Fault kFaults[] = {
    {"# warm-up\n\n1 key up\n", 3, "expects: key NAME down|up"},
    {"# warm-up\n\n1 press\n", 3, "expects: press NAME"},
    {"# warm-up\n\n1 press escape now\n", 3, "expects: press NAME"},
    {"# warm-up\n\n1 button down\n", 3, "expects: button down|up|click PATH"},
    {"# warm-up\n\n1 button tap HUD/Accelerate\n", 3, "not 'tap'"},
    {"# warm-up\n\n1 touch 1001 began 1 1\n", 3, "small whole number"},
    {"# warm-up\n\n1 touch -1 began 1 1\n", 3, "small whole number"},
    {"# warm-up\n\n1 touch 0 began 1 y\n", 3, "two numbers"},
    {"# warm-up\n\n1 accel 1 2\n", 3, "expects: accel X Y Z"},
    {"# warm-up\n\n1 pad a\n", 3, "expects: pad NAME down|up"},
    {"# warm-up\n\n1 pad z down\n", 3, "unknown pad button 'z'"},
    {"# warm-up\n\n1 pad up down\n", 3, "unknown pad button 'up'"},  // the d-pad is the arrow keys
    {"# warm-up\n\n1 key start down\n", 3, "unknown key 'start'"},
    {"# warm-up\n\n1 pad b sideways\n", 3, "not 'sideways'"},
    {"# warm-up\n\n1 lean\n", 3, "expects: lean VALUE|release"},
    {"# warm-up\n\n1 lean -1.5\n", 3, "from -1 to 1"},
    {"# warm-up\n\n1 lean back\n", 3, "from -1 to 1"},
    {"# warm-up\n\n1 end now\n", 3, "expects: end"},
    {"# warm-up\n\n12\n", 3, "needs an event"},
    {"# warm-up\n\n1.5 key up down\n", 3, "frame number"},
    {"# warm-up\n\n-3 key up down\n", 3, "frame number"},
    {"1 key up down\n2 key up up\n# later\n2 key left down\n1 key left up\n", 5, "must not go down"},
    // Numbers that read as numbers but are none.
    {"# warm-up\n\n1 lean nan\n", 3, "from -1 to 1"},
    {"# warm-up\n\n1 lean -nan\n", 3, "from -1 to 1"},
    {"# warm-up\n\n1 accel 0 inf 0\n", 3, "are numbers"},
    {"# warm-up\n\n1 touch 0 began nan 1\n", 3, "two numbers"},
    {"# warm-up\n\n18446744073709551615 end\n", 3, "lies past frame"},
};

TEST(InputFileFaults, EachNamesTheFileTheLineAndTheFault) {
    for (const Fault& f : kFaults) {
        // The path is only a label for messages here: the script text comes from the table, and no
        // such file is created.
        const auto r = parseInputScript(f.text, "rides/hill.txt");
        EXPECT_FALSE(r.ok) << f.text;
        EXPECT_EQ(r.message.rfind("rides/hill.txt:" + std::to_string(f.line) + ": ", 0), 0u) << r.message;
        // This fragment may stand anywhere, so the rest of the wording can change without touching
        // the table.
        EXPECT_NE(r.message.find(f.what), std::string::npos) << r.message;
    }
}

TEST(InputFileFaults, APathThatIsNoFileIsNamedAndNeverWaitedOn) {
    test::TempDir dir;
    const auto pipe = dir.path() / "pipe";
    // Without the pipe its case below would test a missing file instead, so a failed mkfifo stops
    // the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::filesystem::path file;
        const char* what;
    } cases[] = {
        {dir.path() / "gone.txt", "cannot be read: No such file"},
        {dir.path(), "is a folder"},
        {pipe, "is a pipe"},  // opening it would wait for a writer for ever
    };
    for (const auto& c : cases) {
        const auto r = loadInputScript(c.file);
        EXPECT_FALSE(r.ok);
        // No line number is expected after the path, since these faults concern the file as a
        // whole.
        EXPECT_EQ(r.message.rfind(c.file.string() + ": " + c.what, 0), 0u) << r.message;
    }
}

}  // namespace
}  // namespace tt
