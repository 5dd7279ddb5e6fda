/*
 * Caches the node's own button at start and begins unpressed.
 */
#include "hud/btn_pressed_state.h"

#include "platform/core/node.h"

namespace tt {

void BtnPressedState::start() {
    btn.reset(node().get<CanvasButton>());
    pressed = false;
}

} // namespace tt
