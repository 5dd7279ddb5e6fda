#include "platform/window/device/window_pump.h"

#include "platform/core/engine.h"
#include "platform/window/device/sdl_window.h"

namespace tt {

void WindowPump::endOfFrame(Engine& engine) {
    if (window_->minimised()) SDL_Delay(10);  // nothing is drawn: let the machine rest instead of spinning
    window_->poll();
    const auto size = window_->drawableSize();
    if (size.width <= 0 || size.height <= 0) return;
    if (engine.screenWidth() != size.width || engine.screenHeight() != size.height)
        engine.setScreenSize(size.width, size.height);
}

} // namespace tt
