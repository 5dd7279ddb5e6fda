#pragma once
#include <algorithm>
#include <chrono>

namespace tt {

// Holds a windowed frame loop to the display's rate when the buffer swap does not wait for it
// (no vsync, or a driver that ignores it): without this the menu would spin every core it gets.
// Where the swap does wait, the frames already come a period apart and the pacer never sleeps.
// The game's fixed physics tick is not touched: it follows the measured frame time as before.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // 60 Hz when the display does not say (refreshHz <= 0) or says something absurd.
    explicit FramePacer(double refreshHz);
    // How long to wait after a frame that ended at `now` before starting the next one.
    Clock::duration delayAfterFrame(Clock::time_point now);
    // Sleeps for delayAfterFrame(now).
    void waitAfterFrame();
    Clock::duration period() const { return resting_ ? std::max(period_, restPeriod_) : period_; }
    // While resting (a menu nobody touches) frames come at most kRestHz a second: the picture
    // still lives, at a fraction of the machine's time.
    static constexpr double kRestHz = 10.0;
    void rest(bool resting) { resting_ = resting; }

private:
    Clock::duration period_;
    Clock::duration restPeriod_;
    bool resting_ = false;
    Clock::time_point next_{};
    bool started_ = false;
};

} // namespace tt
