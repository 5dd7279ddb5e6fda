/*
 * Measures how long the input has been idle by testing each frame for activity and keeping its
 * pointers for comparison with the next, so frame needs a call every frame.
 */
#include "runner/input_quiet.h"

#include <algorithm>

namespace tt {

bool InputQuiet::active(const InputState& input) const {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (input.rawHeld(key) || input.pressed(key) || input.released(key)) return true;
    }
    if (!input.rawTouches().empty() || !input.buttonCommands().empty()) return true;
    if (const auto lean = input.analogLean(); lean && *lean != 0.0f) return true;
    const auto& pointers = input.pointers();
    // The sizes must match first: this form of std::equal reads as many old pointers as there are
    // new ones.
    if (pointers.size() != lastPointers_.size()) return true;
    return !std::equal(pointers.begin(), pointers.end(), lastPointers_.begin(), [](const Pointer& a, const Pointer& b) {
        return a.id == b.id && a.position == b.position && !a.down && !a.wentDown && !a.wentUp;
    });
}

double InputQuiet::frame(const InputState& input, double nowSeconds) {
    if (active(input)) lastActivity_ = nowSeconds;
    lastPointers_ = input.pointers();
    return nowSeconds - lastActivity_;
}

} // namespace tt
