#pragma once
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
    Clock::duration period() const { return period_; }

private:
    Clock::duration period_;
    Clock::time_point next_{};
    bool started_ = false;
};

} // namespace tt
