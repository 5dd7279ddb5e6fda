#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/services.h"
#include "platform/input/input_state.h"

namespace tt {

// The accelerometer in the game's axes, in units of gravity, from SDL's reading (m/s², device
// axes of the natural portrait orientation, pointing away from the earth at rest). The game
// reads the direction of gravity in screen axes as the player sees the screen: x to the right
// edge, y to the top edge, z out of the screen towards the player. A device lying face up
// reads (0, 0, -1); in landscape, lowering the right-hand edge makes x positive (lean forward).
Vec3 screenAccelerometer(const float sdlValues[3], SDL_DisplayOrientation orientation);

// Keyboard, mouse, touch screen, accelerometer and gamepads into the input state.
// - Keys: arrows, Escape (also a phone's back key), Space, Return (and keypad Enter), F11.
//   A key that goes down and up between two frames still shows as pressed for one frame.
// - The left mouse button is pointer 0 over the canvas and touch 0 for the screen-space menu;
//   fingers are touches and pointers 1, 2, ... Positions are pixels from the bottom-left.
// - A gamepad's d-pad and left stick act as the arrow keys, A as up (throttle), B as down
//   (brake), Start as Escape; the left stick's x axis is also the analog lean while it is
//   off-centre.
// - Losing the window's focus lets go of every key, button and touch.
class SdlInputSource : public InputSource {
public:
    // The window in SDL window units (mouse events) and in drawn pixels (the screen the UI
    // lays out on).
    struct Surface {
        int windowWidth = 1;
        int windowHeight = 1;
        int pixelWidth = 1;
        int pixelHeight = 1;
    };
    using SurfaceQuery = std::function<Surface()>;

    // The left stick: as an arrow key from half way, let go below 0.35; as a lean outside 0.2,
    // until it comes back inside 0.15.
    static constexpr float kStickEngage = 0.5f;
    static constexpr float kStickRelease = 0.35f;
    static constexpr float kLeanEngage = 0.2f;
    static constexpr float kLeanRelease = 0.15f;

    // openDevices: start SDL's game-controller and sensor subsystems and open what is there
    // (off for tests that feed events by hand).
    explicit SdlInputSource(SurfaceQuery surface, bool openDevices = true);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Every SDL event of the window's pump, in order.
    void handle(const SDL_Event& event);
    void poll(InputState& input, unsigned long long frame) override;

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    struct Contact {
        int id = 0;
        Vec2 position{0.0f};
        bool fresh = true;         // went down since the last poll
        bool lifted = false;       // went up since the last poll
        bool endOwed = false;      // lifted in the frame it began: its touch ends next frame
        bool moved = false;
    };
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        float stickX = 0.0f;
        float stickY = 0.0f;
        bool left = false, right = false, up = false, down = false;  // the stick as arrows
        bool leaning = false;
    };

    void handleKey(const SDL_KeyboardEvent& key);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handlePad(const SDL_Event& event);
    void letGoOfEverything();
    void refreshKeys();
    void applyKeys(InputState& input);
    void applyContacts(InputState& input);
    void applyLean(InputState& input);
    void applyAccelerometer(InputState& input);
    Vec2 windowToPixels(int x, int y) const;
    Vec2 normalisedToPixels(float x, float y) const;
    void beginContact(int id, Vec2 position);
    Contact* findContact(int id);
    int freeFingerId() const;
    static void moveStick(Pad& pad);

    SurfaceQuery surface_;
    bool devicesOpened_ = false;
    bool focusLost_ = false;
    SDL_Sensor* accelerometer_ = nullptr;
    std::array<int, kKeys> keyboardHeld_{};  // several physical keys may share one key
    std::array<bool, kKeys> held_{};
    std::array<int, kKeys> downEdges_{};     // went down since the last poll
    std::map<SDL_JoystickID, Pad> pads_;
    std::vector<Contact> contacts_;          // in the order they began
    std::vector<Contact> canceled_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    bool leanWritten_ = false;
};

} // namespace tt
