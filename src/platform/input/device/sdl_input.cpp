/*
 * Binds an SDL input source to one window: it listens to the window's events for as long as it
 * lives, and asks the window afresh for its sizes whenever a position has to be converted.
 */
#include "platform/input/device/sdl_input.h"

#include "platform/core/engine.h"
#include "platform/window/device/sdl_window.h"

namespace tt {

namespace {

class WindowInput : public SdlInputSource {
public:
    explicit WindowInput(SdlWindow& window)
        : SdlInputSource([&window] {
              const auto w = window.windowSize();
              const auto p = window.drawableSize();
              return Surface{w.width, w.height, p.width, p.height};
          }),
          window_(window),
          listener_(window.addListener([this](const SDL_Event& event) { handle(event); })) {}
    ~WindowInput() override { window_.removeListener(listener_); }

private:
    SdlWindow& window_;
    // What addListener() returned; the destructor needs it to take the callback, which holds this,
    // off the window.
    int listener_;
};

}  // namespace

std::unique_ptr<SdlInputSource> makeWindowInput(SdlWindow& window) { return std::make_unique<WindowInput>(window); }

bool installSdlInput(Engine& engine, SdlWindow& window, std::string&) {
    engine.setInputSource(makeWindowInput(window));
    return true;
}

} // namespace tt
