/*
 * Plays a script to the game on a clock that starts after the origin frame, while live input goes
 * into a private state read only for the leave key.
 */
#include "platform/input/watch_input.h"

namespace tt {

WatchInput::WatchInput(std::unique_ptr<InputSource> live, InputScript script, unsigned long long origin,
                               Key leaveKey)
    : live_(std::move(live)), script_(std::move(script)), origin_(origin), leaveKey_(leaveKey) {}

void WatchInput::poll(InputState& input, unsigned long long frame) {
    if (live_) {
        liveState_.beginFrame();
        live_->poll(liveState_, frame);
        // Latched: one press is enough, and later frames cannot clear it.
        leave_ = leave_ || liveState_.pressed(leaveKey_);
    }
    // With an origin of 100, frame 101 plays script frame 1; up to frame 100 the script is not
    // polled, which also keeps the unsigned subtraction from wrapping.
    if (frame > origin_) script_.poll(input, frame - origin_);
}

} // namespace tt
