#pragma once
#include "platform/core/services.h"
#include "platform/window/window_placement.h"

namespace tt {

class SdlWindow;

// Keeps the window's size, position and fullscreen in the preference store. A change is saved
// once the window has stayed put for a second (a drag sends dozens of moves), and at quit.
class WindowMemory : public EngineSystem {
public:
    WindowMemory(SdlWindow& window, const WindowPlacement& opened) : window_(&window), saved_(opened) {}
    void endOfFrame(Engine& engine) override;

private:
    SdlWindow* window_;
    WindowPlacement saved_;
    WindowPlacement seen_;
    double quietSince_ = 0.0;
    bool pending_ = false;
};

} // namespace tt
