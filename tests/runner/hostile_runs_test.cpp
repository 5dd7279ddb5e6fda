// The game started on paths and files that are not what they should be: it says what is wrong,
// exits with the right status, always ends, and never touches what it should not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "support/engine_fixture.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A run that does not end by itself is cut after a minute and shows as status 124.
std::pair<int, std::string> runCut(const std::string& args) {
    const std::string command = "timeout 60 " + std::string(TT_TIDELINE_BIN) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out};
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

struct HostileRun {
    const char* name;
    // Lays out the case in `dir` and gives the arguments after --headless.
    std::function<std::string(const test::TempDir& dir)> arrange;
    int status;
    const char* says;
    std::function<void(const test::TempDir& dir, const std::string& out)> check = nullptr;
};

const HostileRun kRuns[] = {
    {"preference path is a folder",
     [](const test::TempDir& d) {
         d.write("home/notes.txt", "keep me");
         return "--frames 1 --prefs " + quoted(d.path() / "home");
     },
     2, "is a folder",
     [](const test::TempDir& d, const std::string&) {
         std::string kept;
         std::getline(std::ifstream(d.path() / "home/notes.txt"), kept);
         EXPECT_EQ(kept, "keep me");
         for (const auto& entry : fs::directory_iterator(d.path()))
             EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("broken"))) << "nothing renamed";
     }},
    {"preference path is a pipe",
     [](const test::TempDir& d) {
         ::mkfifo((d.path() / "fifo").c_str(), 0600);
         return "--frames 1 --prefs " + quoted(d.path() / "fifo");
     },
     2, "is a pipe"},
    {"scene path is a folder",
     [](const test::TempDir& d) {
         fs::create_directories(d.path() / "levels/x.json");
         return "--frames 1 --level " + quoted(d.path() / "levels/x.json") + " --prefs " + quoted(d.path() / "p.json");
     },
     1, "x.json: is a folder"},
    {"scene name is not UTF-8",
     [](const test::TempDir& d) {
         d.write("lev\xff.json", R"({"nodes": [{"name": "n"}]})");
         return "--frames 2 --report --level " + quoted(d.path() / "lev\xff.json") + " --prefs " +
                quoted(d.path() / "p.json");
     },
     0, "\"scene\": \"lev\xef\xbf\xbd\""},
    {"input file without an end line",
     [](const test::TempDir& d) {
         d.write("ride.txt", "1 key up down\n30 key up up\n");
         return "--report --inputs " + quoted(d.path() / "ride.txt") + " --prefs " + quoted(d.path() / "p.json");
     },
     0, "has no end line",
     [](const test::TempDir&, const std::string& out) { EXPECT_THAT(out, HasSubstr("\"frames\": 630")); }},
};

class HostileRuns : public ::testing::TestWithParam<HostileRun> {};

TEST_P(HostileRuns, SayWhatIsWrongAndEnd) {
    const HostileRun& run = GetParam();
    test::TempDir dir;
    const auto [status, out] = runCut("--headless " + run.arrange(dir));
    EXPECT_EQ(status, run.status) << out.substr(0, 2000);
    EXPECT_THAT(out, HasSubstr(run.says)) << out.substr(0, 2000);
    if (run.check) run.check(dir, out);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileRuns, ::testing::ValuesIn(kRuns), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// A second game on the same preference file plays on, says so, and leaves the file to the first.
TEST(SecondGame, OnALockedPreferenceFileRunsWithoutSaving) {
    test::TempDir dir;
    const fs::path prefs = dir.write("prefs.json", "{\"format\": 1}\n");
    const int fd = ::open((dir.path() / "prefs.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto [status, out] = runCut("--headless --frames 2 --prefs " + quoted(prefs));
    ::close(fd);
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("another game is using " + prefs.string()));
    EXPECT_THAT(out, HasSubstr("without saving"));
}

}  // namespace
}  // namespace tt
