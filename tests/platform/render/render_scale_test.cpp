#include <gtest/gtest.h>

#include "platform/render/render_scale.h"

namespace tt {
namespace {

// Feeds `seconds` of frames that each take frameMs (at least one a millisecond) and returns the scale after them.
float ride(RenderScaleGovernor& g, double& clock, double seconds, double frameMs) {
    float scale = g.scale();
    for (const double end = clock + seconds; clock < end; clock += std::max(frameMs, 1.0) / 1000.0)
        scale = g.frameDone(frameMs, clock);
    return scale;
}

TEST(RenderScale, SlowFramesStepDownOncePerSecondToHalfAndNoFurther) {
    RenderScaleGovernor g;
    double clock = 0;
    EXPECT_FLOAT_EQ(ride(g, clock, 0.9, 40.0), 1.0f);  // under a second: nothing yet
    EXPECT_FLOAT_EQ(ride(g, clock, 0.2, 40.0), 0.85f);
    EXPECT_FLOAT_EQ(ride(g, clock, 1.05, 40.0), 0.7f);
    EXPECT_FLOAT_EQ(ride(g, clock, 10.0, 40.0), 0.5f);
}

TEST(RenderScale, RisesOnlyWhenTheStepUpWouldFitTheBudget) {
    const struct {
        double frameMs;
        float after;
    } cases[] = {
        {4.0, 1.0f},  // plenty of room: all the way back up
        {9.7, 0.7f},  // 0.7 -> 0.85 costs 1.47x the pixels: 14.3 ms, over 85% of the budget
        {11.0, 0.5f}, // under budget, but 0.6 would cost 1.44x: 15.8 ms
    };
    for (const auto& c : cases) {
        RenderScaleGovernor g;
        double clock = 0;
        ride(g, clock, 6.0, 40.0);
        ASSERT_FLOAT_EQ(g.scale(), 0.5f);
        EXPECT_FLOAT_EQ(ride(g, clock, 8.0, c.frameMs), c.after) << c.frameMs << " ms frames";
    }
}

TEST(RenderScale, ALoneSlowFrameOrAFixedScaleChangesNothing) {
    RenderScaleGovernor g;
    double clock = 0;
    ride(g, clock, 0.5, 10.0);
    g.frameDone(300.0, clock);  // a level load
    EXPECT_FLOAT_EQ(ride(g, clock, 3.0, 10.0), 1.0f);

    RenderScaleGovernor fixed;
    fixed.fix(0.75f);
    clock = 0;
    EXPECT_FLOAT_EQ(ride(fixed, clock, 5.0, 60.0), 0.75f);
    EXPECT_FLOAT_EQ(ride(fixed, clock, 5.0, 1.0), 0.75f);
}

} // namespace
} // namespace tt
