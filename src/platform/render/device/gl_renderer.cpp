/*
 * Runs a frame from the 3D scene to the buffer swap. The scene goes into the final target, or into
 * a smaller one that is stretched over it; UI and overlay follow at full size, and the kept
 * picture is copied to the window. The time each frame took goes to the scale governor, which
 * picks the 3D scale for the next. init must succeed before render.
 */
#include "platform/render/device/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <stb/stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/device/gl_info.h"
#include "platform/window/device/sdl_window.h"

namespace tt {

bool GlRenderer::init(const std::filesystem::path& assetRoot, const Settings& settings, std::string& error) {
    const double hz = window_->refreshHz();
    // The governor gets the length of one refresh in milliseconds: 144 Hz gives about 6.9. A rate
    // outside 20 to 1000 counts as 60 Hz, about 16.7.
    scaleGovernor_ = RenderScaleGovernor(1000.0 / (hz >= 20.0 && hz <= 1000.0 ? hz : 60.0));
    sceneTargets_.setSamples(settings.samples);
    software_ = softwareGl();
    gpu_ = std::make_unique<GpuResources>(settings.shading == shaders::Shading::Lean);
    targets_.setSamples(settings.samples);
    // Direct drawing leaves no picture to read back, so it is chosen only when neither samples nor
    // a kept frame are wanted.
    direct_ = settings.samples <= 1 && !settings.keepFrame;
    if (!scenePass_.init(settings.shading, settings.shadowMapSize, error)) return false;
    if (!uiPass_.init(assetRoot, settings.fontCache, error)) return false;
    const auto size = window_->drawableSize();
    // A window may report a size of 0, and the targets need at least one pixel.
    if (!direct_ && !targets_.ensure(std::max(size.width, 1), std::max(size.height, 1))) {
        error = "the frame's framebuffer is incomplete";
        return false;
    }
    return true;
}

// Call this after init, which replaces the governor and with it a scale fixed earlier.
void GlRenderer::fixRenderScale(float scale) { scaleGovernor_.fix(scale); }

void GlRenderer::render(Scene& scene, float alpha) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto size = window_->drawableSize();
    if (window_->minimised() || size.width <= 0 || size.height <= 0) {
        SDL_Delay(10);  // nothing to show: let the machine rest instead of spinning
        // Events must still be read here, or the window could not learn that it was restored.
        window_->poll();
        return;
    }
    Engine& engine = scene.engine();
    if (engine.screenWidth() != size.width || engine.screenHeight() != size.height)
        engine.setScreenSize(size.width, size.height);
    if (!direct_) targets_.ensure(size.width, size.height);

    // While paused nothing steps, so whatever moved was moved by code: draw it where it is.
    const float drawAlpha = engine.time().timeScale() > 0.0f ? alpha : 1.0f;
    // Framebuffer 0 is the window itself.
    const GLuint target = direct_ ? 0 : targets_.drawTarget();
    // Read once, so the whole frame uses one scale even though the governor may choose another at
    // its end.
    const float renderScale = scaleGovernor_.scale();
    const bool scaled = renderScale < 1.0f;
    // At a scale of 0.75, 1920 x 1080 becomes 1440 x 810. A tiny window still gets one pixel each
    // way.
    const int sceneWidth = scaled ? std::max(1, static_cast<int>(static_cast<float>(size.width) * renderScale)) : size.width;
    const int sceneHeight = scaled ? std::max(1, static_cast<int>(static_cast<float>(size.height) * renderScale)) : size.height;
    if (scaled) sceneTargets_.ensure(sceneWidth, sceneHeight);
    const GLuint sceneTarget = scaled ? sceneTargets_.drawTarget() : target;
    // When the pass reports false, a plain clear replaces the old contents, so the UI does not
    // land on an earlier frame.
    if (!scenePass_.draw(scene, poses_, drawAlpha, sceneTarget, sceneWidth, sceneHeight, *gpu_)) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        glViewport(0, 0, sceneWidth, sceneHeight);
        glClearColor(0.05f, 0.09f, 0.14f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (scaled) sceneTargets_.presentScaled(target, size.width, size.height);
    // The stretch leaves framebuffer 0 bound and the viewport may still have the scene's smaller
    // size, so both are set again before the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.width, size.height);
    uiPass_.draw(scene, size.width, size.height, *gpu_);
    if (overlay_) overlay_();
    // Comes after the overlay, so the window and screenshots include it.
    if (!direct_) targets_.present(0);
    // A software rasteriser does its pixel work in the swap, so the swap counts there; a GPU's
    // swap may wait for the display, which is no cost of ours.
    const auto beforeSwap = Clock::now();
    window_->swap();
    gpu_->collect();
    ++framesDrawn_;
    const auto finished = software_ ? Clock::now() : beforeSwap;
    // Takes the frame's cost in milliseconds and the current time in seconds.
    const float nextScale =
        scaleGovernor_.frameDone(std::chrono::duration<double, std::milli>(finished - started).count(),
                                 std::chrono::duration<double>(finished.time_since_epoch()).count());
    if (nextScale != renderScale) {
        char text[64];
        std::snprintf(text, sizeof text, "3D picture drawn at %.2f of the window's size", static_cast<double>(nextScale));
        engine.log().line(text);
    }
    window_->poll();
}

// Saves the last frame presented, at the window's size with UI and overlay. Returns false before
// the first frame, when drawing directly, or when reading or writing fails.
bool GlRenderer::saveScreenshot(const std::string& pngPath) {
    if (framesDrawn_ == 0 || direct_) return false;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!targets_.readPixels(pixels, w, h)) return false;
    return stbi_write_png(pngPath.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

} // namespace tt
