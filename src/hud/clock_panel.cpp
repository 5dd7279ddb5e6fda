/*
 * Sets the backdrop each late frame, hiding it while the label is unset or empty.
 */
#include "hud/clock_panel.h"

#include "platform/core/node.h"

namespace tt {

void ClockPanel::lateFrame() {
    if (auto* backdrop = node().get<CanvasImage>()) backdrop->setEnabled(label && !label->text.empty());
}

} // namespace tt
