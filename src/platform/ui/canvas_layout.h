#pragma once
#include <vector>

#include "platform/core/math.h"

namespace tt {

class Canvas;
class Node;
class Scene;

// The canvas a widget belongs to: the nearest Canvas on the node or above it.
Canvas* canvasOf(const Node& widget);

// Pixels per reference unit for the widget's canvas on the engine's screen (1 without a canvas).
float canvasScale(const Node& widget);

// The widget's on-screen rectangle in pixels from the bottom-left corner. Every canvas covers
// the whole screen; each CanvasRect on the way down places its node inside its parent's
// rectangle, and nodes without one take their parent's rectangle. Where an axis's anchors
// differ, `size` on that axis is added to the anchored span (0 fills it exactly). Node
// transforms play no part.
Rect canvasScreenRect(const Node& widget);
Rect canvasScreenRect(const Node& widget, int screenWidth, int screenHeight);

// Live, below an enabled Canvas.
bool canvasWidgetVisible(const Node& widget);

// Every visible node below a canvas, back to front: canvases by sortOrder (scene order among
// equals), and within one canvas depth first in child order, so later siblings are on top.
// A canvas nested in another keeps its widgets to itself.
std::vector<Node*> canvasNodesInDrawOrder(const Scene& scene);

} // namespace tt
