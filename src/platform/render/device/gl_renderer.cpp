#include "platform/render/device/gl_renderer.h"

#include <algorithm>

#include <stb/stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/window/device/sdl_window.h"

namespace tt {

bool GlRenderer::init(const std::filesystem::path& assetRoot, const Settings& settings, std::string& error) {
    gpu_ = std::make_unique<GpuResources>(settings.shading == shaders::Shading::Lean);
    targets_.setSamples(settings.samples);
    direct_ = settings.samples <= 1 && !settings.keepFrame;
    if (!scenePass_.init(settings.shading, error)) return false;
    if (!uiPass_.init(assetRoot, error)) return false;
    const auto size = window_->drawableSize();
    if (!direct_ && !targets_.ensure(std::max(size.width, 1), std::max(size.height, 1))) {
        error = "the frame's framebuffer is incomplete";
        return false;
    }
    return true;
}

void GlRenderer::setRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.25f, 1.0f);
    sceneTargets_.setSamples(targets_.samples());
}

void GlRenderer::render(Scene& scene, float alpha) {
    const auto size = window_->drawableSize();
    if (window_->minimised() || size.width <= 0 || size.height <= 0) return;  // nothing to show
    Engine& engine = scene.engine();
    if (!direct_) targets_.ensure(size.width, size.height);

    // While paused nothing steps, so whatever moved was moved by code: draw it where it is.
    const float drawAlpha = engine.time().timeScale() > 0.0f ? alpha : 1.0f;
    const GLuint target = direct_ ? 0 : targets_.drawTarget();
    const bool scaled = renderScale_ < 1.0f;
    const int sceneWidth = scaled ? std::max(1, static_cast<int>(size.width * renderScale_)) : size.width;
    const int sceneHeight = scaled ? std::max(1, static_cast<int>(size.height * renderScale_)) : size.height;
    if (scaled) sceneTargets_.ensure(sceneWidth, sceneHeight);
    const GLuint sceneTarget = scaled ? sceneTargets_.drawTarget() : target;
    if (!scenePass_.draw(scene, poses_, drawAlpha, sceneTarget, sceneWidth, sceneHeight, *gpu_)) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
        glViewport(0, 0, sceneWidth, sceneHeight);
        glClearColor(0.05f, 0.09f, 0.14f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (scaled) sceneTargets_.presentScaled(target, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.width, size.height);
    uiPass_.draw(scene, size.width, size.height, *gpu_);
    if (overlay_) overlay_();
    if (!direct_) targets_.present(0);
    window_->swap();
    gpu_->collect();
    ++framesDrawn_;
}

bool GlRenderer::saveScreenshot(const std::string& pngPath) {
    if (framesDrawn_ == 0 || direct_) return false;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!targets_.readPixels(pixels, w, h)) return false;
    return stbi_write_png(pngPath.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

} // namespace tt
