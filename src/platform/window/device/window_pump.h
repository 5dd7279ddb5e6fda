#pragma once
#include "platform/core/services.h"

namespace tt {

class SdlWindow;

// Drains the window's events at the end of each frame, so listeners hold them before the next
// frame's input poll, and hands the engine the drawable size. Rendering only reads both.
class WindowPump : public EngineSystem {
public:
    explicit WindowPump(SdlWindow& window) : window_(&window) {}
    void endOfFrame(Engine& engine) override;

private:
    SdlWindow* window_;
};

} // namespace tt
