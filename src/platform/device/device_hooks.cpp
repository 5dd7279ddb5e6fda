#include "platform/device/device_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include <epoxy/gl.h>

#include "platform/adverts/house_advert_presenter.h"
#include "platform/adverts/local_advert_provider.h"
#include "platform/app/desktop_application.h"
#include "platform/audio/device/openal_audio.h"
#include "platform/core/engine.h"
#include "platform/input/device/sdl_input.h"
#include "platform/render/device/gl_info.h"
#include "platform/render/device/gl_renderer.h"
#include "platform/render/device/imgui_gui.h"
#include "platform/render/pose_history.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/texture_loader.h"
#include "platform/window/device/sdl_window.h"
#include "platform/window/device/window_pump.h"
#include "platform/window/device/window_memory.h"


namespace tt {

namespace {

// Lives as long as the hooks, so the window outlives the engine and its GL objects.
struct DeviceState {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<HouseAdvertPresenter> advertPresenter;
};

// 4x on a GPU, none on software GL, unless TIDELINE_MSAA says otherwise; the GPU's limit applies.
int multisampling(bool software) {
    const int fallback = software ? 0 : 4;
    const char* wish = std::getenv("TIDELINE_MSAA");
    if (!wish || !*wish) return fallback;
    char* end = nullptr;
    const long samples = std::strtol(wish, &end, 10);
    return (*end == '\0' && samples >= 0 && samples <= 16) ? static_cast<int>(samples) : fallback;
}

// Lean shading on software GL, full on a GPU, unless TIDELINE_SHADING ("full" or "lean") says otherwise.
shaders::Shading shading(bool software) {
    const char* wish = std::getenv("TIDELINE_SHADING");
    const std::string asked = wish ? wish : "";
    if (asked == "full") return shaders::Shading::Full;
    if (asked == "lean") return shaders::Shading::Lean;
    return software ? shaders::Shading::Lean : shaders::Shading::Full;
}

// A fixed share of the window's size for the 3D picture: TIDELINE_RENDER_SCALE (0.25 to 1), like
// --render-scale; 0 (chosen by frame time) otherwise.
float renderScale() {
    const float fallback = 0.0f;
    const char* wish = std::getenv("TIDELINE_RENDER_SCALE");
    if (!wish || !*wish) return fallback;
    char* end = nullptr;
    const float scale = std::strtof(wish, &end);
    return (*end == '\0' && scale >= 0.25f && scale <= 1.0f) ? scale : fallback;
}

// TIDELINE_WINDOW=WxH opens the window at that size, for benchmarks at a given resolution.
void windowSize(WindowOptions& options) {
    const char* wish = std::getenv("TIDELINE_WINDOW");
    int width = 0, height = 0;
    char tail = 0;
    if (wish && std::sscanf(wish, "%dx%d%c", &width, &height, &tail) == 2 && width >= 64 && height >= 64 &&
        width <= 16384 && height <= 16384) {
        options.placement.width = width;
        options.placement.height = height;
    }
}

// The user's cache folder for what the game can make again but would rather not at every start.
std::filesystem::path cacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tideline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "tideline";
    return {};
}

void setWindowIcon(SdlWindow& window, Engine& engine) {
    std::string error;
    const auto icon = loadTextureFile(engine.config().assetRoot / "icons" / "tideline_64.png", "tideline_64", error);
    if (icon) window.setIcon(icon->width, icon->height, icon->rgba.data());
    else engine.log().line("no window icon: " + error);
}

bool installDevices(DeviceState& state, Engine& engine, const DeviceRequest& request, std::string& error) {
    WindowOptions windowOptions;
    windowOptions.vsync = request.vsync;
    windowOptions.placement = readWindowPlacement(engine.prefs());
    if (request.fullscreen) windowOptions.placement.fullscreen = *request.fullscreen;
    windowSize(windowOptions);
    state.window = SdlWindow::open(windowOptions, error);
    if (!state.window) return false;
    SdlWindow& window = *state.window;
    setWindowIcon(window, engine);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        state.window.reset();
        return false;
    }

    const bool software = softwareGl();
    auto renderer = std::make_unique<GlRenderer>(window);
    GlRenderer::Settings settings;
    settings.samples = multisampling(software);
    settings.shading = shading(software);
    settings.keepFrame = request.keepFrame;
    // A software rasteriser pays for every shadow texel it clears and fills.
    settings.shadowMapSize = software ? 1024 : 2048;
    if (const auto cache = cacheFolder(); !cache.empty()) settings.fontCache = cache / "font-atlas.bin";
    if (!renderer->init(engine.config().assetRoot, settings, error)) {
        state.window.reset();
        return false;
    }
    if (request.renderScale) renderer->fixRenderScale(*request.renderScale);
    else if (const float scale = renderScale(); scale > 0.0f) renderer->fixRenderScale(scale);
    auto gui = std::make_unique<ImGuiService>(window);
    std::string guiError;
    if (gui->init(guiError)) {
        ImGuiService* overlay = gui.get();
        renderer->setOverlay([overlay] { overlay->draw(); });
        engine.setGui(std::move(gui));  // the engine drops its renderer before its GUI
    } else {
        engine.log().line("immediate-mode GUI off: " + guiError);
    }
    engine.addSystem(std::make_unique<PoseHistory>());
    engine.addSystem(std::make_unique<WindowMemory>(window, readWindowPlacement(engine.prefs())));
    renderer->setPoseHistory(engine.system<PoseHistory>());
    engine.setRenderer(std::move(renderer));
    auto app = std::make_unique<DesktopApplication>(engine.log(), true);
    app->fullscreen = [&window](bool on) { window.setFullscreen(on); };
    const bool vsyncAllowed = windowOptions.vsync;  // a timedemo keeps drawing flat out
    app->vsync = [&window, vsyncAllowed](bool on) { window.setVsync(on && vsyncAllowed); };
    engine.setApplication(std::move(app));
    if (engine.prefs().getInt(kVsyncPref, 1) == 0) window.setVsync(false);

    const auto size = window.drawableSize();
    engine.setScreenSize(size.width, size.height);
    engine.addSystem(std::make_unique<WindowPump>(window));
    window.addListener([&engine](const SDL_Event& e) {
        if (e.type == SDL_QUIT) engine.app().quit();
    });

    // With a screen to show it on, the local provider's advert stays up until the player closes it.
    if (auto* local = dynamic_cast<LocalAdvertProvider*>(&engine.adverts())) {
        state.advertPresenter = std::make_unique<HouseAdvertPresenter>(engine);
        local->setPresenter(state.advertPresenter.get());
    }

    std::string inputError;
    if (!installSdlInput(engine, window, inputError)) engine.log().line("no SDL input: " + inputError);
    std::string audioError;
    if (!installOpenAlAudio(engine, audioError)) engine.log().line("no sound: " + audioError);
    return true;
}

} // namespace

DeviceHooks makeDeviceHooks() {
    auto state = std::make_shared<DeviceState>();
    DeviceHooks hooks;
    hooks.install = [state](Engine& engine, const DeviceRequest& request, std::string& error) {
        return installDevices(*state, engine, request, error);
    };
    hooks.suspended = [state] { return state->window && state->window->minimised(); };
    hooks.refreshHz = [state] { return state->window ? state->window->refreshHz() : 0.0; };
    return hooks;
}

} // namespace tt
