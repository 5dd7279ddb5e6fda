/*
 * Builds one frame's 2D layer by turning scene nodes into shapes and text in a shared batch, which
 * is drawn at the end. Every draw helper must therefore run between the batch's begin and end,
 * which draw() does, and whatever is added later covers what came before. Screen elements come
 * from a recursive walk of the node tree, while canvas nodes arrive already sorted. Text goes
 * through a drawer tied to the same glyph atlas that init() loads, so init() has to succeed before
 * the first draw().
 */
#include "platform/render/device/ui_pass.h"

#include <algorithm>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/device/gpu_resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_layout.h"
#include "platform/ui/screen_elements.h"

namespace tt {

namespace {

// The fallback path is returned without a check that it exists, so a missing font only matters
// once the atlas tries to load it.
std::string fontFile(const std::filesystem::path& assetRoot, const char* name) {
    const auto shipped = assetRoot / "fonts" / name;
    if (std::filesystem::exists(shipped)) return shipped.string();
    return std::string("/usr/share/fonts/truetype/dejavu/") + name;
}

// White leaves the image colour unchanged, which is the answer for nodes with no button or a
// switched-off one. A button that can't be used takes its disabled colour even while pressed.
Vec4 buttonTint(const Node& node) {
    const CanvasButton* button = node.get<CanvasButton>();
    if (!button || !button->enabled()) return Vec4(1.0f);
    if (!button->interactable) return button->disabledColour;
    return button->isPressed() ? button->pressedColour : button->normalColour;
}

// Dark text on light panels, light text on dark ones.
Vec4 captionColour(Vec4 panel) {
    // Rec. 709 weights, in which green counts most: pure green gives 0.7152 and gets dark text,
    // pure red gives 0.2126 and gets white. Alpha plays no part.
    const float luminance = 0.2126f * panel.x + 0.7152f * panel.y + 0.0722f * panel.z;
    return luminance > 0.6f ? Vec4(0.08f, 0.12f, 0.18f, 1.0f) : Vec4(1.0f);
}

} // namespace

bool UiPass::init(const std::filesystem::path& assetRoot, const std::filesystem::path& fontCache, std::string& error) {
    if (!atlas_.load(fontFile(assetRoot, "DejaVuSans.ttf"), fontFile(assetRoot, "DejaVuSans-Bold.ttf"), error, fontCache))
        return false;
    return batch_.init(error);
}

void UiPass::roundedPanel(const Rect& r, Vec4 colour, float radius) {
    // The size of the shadow follows the shorter side, with floors for small panels. A 300 by 100
    // panel gets a lift of 4 and a blur of 10; a 100 by 40 one would get 1.6, so it is held at 2,
    // with a blur of 5.
    if (radius > 0.0f && colour.w >= 0.9f) {
        // A soft drop shadow lifts opaque rounded panels off the picture.
        const float lift = std::max(2.0f, std::min(r.height, r.width) * 0.04f);
        // Under the panel, away from its rounded corners, the shadow would never show.
        const Rect covered{r.x + radius, r.y + radius, r.width - 2.0f * radius, r.height - 2.0f * radius};
        // Added before the panel so that the panel lies over it. Since y grows upwards,
        // subtracting the lift moves the shadow down.
        batch_.shadow(Rect{r.x, r.y - lift, r.width, r.height}, Vec4(0.0f, 0.02f, 0.06f, 0.30f * colour.w), radius,
                      std::max(4.0f, lift * 2.5f), covered);
    }
    batch_.panel(r, colour, radius);
}

void UiPass::drawScreenElements(const Node& node, GpuResources& gpu) {
    // Returning here skips the children too, so a node that isn't live hides its whole subtree.
    if (!node.isLive()) return;
    for (const ScreenTexture* t : node.getAll<ScreenTexture>()) {
        if (!t->shown()) continue;
        const Rect& r = t->pixelRect;
        // Colours are drawn as a display shows them: a component set above one (the delete
        // confirmation sets an alpha of 100) counts as one.
        const Vec4 colour = glm::clamp(t->colour, Vec4(0.0f), Vec4(1.0f));
        // Textured elements keep square corners and get neither shadow nor caption.
        if (t->texture) {
            batch_.image(r, colour, 0.0f, gpu.texture(t->texture.asset, false));
            continue;
        }
        roundedPanel(r, colour, std::min(r.width, r.height) * 0.22f);
        if (!t->caption.empty()) {
            TextStyle style;
            style.bold = true;
            style.colour = captionColour(colour);
            style.wrap = false;
            style.size = r.height * 0.42f;
            const float width = text_.measure(t->caption, 0, style).x;
            // Shrinks a long caption in proportion to fit 88% of the panel's width. On a panel 100
            // wide, a caption measured at 110 has its size multiplied by 88 / 110 = 0.8. Shorter
            // captions keep their size.
            if (width > r.width * 0.88f && width > 0) style.size *= r.width * 0.88f / width;
            text_.draw(batch_, t->caption, r, style);
        }
    }
    for (const ScreenLabel* l : node.getAll<ScreenLabel>()) {
        if (!l->isActiveAndEnabled() || l->text.empty()) continue;
        TextStyle style;
        style.size = l->fontSize;
        style.colour = l->colour;
        // A thin dark rim keeps labels readable over a bright course.
        style.outline = Vec4(0.0f, 0.0f, 0.0f, 0.4f * l->colour.w);
        style.outlineWidth = 0.05f;
        style.align = TextAlign::LowerLeft;
        style.wrap = false;
        // The box is made from the text's own measured size, so its lower left corner sits exactly
        // at pixelOffset.
        const Vec2 size = text_.measure(l->text, 0, style);
        text_.draw(batch_, l->text, Rect{l->pixelOffset.x, l->pixelOffset.y, size.x + 1, size.y}, style);
    }
    // Children come after their parent's own elements and so are drawn over them.
    for (auto& child : node.children()) drawScreenElements(*child, gpu);
}

void UiPass::drawCanvasNode(Node& node, GpuResources& gpu) {
    const CanvasImage* image = node.get<CanvasImage>();
    const CanvasText* text = node.get<CanvasText>();
    if (!(image && image->enabled()) && !(text && text->enabled())) return;
    const Rect r = canvasScreenRect(node);
    const float scale = canvasScale(node);
    if (image && image->enabled()) {
        // The tint multiplies alpha as well as colour, and the clamp comes last so that it covers
        // the product.
        const Vec4 colour = glm::clamp(image->colour * buttonTint(node), Vec4(0.0f), Vec4(1.0f));
        const float radius = image->cornerRadius * scale;
        if (image->texture) batch_.image(r, colour, radius, gpu.texture(image->texture.asset, false));
        else roundedPanel(r, colour, radius);
        const CanvasButton* button = node.get<CanvasButton>();
        if (button && button->focusRing()) {
            // Gold round the focused button, a dark rim inside it so it reads on any colour.
            const float gap = 6.0f * scale, width = 5.0f * scale;
            // At scale 1 the outer edge lies 6 + 5 = 11 pixels beyond the button on each side. The
            // corner radius grows by the same 11, which keeps the ring's corners concentric with
            // the button's.
            const Rect outer{r.x - gap - width, r.y - gap - width, r.width + 2 * (gap + width), r.height + 2 * (gap + width)};
            // Both rings share the outer edge and are measured inwards. The dark one is 7 pixels
            // wide at scale 1 and the gold one, added second, covers the outer 5, leaving 2 dark
            // pixels inside.
            batch_.ring(outer, Vec4(0.02f, 0.06f, 0.12f, 0.7f), radius + gap + width, width + 2.0f * scale);
            batch_.ring(outer, Vec4(1.0f, 0.82f, 0.22f, 1.0f), radius + gap + width, width);
        }
    }
    // Text follows the image so that a node holding both shows its text on top. The button tint is
    // not applied to it.
    if (text && text->enabled() && !text->text.empty()) {
        TextStyle style;
        style.size = text->fontSize * scale;
        style.bold = text->bold;
        style.colour = text->colour;
        style.outline = text->outlineColour;
        style.align = text->align;
        text_.draw(batch_, text->text, r, style);
    }
}

void UiPass::draw(Scene& scene, int width, int height, GpuResources& gpu) {
    glViewport(0, 0, width, height);
    batch_.begin(width, height);
    for (auto& top : scene.root().children()) drawScreenElements(*top, gpu);
    for (Node* node : canvasNodesInDrawOrder(scene)) drawCanvasNode(*node, gpu);
    atlas_.texture();  // glyphs met for the first time this frame go up before the draw
    batch_.end();
}

} // namespace tt
