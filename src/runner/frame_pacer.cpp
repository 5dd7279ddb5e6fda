#include "runner/frame_pacer.h"

#include <cassert>
#include <thread>

namespace tt {

FramePacer::FramePacer(double refreshHz) {
    const double hz = (refreshHz >= 20.0 && refreshHz <= 1000.0) ? refreshHz : 60.0;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
    restPeriod_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kRestHz));
    assert(period_ > Clock::duration::zero());
}

FramePacer::Clock::duration FramePacer::delayAfterFrame(Clock::time_point now) {
    const Clock::duration period = this->period();
    if (!started_) {
        started_ = true;
        next_ = now + period;
        return Clock::duration::zero();
    }
    if (now < next_) {
        const auto delay = next_ - now;
        next_ += period;
        return delay;
    }
    // A frame a little late keeps the beat; after a long stall the beat starts again from now,
    // so the frames that follow are not rushed out to catch up.
    next_ = (now - next_ < period) ? next_ + period : now + period;
    return Clock::duration::zero();
}

void FramePacer::waitAfterFrame() {
    const auto delay = delayAfterFrame(Clock::now());
    if (delay > Clock::duration::zero()) std::this_thread::sleep_for(delay);
}

} // namespace tt
