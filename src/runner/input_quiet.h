#pragma once

#include <vector>

#include "platform/input/input_state.h"

namespace tt {

// How long the player has left the input alone: no key, touch, lean, button command or pointer
// that is down or has moved. The frame loop lets an untouched menu rest on it.
class InputQuiet {
public:
    // Reads this frame's input at `nowSeconds`; returns the seconds since the last activity.
    double frame(const InputState& input, double nowSeconds);

private:
    bool active(const InputState& input) const;
    std::vector<Pointer> lastPointers_;
    double lastActivity_ = 0.0;
};

} // namespace tt
