/*
 * Reaches the scene and engine through the owning node, and passes enable changes on to the scene.
 */
#include "platform/core/component.h"

#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace tt {

Scene& Component::scene() const { return node_->scene(); }
Engine& Component::engine() const { return node_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->isLive(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Off a live node only the flag changes, and the scene hears nothing.
    if (!node_ || !node_->isLive()) return;
    if (enabled) node_->scene().componentBecameLive(*this);
    else node_->scene().componentLeftLive(*this);
}

} // namespace tt
