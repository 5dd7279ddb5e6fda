#include <gtest/gtest.h>

#include "runner/frame_pacer.h"

namespace tt {
namespace {

using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

TEST(FramePacer, FastFramesAreHeldToThePeriodSlowOnesAreNot) {
    FramePacer pacer(50.0);  // 20 ms
    const auto t0 = Clock::time_point{} + std::chrono::seconds(100);
    // When each frame ends (ms after the first), and how long it must then wait.
    const struct {
        int endsAt;
        int wait;
    } frames[] = {{0, 0}, {5, 15}, {25, 15}, {70, 0}, {81, 0}, {85, 15}};
    for (const auto& f : frames)
        EXPECT_EQ(pacer.delayAfterFrame(t0 + milliseconds(f.endsAt)), milliseconds(f.wait)) << "frame ending at " << f.endsAt;
}

TEST(FramePacer, AFrameALittleLateKeepsTheBeatAStallStartsItAfresh) {
    FramePacer pacer(50.0);
    const auto t0 = Clock::time_point{};
    EXPECT_EQ(pacer.delayAfterFrame(t0), Clock::duration::zero());
    // 5 ms late for the 20 ms mark: the next mark stays at 40 ms.
    EXPECT_EQ(pacer.delayAfterFrame(t0 + milliseconds(25)), Clock::duration::zero());
    EXPECT_EQ(pacer.delayAfterFrame(t0 + milliseconds(30)), milliseconds(10));
    // A stall of half a second: no burst of unpaced frames after it, the next frame waits a whole period.
    EXPECT_EQ(pacer.delayAfterFrame(t0 + milliseconds(540)), Clock::duration::zero());
    EXPECT_EQ(pacer.delayAfterFrame(t0 + milliseconds(541)), milliseconds(19));
}

TEST(FramePacer, UnknownOrAbsurdRefreshRatesMeanSixtyHertz) {
    for (double hz : {0.0, -1.0, 5.0, 1e6}) {
        EXPECT_EQ(FramePacer(hz).period(), FramePacer(60.0).period()) << hz;
    }
    EXPECT_LT(FramePacer(144.0).period(), FramePacer(60.0).period());
}

} // namespace
} // namespace tt
