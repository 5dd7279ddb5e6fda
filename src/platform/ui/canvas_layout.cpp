/*
 * Works out where canvas widgets land on the screen and the order they are drawn in. A rectangle
 * is found by walking up to the nearest canvas, then applying each CanvasRect from the top down in
 * reference units and scaling the result to pixels at the end. Draw order takes two walks of the
 * tree, one to gather and sort the canvases and one to gather the nodes under each.
 */
#include "platform/ui/canvas_layout.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace tt {

Canvas* canvasOf(const Node& widget) {
    for (const Node* n = &widget; n; n = n->parent())
        if (auto* c = n->get<Canvas>()) return c;
    return nullptr;
}

float canvasScale(const Node& widget) {
    const Canvas* canvas = canvasOf(widget);
    if (!canvas) return 1.0f;
    const Engine& engine = widget.scene().engine();
    return canvas->scaleFor(engine.screenWidth(), engine.screenHeight());
}

namespace {

struct UnitRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
};

// On one axis, with a parent from 0 to 800, both anchors and the pivot at 0.5, position 10 and
// size 100, the anchors meet at 400, the pivot point is 410 and the result spans 360 to 460.
UnitRect placeInside(const UnitRect& parent, const CanvasRect& r) {
    const Vec2 anchorLow = parent.min + r.anchorMin * parent.size;
    const Vec2 anchorHigh = parent.min + r.anchorMax * parent.size;
    UnitRect out;
    out.size = (anchorHigh - anchorLow) + r.size;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * r.pivot + r.position;
    out.min = pivotPoint - out.size * r.pivot;
    return out;
}

}  // namespace

Rect canvasScreenRect(const Node& widget, int screenWidth, int screenHeight) {
    const Canvas* canvas = canvasOf(widget);
    const float scale = canvas ? canvas->scaleFor(screenWidth, screenHeight) : 1.0f;
    std::vector<const CanvasRect*> chain;
    const Node* canvasNode = canvas ? &canvas->node() : nullptr;
    // The walk stops short of the canvas's own node, so a CanvasRect there has no effect.
    for (const Node* n = &widget; n && n != canvasNode; n = n->parent())
        if (auto* r = n->get<CanvasRect>()) chain.push_back(r);

    UnitRect rect{Vec2(0.0f), Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) / scale};
    // Gathered from the widget upwards, so applied in reverse: a parent's rectangle must be known
    // before its child's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = placeInside(rect, **it);
    return Rect{rect.min.x * scale, rect.min.y * scale, rect.size.x * scale, rect.size.y * scale};
}

Rect canvasScreenRect(const Node& widget) {
    const Engine& engine = widget.scene().engine();
    return canvasScreenRect(widget, engine.screenWidth(), engine.screenHeight());
}

bool canvasWidgetVisible(const Node& widget) {
    if (!widget.isLive()) return false;
    const Canvas* canvas = canvasOf(widget);
    return canvas && canvas->isActiveAndEnabled();
}

namespace {

void collectCanvases(Node& node, std::vector<Canvas*>& out) {
    if (!node.isLive()) return;
    // A disabled canvas is left out, but the walk goes on below it and can still find an enabled
    // one.
    if (auto* c = node.get<Canvas>(); c && c->enabled()) out.push_back(c);
    for (auto& child : node.children()) collectCanvases(*child, out);
}

void collectWidgets(Node& node, const Node& canvasNode, std::vector<Node*>& out) {
    if (!node.isLive()) return;
    // This stops at a disabled canvas too, so its widgets do not fall to the outer canvas.
    if (&node != &canvasNode && node.get<Canvas>()) return;  // drawn with its own canvas
    out.push_back(&node);
    for (auto& child : node.children()) collectWidgets(*child, canvasNode, out);
}

}  // namespace

std::vector<Node*> canvasNodesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (auto& top : scene.root().children()) collectCanvases(*top, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Node*> out;
    for (Canvas* c : canvases) collectWidgets(c->node(), c->node(), out);
    return out;
}

} // namespace tt
