#pragma once
#include <string>

#include "platform/core/math.h"

namespace tt {

class Engine;
class Scene;
class InputState;

// Device services. Each has a do-nothing version in platform_null, so the simulation runs
// without a window, a GPU or a sound card.

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills the input state for the frame about to run (frame numbers count from 1).
    virtual void poll(InputState& input, unsigned long long frame) = 0;
    // A scripted source may end the run.
    virtual bool finished(unsigned long long /*frame*/) const { return false; }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // alpha: how far the frame lies between the last two physics steps, for interpolation.
    virtual void render(Scene& scene, float alpha) = 0;
    virtual bool saveScreenshot(const std::string& /*pngPath*/) { return false; }
    // False for a renderer that shows nothing: pictures then load without their pixels.
    virtual bool drawsPixels() const { return true; }
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Brings the device in line with the scene's audio sources.
    virtual void update(Scene& scene, float frameDelta) = 0;
    virtual void setPaused(bool) {}
};

// The immediate-mode GUI drawn in the gui hook.
struct GuiSkin {
    Vec4 thumbColour{1.0f, 0.78f, 0.25f, 1.0f};
    Vec4 trackColour{0.1f, 0.2f, 0.3f, 0.85f};
    float rounding = 8.0f;
};

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    virtual void beginFrame() {}
    virtual void endFrame() {}
    virtual void setSkin(const GuiSkin& skin) = 0;
    // Rectangle in pixels from the top-left corner, as immediate-mode GUIs count.
    virtual float horizontalSlider(const Rect& rect, float value, float minValue, float maxValue) = 0;
};

// Quit and web pages.
class Application {
public:
    virtual ~Application() = default;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    // Hands an http, https or file address to the desktop's opener; anything else is refused.
    virtual bool openUrl(const std::string& address) = 0;
    // The window, where there is one; nothing happens without.
    virtual void setFullscreen(bool) {}
    virtual void setVsync(bool) {}
};

// Engine-wide work that is not a behaviour: canvas input dispatch, animation, audio. Hooks
// run in frame order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void afterInput(Engine&) {}
    virtual void beforeSimulationStep(Engine&) {}
    virtual void beforeRender(Engine&) {}
    virtual void endOfFrame(Engine&) {}
    virtual void sceneLoaded(Engine&) {}
};

} // namespace tt
