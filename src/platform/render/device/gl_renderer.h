#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "platform/render/render_scale.h"
#include "platform/render/device/frame_targets.h"
#include "platform/render/device/gpu_resources.h"
#include "platform/render/device/scene_pass.h"
#include "platform/render/device/ui_pass.h"

namespace tt {

class SdlWindow;
class PoseHistory;

// Draws the scene into the window: 3D picture, screen-space elements and canvases, then an
// overlay (the immediate-mode GUI), and presents. The window's events are the window pump's.
class GlRenderer : public Renderer {
public:
    explicit GlRenderer(SdlWindow& window) : window_(&window) {}
    struct Settings {
        int samples = 4;  // multisampling, where the GPU offers it
        shaders::Shading shading = shaders::Shading::Full;
        // Keep each frame in a picture of our own, which screenshots read. Without samples and
        // without it, frames go straight to the window: a software rasteriser saves a copy a frame.
        bool keepFrame = true;
        int shadowMapSize = 2048;
        std::filesystem::path fontCache;  // baked glyphs kept between starts; empty: none
    };
    bool init(const std::filesystem::path& assetRoot, const Settings& settings, std::string& error);

    void render(Scene& scene, float alpha) override;
    bool saveScreenshot(const std::string& pngPath) override;

    void setPoseHistory(const PoseHistory* poses) { poses_ = poses; }
    void setOverlay(std::function<void()> draw) { overlay_ = std::move(draw); }
    int samples() const { return targets_.samples(); }
    // Fixes the 3D picture's scale; without it the scale follows the frame time.
    void fixRenderScale(float scale);
    float renderScale() const { return scaleGovernor_.scale(); }
    std::uint64_t framesDrawn() const { return framesDrawn_; }

private:
    SdlWindow* window_;
    const PoseHistory* poses_ = nullptr;
    std::function<void()> overlay_;
    std::unique_ptr<GpuResources> gpu_;
    FrameTargets targets_;
    // The 3D picture may be drawn smaller and stretched, on machines too slow to fill every pixel;
    // the HUD is always drawn at full size.
    FrameTargets sceneTargets_;
    RenderScaleGovernor scaleGovernor_;
    bool direct_ = false;
    bool software_ = false;
    ScenePass scenePass_;
    UiPass uiPass_;
    std::uint64_t framesDrawn_ = 0;
};

} // namespace tt
