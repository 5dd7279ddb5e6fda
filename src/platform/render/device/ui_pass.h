#pragma once
#include <filesystem>
#include <string>

#include "platform/render/device/font_atlas.h"
#include "platform/render/device/text_drawer.h"
#include "platform/render/device/ui_batch.h"

namespace tt {

class Scene;
class Node;
class GpuResources;

// The 2D layer over the 3D picture: screen-space elements, then the canvases back to front.
class UiPass {
public:
    // Fonts come from assetRoot/fonts/ when the game ships them, else from the system's DejaVu.
    // fontCache: where the baked glyphs are kept between starts (empty: baked every start).
    bool init(const std::filesystem::path& assetRoot, const std::filesystem::path& fontCache, std::string& error);
    void draw(Scene& scene, int width, int height, GpuResources& gpu);

private:
    void drawScreenElements(const Node& node, GpuResources& gpu);
    void drawCanvasNode(Node& node, GpuResources& gpu);
    void roundedPanel(const Rect& r, Vec4 colour, float radius);

    FontAtlas atlas_;
    UiBatch batch_;
    TextDrawer text_{atlas_};
};

} // namespace tt
