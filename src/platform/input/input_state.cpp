/*
 * Turns each frame's input writes into held, pressed and released flags, and maps keys and touch
 * phases to and from their input-file words. beginFrame() has to run before a frame's writes: it
 * drops the edges of the frame before, and setKey() then finds new ones by comparing with the held
 * state.
 */
#include "platform/input/input_state.h"

#include <algorithm>

namespace tt {

namespace {
// Indexed by Key, so the order has to follow the enum. A key added without a name here still
// compiles and gets an empty one.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "up", "down", "left", "right", "escape", "space", "return", "f11", "r", "backspace", "g", "tab",
    "a", "b", "x", "y", "start", "back"};
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};
}  // namespace

std::string_view keyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::optional<Key> keyFromName(std::string_view name) {
    if (name == "keypad_enter") return Key::Return;  // the same key to the game
    // The pad check keeps the name sets apart: "a" is found by padButtonFromName() and not here.
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name && !isPadButton(static_cast<Key>(i))) return static_cast<Key>(i);
    return std::nullopt;
}

std::optional<Key> padButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name && isPadButton(static_cast<Key>(i))) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view touchPhaseName(TouchPhase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

std::optional<TouchPhase> touchPhaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

void InputState::beginFrame() {
    focusLost_ = false;
    for (std::size_t i = 0; i < kKeys; ++i) {
        if (pulse_[i]) {
            // A key from pressKey() goes up here, so its release shows one frame after its press.
            pulse_[i] = false;
            held_[i] = false;
            released_[i] = true;
        } else {
            released_[i] = false;
        }
        pressed_[i] = false;
    }
    // Touches that ended or were cancelled are gone; the others carry on as stationary
    // until a source says they moved.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    for (auto& p : pointers_) {
        p.wentDown = false;
        p.wentUp = false;
    }
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.down; }),
                    pointers_.end());
}

void InputState::setKey(Key key, bool down) {
    const std::size_t i = index(key);
    // Edges need a change, so a repeated down gives no second press. Down and up within one frame
    // leave both edges set.
    if (down && !held_[i]) pressed_[i] = true;
    if (!down && held_[i]) released_[i] = true;
    held_[i] = down;
    pulse_[i] = false;
}

void InputState::pressKey(Key key) {
    setKey(key, true);
    // Set after setKey(), which clears the pulse.
    pulse_[index(key)] = true;
}

void InputState::releaseAll() {
    // Going through setKey() gives each held key its release edge.
    for (std::size_t i = 0; i < kKeys; ++i)
        if (held_[i]) setKey(static_cast<Key>(i), false);
    touches_.clear();
    pointers_.clear();
    analogLean_.reset();
}

} // namespace tt
