#pragma once
#include <memory>

#include "platform/core/services.h"
#include "platform/input/input_state.h"
#include "platform/input/scripted_input.h"

namespace tt {

// A recorded run played to the game while the player watches: the live source is still polled,
// but only for the key that ends the watching; nothing else of it reaches the game.
class WatchInput : public InputSource {
public:
    // `origin` is the engine frame before the script's frame 1.
    WatchInput(std::unique_ptr<InputSource> live, InputScript script, unsigned long long origin, Key leaveKey);

    void poll(InputState& input, unsigned long long frame) override;
    // The end of the script does not end the session; the live source's end does.
    bool finished(unsigned long long frame) const override { return live_ && live_->finished(frame); }

    bool leaveRequested() const { return leave_; }
    std::unique_ptr<InputSource> takeLive() { return std::move(live_); }

private:
    std::unique_ptr<InputSource> live_;
    ScriptedInputSource script_;
    InputState liveState_;
    unsigned long long origin_;
    Key leaveKey_;
    bool leave_ = false;
};

} // namespace tt
