/*
 * Tests the command line at two levels. Argument lists go straight into parseCommandLine and
 * addresses into isOpenableAddress, while the last test starts the real executable and judges it
 * by exit status and printed text. The executable runs get a preference file in a temporary
 * folder, so they leave the player's own alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/app/desktop_application.h"
#include "runner/command_line.h"
#include "support/engine_fixture.h"
#include "support/run_tideline.h"

namespace tt {
namespace {

TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
    // Each row holds one mistake: a missing value, a value out of range or not a number, an
    // unknown option, or two options that contradict each other. "--level --headless" must fail
    // because an option may not serve as another's value.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "0"}, {"--frames", "ten"}, {"--seconds", "-1"}, {"--level"},
        {"--level", "--headless"}, {"--bogus"}, {"--report-every", "x"}, {"--timedemo"},
        {"--seed", "99999999999"}, {"--render-scale", "0.1"}, {"--render-scale", "2"}, {"--render-scale", "nan"},
        {"--render-scale"}, {"--fullscreen", "--windowed"}};
    for (const auto& args : bad) {
        auto r = parseCommandLine(args);
        EXPECT_FALSE(r.ok) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(CommandLine, GoodArgumentsAreRead) {
    // --report is followed directly by --inputs, which shows that it takes no value of its own.
    auto r = parseCommandLine({"--headless", "--level", "level0Training0", "--frames", "120", "--report",
                               "--inputs", "run.txt", "--report-every", "10", "--prefs", "/tmp/p.json",
                               "--render-scale", "0.5"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.level, "level0Training0");
    EXPECT_EQ(*r.options.frames, 120u);
    EXPECT_EQ(r.options.reportEvery, 10u);
    EXPECT_EQ(r.options.inputs, "run.txt");
    EXPECT_FLOAT_EQ(*r.options.renderScale, 0.5f);
    // With no arguments the scale stays unset, which differs from being set to a default.
    EXPECT_FALSE(parseCommandLine({}).options.renderScale);
    EXPECT_FALSE(r.options.fullscreen.has_value());
    for (auto [flag, full] : {std::pair{"--fullscreen", true}, std::pair{"--windowed", false}}) {
        // Repeating the same flag is accepted; only the opposite pair in the table above is
        // refused.
        auto w = parseCommandLine({flag, flag});
        ASSERT_TRUE(w.ok) << flag;
        EXPECT_EQ(w.options.fullscreen, full) << flag;
    }
}

TEST(WebPages, OnlyHttpHttpsAndFileAddressesAreOpened) {
    // The scheme is matched without regard to case, and a line break spoils an otherwise good
    // address.
    const std::pair<const char*, bool> cases[] = {
        {"https://tideline.example/privacy", true}, {"http://x.y", true}, {"FILE:///usr/share/doc/p.md", true},
        {"javascript:alert(1)", false}, {"ftp://x", false}, {"--help", false}, {"https://x\n--y", false},
        {"/etc/passwd", false}, {"", false}};
    for (auto [address, ok] : cases) EXPECT_EQ(isOpenableAddress(address), ok) << address;
}


TEST(Executable, HeadlessDemoReportsAndBadArgumentsExitTwo) {
    test::TempDir dir;
    auto [rc, out] = test::runTideline("--headless --level demo --frames 120 --report --prefs " + (dir.path() / "p.json").string());
    ASSERT_EQ(rc, 0) << out;
    // Parsing starts at the first brace, so text printed ahead of the report does no harm.
    const auto report = nlohmann::json::parse(out.substr(out.find('{')));
    EXPECT_EQ(report["scene"], "demo");
    EXPECT_EQ(report["frames"], 120);
    // Physics runs at its own rate: 100 steps over 120 frames is five steps for every six frames.
    EXPECT_EQ(report["physicsSteps"], 100);
    EXPECT_EQ(report["demo"]["Turntable"]["frames"], 120);

    auto [badRc, badOut] = test::runTideline("--frames banana");
    EXPECT_EQ(badRc, 2);
    EXPECT_NE(badOut.find("usage: tideline"), std::string::npos);
    auto [missingRc, missingOut] = test::runTideline("--headless --level no_such_scene --frames 5 --prefs " +
                                       (dir.path() / "p.json").string());
    EXPECT_NE(missingRc, 0);
    EXPECT_NE(missingOut.find("no_such_scene"), std::string::npos) << missingOut;
}

}  // namespace
}  // namespace tt
