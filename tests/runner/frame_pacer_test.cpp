#include <gtest/gtest.h>

#include "runner/frame_pacer.h"
#include "runner/input_quiet.h"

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

namespace tt {
namespace {

TEST(FramePacer, ARestingLoopWaitsTheLongerRestPeriod) {
    FramePacer pacer(60.0);
    const auto t0 = Clock::time_point{};
    pacer.rest(true);
    EXPECT_EQ(pacer.period(), std::chrono::milliseconds(100));
    pacer.delayAfterFrame(t0);
    EXPECT_EQ(pacer.delayAfterFrame(t0 + milliseconds(10)), milliseconds(90));
    pacer.rest(false);
    EXPECT_EQ(pacer.period(), FramePacer(60.0).period());
}

TEST(InputQuiet, AnyKeyTouchLeanOrPointerMoveCountsAsActivity) {
    InputState input;
    InputQuiet quiet;
    EXPECT_DOUBLE_EQ(quiet.frame(input, 5.0), 5.0);  // nothing yet since the start
    const struct {
        const char* what;
        void (*act)(InputState&);
    } cases[] = {
        {"key held", [](InputState& in) { in.setKey(Key::Up, true); }},
        {"touch", [](InputState& in) { in.addTouch(Touch{}); }},
        {"lean", [](InputState& in) { in.setAnalogLean(0.4f); }},
        {"pointer moved", [](InputState& in) { in.setPointers({Pointer{0, Vec2(300, 200)}}); }},
        {"pointer pressed", [](InputState& in) { in.setPointers({Pointer{0, Vec2(10, 10), true, true}}); }},
    };
    double now = 5.0;
    for (const auto& c : cases) {
        InputState still;
        still.setPointers({Pointer{0, Vec2(10, 10)}});
        InputQuiet q;
        q.frame(still, now);
        EXPECT_DOUBLE_EQ(q.frame(still, now + 3.0), 3.0) << c.what;  // a pointer that stays put is quiet
        c.act(still);
        EXPECT_DOUBLE_EQ(q.frame(still, now + 4.0), 0.0) << c.what;
    }
}

} // namespace
} // namespace tt
