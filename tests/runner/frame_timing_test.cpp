/*
 * Checks the frame time summary against figures worked out by hand, then the printed report for
 * its labels, since real timings differ from run to run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "runner/frame_timing.h"

namespace tt {
namespace {

TEST(FrameTimes, PercentilesAreNearestRankOverTheSortedTimes) {
    std::vector<double> ms;
    for (int i = 100; i >= 1; --i) ms.push_back(i);  // 1..100, given out of order
    // The times add up to 5050, so the mean is 50.5. Nearest rank takes the 95th of 100 sorted
    // values with no interpolation.
    const FrameTimeSummary s = summariseFrameTimes(ms);
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.mean, 50.5);
    EXPECT_DOUBLE_EQ(s.p50, 50);
    EXPECT_DOUBLE_EQ(s.p95, 95);
    EXPECT_DOUBLE_EQ(s.p99, 99);
    EXPECT_DOUBLE_EQ(s.worst, 100);

    const FrameTimeSummary one = summariseFrameTimes({7.5});
    EXPECT_DOUBLE_EQ(one.p50, 7.5);
    EXPECT_DOUBLE_EQ(one.p99, 7.5);
    EXPECT_EQ(summariseFrameTimes({}).frames, 0u);
}

TEST(FrameTimes, TheReportGivesEveryFigureAndTheStartUp) {
    FrameTiming timing(FrameTiming::Clock::now());
    // The first frame counts as start-up, so five calls report four frames.
    for (int i = 0; i < 5; ++i) timing.frameDone();
    std::ostringstream out;
    timing.print(out, true);
    for (const char* words : {"timedemo: 4 frames after the first", "mean ", "p50 ", "p95 ", "p99 ", "worst ",
                              "start-up to first frame: "})
        EXPECT_NE(out.str().find(words), std::string::npos) << out.str();
}

} // namespace
} // namespace tt
