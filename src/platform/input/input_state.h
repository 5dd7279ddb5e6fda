#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tt {

// Keyboard keys, then the gamepad's face and menu buttons (its d-pad and stick are the arrows).
enum class Key { Up, Down, Left, Right, Escape, Space, Return, F11, R, Backspace, G, Tab, PadA, PadB, PadX, PadY,
                 PadStart, PadBack, Count };

inline bool isPadButton(Key key) { return key >= Key::PadA && key < Key::Count; }
// Input-file names: keys as in "key NAME", pad buttons as in "pad NAME" ("a", "start" ...).
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);  // keyboard keys only; "keypad_enter" is return
std::optional<Key> padButtonFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

std::string_view touchPhaseName(TouchPhase phase);
std::optional<TouchPhase> touchPhaseFromName(std::string_view name);

// A touch in screen pixels from the bottom-left corner.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
};

// A scripted press on a canvas button named by its node path.
struct ButtonCommand {
    enum class Kind { Down, Up, Click };
    Kind kind = Kind::Click;
    std::string path;
};

// A pointer over the canvas (mouse or finger), pixels from the bottom-left corner.
struct Pointer {
    int id = 0;
    Vec2 position{0.0f};
    bool down = false;
    bool wentDown = false;
    bool wentUp = false;
};

// What the player is doing this frame. Sources write it once per frame before anything runs.
//
// While held back (an advert owns the screen) the game hears no keys, touches, tilt or lean;
// canvas pointers and button commands still reach the canvases, so the advert's own close
// button works. Sources keep writing the real state underneath and read it back through the
// raw accessors.
class InputState {
public:
    bool held(Key key) const { return !heldBack_ && held_[index(key)]; }
    bool pressed(Key key) const { return !heldBack_ && pressed_[index(key)]; }    // went down this frame
    bool released(Key key) const { return !heldBack_ && released_[index(key)]; }  // went up this frame
    const std::vector<Touch>& touches() const { return heldBack_ ? kNoTouches : touches_; }
    Vec3 accelerometer() const { return heldBack_ ? Vec3(0.0f) : accelerometer_; }
    // Analog lean from a stick or the on-screen lean control, -1 (back) .. +1 (forward).
    std::optional<float> analogLean() const { return heldBack_ ? std::nullopt : analogLean_; }
    bool heldBack() const { return heldBack_; }
    // For what owns the screen while the game is held back (an advert's close keys).
    bool rawPressed(Key key) const { return pressed_[index(key)]; }
    // The window lost the keyboard this frame (the player switched to another window).
    bool focusLost() const { return focusLost_; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const std::vector<ButtonCommand>& buttonCommands() const { return buttonCommands_; }

    // Writer side.
    void setHeldBack(bool heldBack) { heldBack_ = heldBack; }
    void setFocusLost() { focusLost_ = true; }
    bool rawHeld(Key key) const { return held_[index(key)]; }
    const std::vector<Touch>& rawTouches() const { return touches_; }
    void beginFrame();  // clears last frame's edges and the touches that ended
    // Commands are consumed once the canvas has seen them, so that any writer before the frame is heard.
    void clearButtonCommands() { buttonCommands_.clear(); }
    void setKey(Key key, bool down);
    void pressKey(Key key);  // down for this frame only; released next frame
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void addTouch(const Touch& touch) { touches_.push_back(touch); }
    void setAccelerometer(Vec3 v) { accelerometer_ = v; }
    void setAnalogLean(std::optional<float> lean) { analogLean_ = lean; }
    void setPointers(std::vector<Pointer> pointers) { pointers_ = std::move(pointers); }
    std::vector<Pointer>& mutablePointers() { return pointers_; }
    void addButtonCommand(ButtonCommand command) { buttonCommands_.push_back(std::move(command)); }
    void releaseAll();

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> pressed_{};
    std::array<bool, kKeys> released_{};
    std::array<bool, kKeys> pulse_{};  // pressKey: release at the next frame
    std::vector<Touch> touches_;
    Vec3 accelerometer_{0.0f};
    std::optional<float> analogLean_;
    std::vector<Pointer> pointers_;
    std::vector<ButtonCommand> buttonCommands_;
    bool heldBack_ = false;
    bool focusLost_ = false;
    static inline const std::vector<Touch> kNoTouches{};
};

} // namespace tt
