/*
 * Exercises the per-run log file, the guard that sends library noise into it, and the crash report
 * that writes to it. Each test works in its own temporary folder and reads the written files back
 * as plain text through slurp and runLogsIn. The checks cover descriptor 2 as well as files, so
 * the order in which the log, the guards and the stderr captures begin and end matters.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/app/crash_report.h"
#include "platform/app/run_log.h"
#include "support/engine_fixture.h"

namespace tt {
namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Directory iteration has no fixed order, so the names are sorted; tests can then rely on front,
// back and index.
std::vector<std::string> runLogsIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".log") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RunLog, KeepsTheLastFewRunsAndNothingElseIsTouched) {
    test::TempDir dir;
    // Seven old runs, dated the 10th to the 16th. Opening one more keeps five: the new log and the
    // four youngest old ones, so the 13th is the oldest left.
    for (int day = 10; day < 17; ++day) dir.write("tideline-202601" + std::to_string(day) + "-120000-1.log", "old\n");
    dir.write("notes.log", "the player's own file\n");
    std::string error;
    RunLog log(dir.path(), error);
    ASSERT_TRUE(log.open()) << error;
    log.line("prefs: saved");
    auto logs = runLogsIn(dir.path());
    EXPECT_EQ(logs.size(), RunLog::kRunsKept + 1u) << "five runs and notes.log";
    EXPECT_EQ(logs.front(), "notes.log");
    EXPECT_EQ(logs[1], "tideline-20260113-120000-1.log") << "the oldest runs went first";
    EXPECT_EQ(logs.back(), log.file().filename().string());
    EXPECT_NE(slurp(log.file()).find(" prefs: saved\n"), std::string::npos);
}

TEST(RunLog, AFolderThatCannotBeMadeLeavesTheTerminalOnly) {
    test::TempDir dir;
    // A plain file takes the place of the parent folder, so creating the folder below it must fail
    // whatever rights the test runs with.
    const auto blocker = dir.write("state", "a file where the folder should be");
    std::string error;
    RunLog log(blocker / "tideline", error);
    EXPECT_FALSE(log.open());
    EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
    log.line("still said");  // no file, no crash
}

TEST(RunLog, LibraryNoiseGoesToTheFileOnly) {
    test::TempDir dir;
    std::string error;
    RunLog log(dir.path(), error);
    {
        QuietLibraries quiet(log);
        const char noise[] = "ALSA lib pcm.c: Unknown PCM default\n";
        // Writes to descriptor 2 directly, as a C library would, past std::cerr. The minus one
        // leaves out the terminating zero byte.
        ASSERT_EQ(::write(2, noise, sizeof noise - 1), static_cast<ssize_t>(sizeof noise - 1));
    }
    EXPECT_NE(slurp(log.file()).find("Unknown PCM default"), std::string::npos);
    // The capture also redirects descriptor 2, so it starts only after the QuietLibraries scope
    // has closed.
    testing::internal::CaptureStderr();
    const char after[] = "said after\n";
    ASSERT_GT(::write(2, after, sizeof after - 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "said after\n") << "stderr is the terminal's again";
}

TEST(CrashReport, WritesTheSignalAndABacktraceAndPointsThere) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reports crashes itself";
#endif
    test::TempDir dir;
    // The child is forked, not started again, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The block runs in a child process; the parent sees only how it ended and what it wrote to
    // stderr, which the pattern must match.
    EXPECT_EXIT(
        {
            std::string error;
            RunLog log(dir.path(), error);
            CrashReport report(log);
            ::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "tideline: crashed on signal 11; the backtrace is in .*tideline-.*\\.log");
    const auto logs = runLogsIn(dir.path());
    // The parent opens no RunLog here, so the single log in the folder is the child's.
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = slurp(dir.path() / logs[0]);
    EXPECT_NE(text.find("crashed on signal 11 (SIGSEGV)\nbacktrace:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("tideline_tests"), std::string::npos) << "the frames name the binary: " << text;
}

} // namespace
} // namespace tt
