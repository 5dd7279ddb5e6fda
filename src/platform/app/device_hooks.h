#pragma once
#include <functional>
#include <optional>
#include <string>

namespace tt {

class Engine;

// What the app asks of the devices it installs.
struct DeviceRequest {
    bool vsync = true;       // off for a timedemo, which draws as fast as it can
    bool keepFrame = false;  // keep each frame readable, for a screenshot
    std::optional<float> renderScale;  // a fixed 3D picture scale; unset lets frame time choose
    std::optional<bool> fullscreen;    // from the command line; unset keeps the last run's choice
};

// What the windowed build adds: a window with its renderer, audio, GUI and input. Without it
// (or without a display) the game runs headless.
struct DeviceHooks {
    // Installs the device services; false with a reason when there is no display.
    std::function<bool(Engine&, const DeviceRequest&, std::string& error)> install;
    // True while the window is minimised: the game does not advance.
    std::function<bool()> suspended;
    // The display's refresh rate in Hz, 0 when it does not say; windowed frames are held to it.
    std::function<double()> refreshHz;
};

} // namespace tt
