/*
 * Follows the finger that pressed the pad and turns its place into a lean. pointerId_ holds -1
 * while the pad is not held, -2 for a press without a pointer, or else the pointer's own id.
 */
#include "hud/lean_pad.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/canvas_layout.h"

namespace tt {

void LeanPad::onPointerDown() {
    const Rect r = canvasScreenRect(node());
    for (const Pointer& p : engine().input().pointers())
        if (p.wentDown && r.contains(p.position)) pointerId_ = p.id;
    // A scripted press has no pointer: it holds the pad at its centre.
    if (pointerId_ < 0) pointerId_ = -2;
}

std::optional<float> LeanPad::value() const {
    if (pointerId_ == -1 || !isActiveAndEnabled()) return std::nullopt;
    if (pointerId_ == -2) return 0.0f;
    const Rect r = canvasScreenRect(node());
    for (const Pointer& p : engine().input().pointers()) {
        if (p.id != pointerId_ || r.width <= 0.0f) continue;
        const float centre = r.x + r.width * 0.5f;
        // On a pad from 100 to 300, a finger at 250 gives (250 - 200) / 100 = 0.5; beyond the
        // right edge it stays at 1.
        return clampf((p.position.x - centre) / (r.width * 0.5f), -1.0f, 1.0f);
    }
    return std::nullopt;
}

} // namespace tt
