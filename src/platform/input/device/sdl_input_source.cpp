/*
 * Turns SDL events into per-frame input. handle() only updates stored state as events arrive: key
 * counts, pads and contacts. poll() then writes that state into the InputState once a frame and
 * clears the marks that belonged to it. Keyboard and pads meet in refreshKeys(), which merges them
 * into held flags and counts presses, so it has to run after a change to either. Mouse and fingers
 * share one contact list, in which a contact stays until applyContacts() has reported its end.
 */
#include "platform/input/device/sdl_input_source.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tt {

namespace {

std::optional<Key> keyForScancode(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_G: return Key::G;
    case SDL_SCANCODE_TAB: return Key::Tab;
    default: return std::nullopt;
    }
}

std::size_t slot(Key key) { return static_cast<std::size_t>(key); }

// Sint16 reaches down to -32768, which gives slightly less than -1 before the clamp; 32767 gives
// exactly 1.
float stickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

Vec3 screenAccelerometer(const float sdlValues[3], SDL_DisplayOrientation orientation) {
    // SDL reports the push against gravity; the game reads gravity's own direction.
    const Vec3 g = -Vec3(sdlValues[0], sdlValues[1], sdlValues[2]) / SDL_STANDARD_GRAVITY;
    // Landscape with the right edge up: SDL reports about (9.8, 0, 0), so g is (-1, 0, 0) and the
    // result is (0, -1, 0), gravity pulling towards the bottom of the screen as the player sees
    // it.
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE: return {-g.y, g.x, g.z};          // the device's right edge up
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return {g.y, -g.x, g.z};  // its left edge up
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: return {-g.x, -g.y, g.z};
    default: return g;
    }
}

SdlInputSource::SdlInputSource(SurfaceQuery surface, bool openDevices) : surface_(std::move(surface)) {
    // devicesOpened_ stays false, so device-added events are ignored and the destructor shuts down
    // no subsystem.
    if (!openDevices) return;
    // Gamepads already plugged in arrive as device-added events once the subsystem runs.
    devicesOpened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
    if (!devicesOpened_) return;
    // Takes the first accelerometer that opens; one that fails leaves the pointer null and the
    // search goes on.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
}

SdlInputSource::~SdlInputSource() {
    // Devices are closed before the subsystems they belong to are shut down. An entry made by a
    // button or axis event alone has no controller to close.
    for (auto& entry : pads_)
        if (entry.second.controller) SDL_GameControllerClose(entry.second.controller);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (devicesOpened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInputSource::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: handleMouse(event); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: handleFinger(event.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: handlePad(event); break;
    case SDL_WINDOWEVENT:
        // Releases may not arrive here while another window has the focus, so everything held is
        // dropped now. The flag waits for the next poll(), which passes the loss on once.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            letGoOfEverything();
            focusLost_ = true;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: letGoOfEverything(); break;
    default: break;
    }
}

void SdlInputSource::handleKey(const SDL_KeyboardEvent& key) {
    // A repeat is a second key-down for a press already counted; counting it would leave the key
    // held after its one release.
    if (key.repeat) return;
    const auto mapped = keyForScancode(key.keysym.scancode);
    if (!mapped) return;
    // With Return and keypad Enter both down the count is 2, and the key stays held until both are
    // up. The count stops at 0 on release, because letGoOfEverything() may have cleared it while
    // the key was still physically down.
    int& count = keyboardHeld_[slot(*mapped)];
    if (key.type == SDL_KEYDOWN) ++count;
    else if (count > 0) --count;
    refreshKeys();
}

void SdlInputSource::handleMouse(const SDL_Event& event) {
    // Touch screens also send mouse events of their own; the fingers are counted already.
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        beginContact(0, windowToPixels(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        if (Contact* c = findContact(0)) {
            c->position = windowToPixels(event.button.x, event.button.y);
            // Only marked here: applyContacts() still has to report the end before the contact can
            // go.
            c->lifted = true;
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        // With no button down there is no contact 0, so plain hovering changes nothing.
        if (Contact* c = findContact(0)) {
            c->position = windowToPixels(event.motion.x, event.motion.y);
            c->moved = true;
        }
        break;
    default: break;
    }
}

void SdlInputSource::handleFinger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse pretending to be a finger
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    const Vec2 position = normalisedToPixels(finger.x, finger.y);
    if (finger.type == SDL_FINGERDOWN) {
        const int id = freeFingerId();
        fingers_[key] = id;
        beginContact(id, position);
        return;
    }
    auto it = fingers_.find(key);
    // After letGoOfEverything() a finger still on the glass is unknown, and its moves and lift are
    // dropped until it touches down again.
    if (it == fingers_.end()) return;
    Contact* c = findContact(it->second);
    if (!c) return;
    c->position = position;
    if (finger.type == SDL_FINGERMOTION) {
        c->moved = true;
    } else {
        c->lifted = true;
        // SDL may use the finger id again at once, so the mapping goes now. The contact itself
        // stays until it is reported, and keeps its own id taken until then.
        fingers_.erase(it);
    }
}

void SdlInputSource::handlePad(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        if (!devicesOpened_) return;
        // In an added event "which" is a device index, but in the other pad events it is an
        // instance id. That is why the map key is read from the opened controller.
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller) return;
        Pad& pad = pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))];
        // A second added event for the same pad opens it again; closing the earlier handle leaves
        // one open reference for each entry.
        if (pad.controller) SDL_GameControllerClose(pad.controller);
        pad.controller = controller;
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = pads_.find(event.cdevice.which);
        if (it == pads_.end()) return;
        if (it->second.controller) SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        // The pad's buttons and stick are missing from the merge from here on, so keys that only
        // it held are released.
        refreshKeys();
        return;
    }
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        // Makes an entry without a controller if the pad was never opened here, so events fed by
        // hand work too.
        Pad& pad = pads_[event.caxis.which];
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stickX = stickValue(event.caxis.value);
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stickY = stickValue(event.caxis.value);
        else return;
        moveStick(pad);
    } else {
        Pad& pad = pads_[event.cbutton.which];
        // Keeps the index inside the buttons array.
        if (event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return;
        pad.buttons[event.cbutton.button] = event.type == SDL_CONTROLLERBUTTONDOWN;
    }
    refreshKeys();
}

// Hysteresis keeps a stick resting near a threshold from chattering.
void SdlInputSource::moveStick(Pad& pad) {
    // Pushing from rest to 0.4 does not engage an arrow, but easing back from 0.6 to 0.4 keeps it
    // on; it lets go at 0.35 or less.
    auto past = [](bool on, float v) { return on ? v > kStickRelease : v > kStickEngage; };
    pad.left = past(pad.left, -pad.stickX);
    pad.right = past(pad.right, pad.stickX);
    pad.up = past(pad.up, -pad.stickY);  // SDL's y grows downwards
    pad.down = past(pad.down, pad.stickY);
    const float off = std::abs(pad.stickX);
    pad.leaning = pad.leaning ? off > kLeanRelease : off > kLeanEngage;
}

void SdlInputSource::refreshKeys() {
    // Built from nothing each time, so a key held by both keyboard and pad stays down until the
    // last of them lets go.
    std::array<bool, kKeys> now{};
    for (std::size_t i = 0; i < kKeys; ++i) now[i] = keyboardHeld_[i] > 0;
    for (const auto& entry : pads_) {
        const Pad& p = entry.second;
        const auto& b = p.buttons;
        now[slot(Key::Up)] = now[slot(Key::Up)] || b[SDL_CONTROLLER_BUTTON_DPAD_UP] || p.up;
        now[slot(Key::Down)] = now[slot(Key::Down)] || b[SDL_CONTROLLER_BUTTON_DPAD_DOWN] || p.down;
        now[slot(Key::Left)] = now[slot(Key::Left)] || b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || p.left;
        now[slot(Key::Right)] = now[slot(Key::Right)] || b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || p.right;
        // Face and menu buttons stay themselves: A presses in a menu and throttles on a ride.
        const std::pair<Key, SDL_GameControllerButton> face[] = {
            {Key::PadA, SDL_CONTROLLER_BUTTON_A}, {Key::PadB, SDL_CONTROLLER_BUTTON_B},
            {Key::PadX, SDL_CONTROLLER_BUTTON_X}, {Key::PadY, SDL_CONTROLLER_BUTTON_Y},
            {Key::PadStart, SDL_CONTROLLER_BUTTON_START}, {Key::PadBack, SDL_CONTROLLER_BUTTON_BACK}};
        for (auto [key, button] : face) now[slot(key)] = now[slot(key)] || b[button];
    }
    for (std::size_t i = 0; i < kKeys; ++i) {
        // A second source joining a key already held is no new press. The count lasts until the
        // next poll, so a press that is over by then is not lost.
        if (now[i] && !held_[i]) ++downEdges_[i];
        held_[i] = now[i];
    }
}

void SdlInputSource::letGoOfEverything() {
    keyboardHeld_.fill(0);
    for (auto& entry : pads_) {
        Pad& pad = entry.second;
        // The handle is carried over the reset: the pad is still open, and the destructor or a
        // removal has to close it.
        SDL_GameController* controller = pad.controller;
        pad = Pad{};
        pad.controller = controller;
    }
    // Held flags drop, but presses already counted stay and are reported by the next poll.
    refreshKeys();
    // A contact that was already reported gets a Canceled touch at the next poll. A fresh one was
    // never seen by the game, so it goes without a word.
    for (const Contact& c : contacts_)
        if (!c.fresh) canceled_.push_back(c);
    contacts_.clear();
    fingers_.clear();
}

void SdlInputSource::poll(InputState& input, unsigned long long) {
    applyKeys(input);
    if (focusLost_) input.setFocusLost();
    focusLost_ = false;
    applyContacts(input);
    applyLean(input);
    applyAccelerometer(input);
}

// A key that went down since the last frame is pressed in this one, even if it is up again.
void SdlInputSource::applyKeys(InputState& input) {
    for (std::size_t i = 0; i < kKeys; ++i) {
        const Key key = static_cast<Key>(i);
        if (downEdges_[i] > 0) {
            // If the state still holds the key, a new press means it was let go in between.
            // Releasing it first makes the press a change again.
            if (input.rawHeld(key)) input.setKey(key, false);
            if (held_[i]) input.setKey(key, true);
            else input.pressKey(key);
        } else {
            input.setKey(key, held_[i]);
        }
        downEdges_[i] = 0;
    }
}

// A contact that went down and up between two frames began in one frame and ends in the next,
// so that touch readers see its start; its pointer does both at once, which clicks.
void SdlInputSource::applyContacts(InputState& input) {
    std::vector<Touch> touches;
    std::vector<Pointer> pointers;
    // Cancels come first: after a focus loss a new contact may already have the same id, and its
    // Began has to follow the old one's Canceled.
    for (const Contact& c : canceled_) touches.push_back({c.id, TouchPhase::Canceled, c.position});
    canceled_.clear();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        Contact& c = *it;
        if (c.fresh) {
            touches.push_back({c.id, TouchPhase::Began, c.position});
            // A tap within one frame gives the flags false, true, true here.
            pointers.push_back({c.id, c.position, !c.lifted, true, c.lifted});
            c.endOwed = c.lifted;
            // Clearing lifted while endOwed stays set tells the next poll that the pointer's
            // release has already gone out.
            c.fresh = c.lifted = c.moved = false;
            ++it;
        } else if (c.endOwed || c.lifted) {
            touches.push_back({c.id, TouchPhase::Ended, c.position});
            // With only endOwed set, the pointer was released in the frame it began, so just the
            // touch ends now.
            if (c.lifted) pointers.push_back({c.id, c.position, false, false, true});
            it = contacts_.erase(it);
        } else {
            touches.push_back({c.id, c.moved ? TouchPhase::Moved : TouchPhase::Stationary, c.position});
            pointers.push_back({c.id, c.position, true, false, false});
            c.moved = false;
            ++it;
        }
    }
    input.setTouches(std::move(touches));
    input.setPointers(std::move(pointers));
}

// The lean is written only while a stick is off-centre, and let go once when it comes back,
// so that another writer of the lean is not overruled every frame.
void SdlInputSource::applyLean(InputState& input) {
    for (const auto& entry : pads_) {
        const Pad& pad = entry.second;
        if (!pad.leaning) continue;
        // Measured from the release threshold, so the lean starts small instead of jumping: a
        // stick at -0.575 gives (0.575 - 0.15) / 0.85 = 0.5, written as -0.5.
        const float beyond = (std::abs(pad.stickX) - kLeanRelease) / (1.0f - kLeanRelease);
        input.setAnalogLean(std::copysign(std::clamp(beyond, 0.0f, 1.0f), pad.stickX));
        leanWritten_ = true;
        // The first leaning pad in the map's order wins; the others are not added to it.
        return;
    }
    if (leanWritten_) input.setAnalogLean(std::nullopt);
    leanWritten_ = false;
}

void SdlInputSource::applyAccelerometer(InputState& input) {
    if (!accelerometer_) return;
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (SDL_SensorGetData(accelerometer_, values, 3) == 0)
        input.setAccelerometer(screenAccelerometer(values, SDL_GetDisplayOrientation(0)));
}

// Window units from the top-left to drawn pixels from the bottom-left.
Vec2 SdlInputSource::windowToPixels(int x, int y) const {
    const Surface s = surface_();
    const float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(std::max(s.windowWidth, 1));
    const float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(std::max(s.windowHeight, 1));
    // In an 800x600 window drawn at 1600x1200, the bottom row y = 599 gives 0 and the top row y =
    // 0 gives 599 * 2 = 1198.
    return {static_cast<float>(x) * sx, static_cast<float>(s.windowHeight - 1 - y) * sy};
}

Vec2 SdlInputSource::normalisedToPixels(float x, float y) const {
    const Surface s = surface_();
    // At least 1, so that the clamp's upper bound below does not fall under its lower bound of 0.
    const float w = static_cast<float>(std::max(s.pixelWidth, 1));
    const float h = static_cast<float>(std::max(s.pixelHeight, 1));
    // A finger at the very right edge, x = 1 on 1920 pixels, gives 1919, the last pixel.
    return {std::clamp(x * w, 0.0f, w - 1.0f), std::clamp((1.0f - y) * h, 0.0f, h - 1.0f)};
}

void SdlInputSource::beginContact(int id, Vec2 position) {
    // Keeps ids unique: a new mouse press replaces a click that has not yet left the list.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; }),
                    contacts_.end());
    Contact c;
    c.id = id;
    c.position = position;
    contacts_.push_back(c);
}

SdlInputSource::Contact* SdlInputSource::findContact(int id) {
    // A contact that is already up takes no more moves and no second lift.
    for (Contact& c : contacts_)
        if (c.id == id && !c.lifted && !c.endOwed) return &c;
    return nullptr;
}

int SdlInputSource::freeFingerId() const {
    // Starts at 1 because 0 is the mouse. With 1 and 3 in the list the next finger gets 2.
    int id = 1;
    while (std::any_of(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; })) ++id;
    return id;
}

} // namespace tt
