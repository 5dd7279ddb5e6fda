/*
 * Feeds handmade SDL events to the input source and checks the keys, touches, pointers and stick
 * lean that the game would read in each frame. The small builders fill in one event each, and
 * `Feed` plays the part of the main loop: it hands over the events, begins a frame, then polls the
 * source into the input state. Since state carries over between frames, the steps inside a test
 * depend on their order. The accelerometer test stands apart and calls its conversion function
 * directly with raw readings.
 */
#include <gtest/gtest.h>

#include "platform/input/device/sdl_input_source.h"

namespace tt {
namespace {

// SDL_Event is a union whose members all begin with the type, so the outer and inner type name the
// same field. The builders below set both in the same way.
SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Coordinates are window units from the top left, not pixels. `which` tells a real mouse from the
// one SDL makes up from touches, SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window, 0 to 1 from the top left. The default device is
// any id other than SDL_MOUSE_TOUCHID, which marks touches SDL makes up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = e.cbutton.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Takes -1 to 1 and scales by 32767, so a full push to the left is -32767 and the Sint16 range is
// not exceeded.
SDL_Event padAxis(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value * 32767.0f);
    return e;
}

SDL_Event focusLost() {
    SDL_Event e{};
    e.type = e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// A 640x360 window drawn at 1280x720 pixels (a 2x display), fed by hand.
struct Feed {
    SdlInputSource source{[] { return SdlInputSource::Surface{640, 360, 1280, 720}; }, false};
    InputState input;
    unsigned long long frameNumber = 0;

    // All events are handled before the poll, so several in one list stand for things that
    // happened between two frames. `beginFrame` has to come before `poll`, which fills in the new
    // frame.
    void frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) source.handle(e);
        input.beginFrame();
        source.poll(input, ++frameNumber);
    }
    const Touch& touch(std::size_t i = 0) const { return input.touches().at(i); }
    const Pointer& pointer(std::size_t i = 0) const { return input.pointers().at(i); }
};

TEST(SdlInput, KeysHeldPressedAndReleased) {
    Feed f;
    f.frame({keyEvent(SDL_SCANCODE_UP, true)});
    EXPECT_TRUE(f.input.held(Key::Up));
    EXPECT_TRUE(f.input.pressed(Key::Up));
    f.frame({keyEvent(SDL_SCANCODE_UP, true, true)});  // auto-repeat presses nothing
    EXPECT_TRUE(f.input.held(Key::Up));
    EXPECT_FALSE(f.input.pressed(Key::Up));
    f.frame({keyEvent(SDL_SCANCODE_UP, false), keyEvent(SDL_SCANCODE_A, true)});
    EXPECT_TRUE(f.input.released(Key::Up));
    EXPECT_FALSE(f.input.held(Key::Up));

    // Tapped between two frames: pressed in one, released in the next.
    f.frame({keyEvent(SDL_SCANCODE_ESCAPE, true), keyEvent(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(f.input.pressed(Key::Escape));
    f.frame();
    EXPECT_TRUE(f.input.released(Key::Escape));
    EXPECT_FALSE(f.input.held(Key::Escape));

    // Let go and pressed again between two frames: a second press.
    f.frame({keyEvent(SDL_SCANCODE_SPACE, true)});
    // The key is down at both polls, so comparing held states alone would miss this press; the
    // events in between have to be remembered.
    f.frame({keyEvent(SDL_SCANCODE_SPACE, false), keyEvent(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(f.input.pressed(Key::Space));
    EXPECT_TRUE(f.input.held(Key::Space));

    // Two physical keys for one: held until both are up.
    f.frame({keyEvent(SDL_SCANCODE_RETURN, true), keyEvent(SDL_SCANCODE_KP_ENTER, true),
             keyEvent(SDL_SCANCODE_RETURN, false)});
    EXPECT_TRUE(f.input.held(Key::Return));
    f.frame({keyEvent(SDL_SCANCODE_KP_ENTER, false)});
    EXPECT_TRUE(f.input.released(Key::Return));
}

TEST(SdlInput, TheMouseIsTouchZeroAndPointerZeroInPixelsFromTheBottomLeft) {
    Feed f;
    f.frame({mouseMotion(5, 5), mouseButton(true, 10, 20)});  // hovering is nothing
    ASSERT_EQ(f.input.touches().size(), 1u);
    EXPECT_EQ(f.touch().id, 0);
    EXPECT_EQ(f.touch().phase, TouchPhase::Began);
    // The y axis is flipped from the last row and then doubled: (359 - 20) * 2 = 678, and x is 10
    // * 2 = 20. The bottom row, 359, therefore lands on 0.
    EXPECT_EQ(f.touch().position, Vec2(20.0f, 678.0f));
    ASSERT_EQ(f.input.pointers().size(), 1u);
    EXPECT_TRUE(f.pointer().down && f.pointer().wentDown);
    f.frame({mouseMotion(30, 20)});
    EXPECT_EQ(f.touch().phase, TouchPhase::Moved);
    EXPECT_EQ(f.pointer().position, Vec2(60.0f, 678.0f));
    // Another button neither starts a second touch nor disturbs the one the left button holds.
    f.frame({mouseButton(true, 30, 20, SDL_BUTTON_RIGHT)});
    EXPECT_EQ(f.touch().phase, TouchPhase::Stationary);
    // No motion event comes first, so the final position has to be taken from the release itself.
    f.frame({mouseButton(false, 31, 359)});
    EXPECT_EQ(f.touch().phase, TouchPhase::Ended);
    EXPECT_EQ(f.touch().position, Vec2(62.0f, 0.0f));
    EXPECT_TRUE(f.pointer().wentUp && !f.pointer().down);
    // An ended touch is listed for one frame and is gone in the next.
    f.frame();
    EXPECT_TRUE(f.input.touches().empty());
    EXPECT_TRUE(f.input.pointers().empty());
}

// A touch has one phase per frame, so its end waits for the next frame. A pointer has separate
// flags for going down and up, so it reports the whole click at once and is gone a frame earlier
// than the touch.
TEST(SdlInput, AClickBetweenTwoFramesBeginsThenEndsItsTouchAndClicksItsPointer) {
    Feed f;
    f.frame({mouseButton(true, 100, 100), mouseButton(false, 100, 100)});
    ASSERT_EQ(f.input.touches().size(), 1u);
    EXPECT_EQ(f.touch().phase, TouchPhase::Began);
    ASSERT_EQ(f.input.pointers().size(), 1u);
    EXPECT_TRUE(f.pointer().wentDown && f.pointer().wentUp && !f.pointer().down);
    f.frame();
    ASSERT_EQ(f.input.touches().size(), 1u);
    EXPECT_EQ(f.touch().phase, TouchPhase::Ended);
    EXPECT_TRUE(f.input.pointers().empty());
    f.frame();
    EXPECT_TRUE(f.input.touches().empty());
}

TEST(SdlInput, FingersAreNumberedFromOneAndTheTouchScreensMouseIsIgnored) {
    Feed f;
    // Four events but two touches: the third is a mouse click made from a touch and the fourth a
    // touch made from the mouse. Counting either would register the same contact twice.
    f.frame({finger(SDL_FINGERDOWN, 900, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 901, 0.5f, 1.0f),
             mouseButton(true, 160, 90, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
             finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(f.input.touches().size(), 2u);
    EXPECT_EQ(f.touch(0).id, 1);
    // Fractions scale straight to pixels with y flipped: 0.25 * 1280 = 320 and (1 - 0.25) * 720 =
    // 540. Unlike the mouse there is no last row to subtract from, so y = 1.0 gives exactly 0.
    EXPECT_EQ(f.touch(0).position, Vec2(320.0f, 540.0f));
    EXPECT_EQ(f.touch(1).id, 2);
    EXPECT_EQ(f.touch(1).position, Vec2(640.0f, 0.0f));
    EXPECT_EQ(f.input.pointers().size(), 2u);
    f.frame({finger(SDL_FINGERUP, 900, 0.25f, 0.25f)});
    EXPECT_EQ(f.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(f.touch(1).phase, TouchPhase::Stationary);
    f.frame({finger(SDL_FINGERDOWN, 902, 0.75f, 0.5f), finger(SDL_FINGERMOTION, 901, 0.5f, 0.5f)});
    ASSERT_EQ(f.input.touches().size(), 2u);
    // Finger 901 keeps number 2 but is now first in the list: the order is that of landing, not of
    // the numbers.
    EXPECT_EQ(f.touch(0).id, 2);
    EXPECT_EQ(f.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(f.touch(1).id, 1);  // the free number again
    EXPECT_EQ(f.touch(1).phase, TouchPhase::Began);
}

TEST(SdlInput, GamepadButtonsAreTheGameKeys) {
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, Key::PadA},
                 {SDL_CONTROLLER_BUTTON_B, Key::PadB},
                 {SDL_CONTROLLER_BUTTON_X, Key::PadX},
                 {SDL_CONTROLLER_BUTTON_Y, Key::PadY},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                 {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
                 {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack}};
    for (const auto& c : cases) {
        // A fresh source for each button, so nothing held in one case can leak into the next.
        Feed f;
        f.frame({padButton(c.button, true)});
        EXPECT_TRUE(f.input.pressed(c.key)) << keyName(c.key);
        f.frame({padButton(c.button, false)});
        EXPECT_TRUE(f.input.released(c.key)) << keyName(c.key);
    }
    Feed start;  // Start pauses a ride; it is not Escape, which on the title screen asks to quit
    start.frame({padButton(SDL_CONTROLLER_BUTTON_START, true)});
    EXPECT_FALSE(start.input.held(Key::Escape));
    Feed both;  // the keyboard and the pad hold one key together
    both.frame({keyEvent(SDL_SCANCODE_UP, true), padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true)});
    both.frame({keyEvent(SDL_SCANCODE_UP, false)});
    EXPECT_TRUE(both.input.held(Key::Up));
}

// The lean values fit (|x| - 0.15) / 0.85 with the sign put back: 0.3 gives 0.15 / 0.85 = 0.1765,
// and a full push gives 1. Inside 0.15 there is no lean at all, which differs from a lean of zero.
// The arrow goes on by 0.6 and off by 0.3, and at 0.4 it stays as it was, so a stick resting near
// the threshold does not flicker.
TEST(SdlInput, TheLeftStickIsArrowsWithHysteresisAndALeanWhileOffCentre) {
    const struct {
        float x;
        bool right;
        std::optional<float> lean;
    } steps[] = {
        {0.1f, false, std::nullopt},  {0.3f, false, 0.1765f}, {0.6f, true, 0.5294f}, {0.4f, true, 0.2941f},
        {0.3f, false, 0.1765f},       {0.17f, false, 0.0235f}, {0.1f, false, std::nullopt},
        {-1.0f, false, -1.0f},
    };
    // One source for all the steps: 0.4 holds Right only because 0.6 came before it.
    Feed f;
    for (const auto& s : steps) {
        f.frame({padAxis(SDL_CONTROLLER_AXIS_LEFTX, s.x)});
        EXPECT_EQ(f.input.held(Key::Right), s.right) << s.x;
        ASSERT_EQ(f.input.analogLean().has_value(), s.lean.has_value()) << s.x;
        if (s.lean) {
            EXPECT_NEAR(*f.input.analogLean(), *s.lean, 1e-3f) << s.x;
        }
    }
    // Left over from the last step, the full push to the left.
    EXPECT_TRUE(f.input.held(Key::Left));
    f.frame({padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f), padAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.6f)});
    EXPECT_TRUE(f.input.held(Key::Up));  // SDL's stick y grows downwards
    EXPECT_FALSE(f.input.held(Key::Left));

    // A centred stick leaves someone else's lean alone.
    f.input.setAnalogLean(0.7f);
    f.frame();
    EXPECT_EQ(f.input.analogLean(), 0.7f);
}

TEST(SdlInput, LosingFocusLetsGoOfEverything) {
    Feed f;
    f.frame({keyEvent(SDL_SCANCODE_RIGHT, true), padButton(SDL_CONTROLLER_BUTTON_A, true),
             padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f), mouseButton(true, 10, 10)});
    // Makes sure that everything really is held, or the releases below would prove nothing.
    ASSERT_TRUE(f.input.held(Key::Right) && f.input.held(Key::PadA) && f.input.analogLean());
    EXPECT_FALSE(f.input.focusLost());
    // No up events come with it: the source itself has to let go of keys, pad, stick and mouse.
    f.frame({focusLost()});
    EXPECT_TRUE(f.input.focusLost()) << "a ride hears of it and pauses";
    EXPECT_TRUE(f.input.released(Key::Right));
    EXPECT_TRUE(f.input.released(Key::PadA));
    EXPECT_FALSE(f.input.analogLean());
    ASSERT_EQ(f.input.touches().size(), 1u);
    // Canceled rather than Ended, so that a touch cut short can be told from a finished tap.
    EXPECT_EQ(f.touch().phase, TouchPhase::Canceled);
    EXPECT_TRUE(f.input.pointers().empty());  // gone without going up: no click
    // The real key-up may still arrive late, for a key that was already let go.
    f.frame({keyEvent(SDL_SCANCODE_RIGHT, false)});
    EXPECT_FALSE(f.input.focusLost()) << "for one frame only";
    EXPECT_TRUE(f.input.touches().empty());
    EXPECT_FALSE(f.input.held(Key::Right));
}

// At rest SDL reports the push against gravity, +g on the axis that points up, in device axes that
// do not turn with the screen. The expected vector points the way gravity pulls, in units of g and
// in screen axes. In landscape that makes x = sdl.y / g and y = -sdl.x / g, so (0.866g, 0.5g)
// becomes (0.5, -0.866). An unknown orientation is read as portrait.
TEST(SdlInput, AccelerometerReadsGravityInScreenAxes) {
    const float g = SDL_STANDARD_GRAVITY;
    const struct {
        const char* name;
        float sdl[3];
        SDL_DisplayOrientation orientation;
        Vec3 expected;
    } cases[] = {
        {"face up on a table", {0, 0, g}, SDL_ORIENTATION_PORTRAIT, {0, 0, -1}},
        {"upright in portrait", {0, g, 0}, SDL_ORIENTATION_PORTRAIT, {0, -1, 0}},
        {"upright, right edge up", {g, 0, 0}, SDL_ORIENTATION_LANDSCAPE, {0, -1, 0}},
        {"upright, left edge up", {-g, 0, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0, -1, 0}},
        {"upside down portrait", {0, -g, 0}, SDL_ORIENTATION_PORTRAIT_FLIPPED, {0, -1, 0}},
        // Landscape with the screen's right-hand side lowered by 30 degrees: lean forward.
        {"right side lowered", {0.866f * g, 0.5f * g, 0}, SDL_ORIENTATION_LANDSCAPE, {0.5f, -0.866f, 0}},
        {"no orientation known", {0.5f * g, 0, 0}, SDL_ORIENTATION_UNKNOWN, {-0.5f, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 v = screenAccelerometer(c.sdl, c.orientation);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace tt
