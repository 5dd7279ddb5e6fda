#include "platform/device/device_hooks.h"

#include <cstdlib>
#include <string>
#include <memory>

#include <epoxy/gl.h>

#include "platform/adverts/house_advert_presenter.h"
#include "platform/adverts/local_advert_provider.h"
#include "platform/app/desktop_application.h"
#include "platform/core/engine.h"
#include "platform/render/device/gl_info.h"
#include "platform/render/device/gl_renderer.h"
#include "platform/render/device/imgui_gui.h"
#include "platform/render/pose_history.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/texture_loader.h"
#include "platform/window/device/sdl_window.h"
#include "platform/window/device/window_memory.h"

#if __has_include("platform/input/device/sdl_input.h")
#include "platform/input/device/sdl_input.h"
#define TT_HAVE_SDL_INPUT 1
#endif
#if __has_include("platform/audio/device/openal_audio.h")
#include "platform/audio/device/openal_audio.h"
#define TT_HAVE_OPENAL_AUDIO 1
#endif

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

// The share of the window's pixels the 3D picture is drawn at, for a GPU short of fill rate:
// TIDELINE_RENDER_SCALE (0.25 to 1); all of them otherwise.
float renderScale() {
    const float fallback = 1.0f;
    const char* wish = std::getenv("TIDELINE_RENDER_SCALE");
    if (!wish || !*wish) return fallback;
    char* end = nullptr;
    const float scale = std::strtof(wish, &end);
    return (*end == '\0' && scale >= 0.25f && scale <= 1.0f) ? scale : fallback;
}

void setWindowIcon(SdlWindow& window, Engine& engine) {
    std::string error;
    const auto icon = loadTextureFile(engine.config().assetRoot / "icons" / "tideline_64.png", "tideline_64", error);
    if (icon) window.setIcon(icon->width, icon->height, icon->rgba.data());
    else engine.log().line("no window icon: " + error);
}

bool installDevices(DeviceState& state, Engine& engine, const RunOptions& options, std::string& error) {
    WindowOptions windowOptions;
    windowOptions.vsync = !options.timedemo;  // a timedemo draws as fast as it can
    windowOptions.placement = readWindowPlacement(engine.prefs());
    if (options.fullscreen) windowOptions.placement.fullscreen = *options.fullscreen;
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
    settings.keepFrame = !options.screenshot.empty();
    if (!renderer->init(engine.config().assetRoot, settings, error)) {
        state.window.reset();
        return false;
    }
    renderer->setRenderScale(renderScale());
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
    window.addListener([&engine, &window](const SDL_Event& e) {
        if (e.type == SDL_QUIT) engine.app().quit();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const auto drawable = window.drawableSize();
            engine.setScreenSize(drawable.width, drawable.height);
        }
    });

    // With a screen to show it on, the local provider's advert stays up until the player closes it.
    if (auto* local = dynamic_cast<LocalAdvertProvider*>(&engine.adverts())) {
        state.advertPresenter = std::make_unique<HouseAdvertPresenter>(engine);
        local->setPresenter(state.advertPresenter.get());
    }

#ifdef TT_HAVE_SDL_INPUT
    std::string inputError;
    if (!installSdlInput(engine, window, inputError)) engine.log().line("no SDL input: " + inputError);
#endif
#ifdef TT_HAVE_OPENAL_AUDIO
    std::string audioError;
    if (!installOpenAlAudio(engine, audioError)) engine.log().line("no sound: " + audioError);
#endif
    return true;
}

} // namespace

DeviceHooks makeDeviceHooks() {
    auto state = std::make_shared<DeviceState>();
    DeviceHooks hooks;
    hooks.install = [state](Engine& engine, const RunOptions& options, std::string& error) {
        return installDevices(*state, engine, options, error);
    };
    hooks.suspended = [state] { return state->window && state->window->minimised(); };
    return hooks;
}

} // namespace tt
