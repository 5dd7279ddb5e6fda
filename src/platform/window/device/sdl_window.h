#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/window/window_placement.h"

namespace tt {

struct WindowOptions {
    std::string title = "Tideline Trials";
    WindowPlacement placement;
    bool vsync = true;
    int samples = 4;  // MSAA wish; the renderer falls back to none
};

// The game's one SDL window and its OpenGL 3.3 core context. Device modules that need SDL
// events (input, GUI) add a listener: every event that poll() drains is handed to each
// listener in the order they were added. The window pump polls once per frame, after the
// frame is presented, so listeners hold the events before the next frame's input poll.
//
// src/platform/device/device_hooks.cpp opens the window and then installs the SDL input
// (platform/input/device/sdl_input.h) and the OpenAL output (platform/audio/device/openal_audio.h).
class SdlWindow {
public:
    using EventListener = std::function<void(const SDL_Event&)>;
    struct Size {
        int width = 0;
        int height = 0;
    };

    // Null with `error` filled when there is no display or no GL 3.3 core context.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int addListener(EventListener listener);  // returns an id for removeListener
    void removeListener(int id);
    // Drains SDL's queue: F11 toggles fullscreen, then the listeners see each event.
    void poll();

    Size windowSize() const;    // window coordinates: what mouse and touch events use
    Size drawableSize() const;  // pixels: what the renderer draws
    bool minimised() const { return minimised_; }
    bool closeRequested() const { return closeRequested_; }
    void toggleFullscreen();
    void setFullscreen(bool on) {
        if (on != fullscreen_) toggleFullscreen();
    }
    bool fullscreen() const { return fullscreen_; }
    // The windowed size and position (kept while fullscreen) and whether it is fullscreen now.
    WindowPlacement placement() const;
    // RGBA8 rows from the top; what the desktop shows for the window in its task bar.
    void setIcon(int width, int height, const unsigned char* rgba);
    static std::vector<ScreenArea> screens();
    void setVsync(bool on);
    void swap();
    // The refresh rate of the display the window is on, 0 when the display does not say.
    double refreshHz() const;
    SDL_Window* handle() const { return window_; }

private:
    SdlWindow() = default;
    void handleOwn(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool minimised_ = false;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    WindowPlacement windowed_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, EventListener>> listeners_;
};

} // namespace tt
