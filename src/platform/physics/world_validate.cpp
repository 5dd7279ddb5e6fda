/*
 * Walks the world's bodies, colliders and joints and checks that the parent links, compound shapes
 * and write order agree with one another. Links are checked from body to child first, then from
 * collider back to body. Nothing is changed.
 */
#include <algorithm>

#include "platform/core/validate.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

// What the bridge's bookkeeping promises after a step, checked over the whole world.
void WorldImpl::validate() const {
    // Looks for a neighbouring pair that does not rise, so serials 3, 5, 5 fail at the second
    // pair. An empty list or a single entry passes.
    auto increasing = [](const auto& states) {
        return std::adjacent_find(states.begin(), states.end(),
                                  [](const auto& x, const auto& y) { return x->serial >= y->serial; }) == states.end();
    };
    TT_VALIDATE_THAT(increasing(bodies_));  // one counter, creation order: serials never repeat
    TT_VALIDATE_THAT(increasing(colliders_));
    TT_VALIDATE_THAT(increasing(joints_));
    for (const auto& b : bodies_) {
        TT_VALIDATE_THAT(b->children.size() == static_cast<std::size_t>(b->compound->getNumChildShapes()));
        for (std::size_t i = 0; i < b->children.size(); ++i) {
            const ColliderState* c = b->children[i];
            TT_VALIDATE_THAT(c->body == b.get() && c->placement == Placement::BodyChild);
            // Child i and compound shape i must be the same shape, so one index serves both lists.
            TT_VALIDATE_THAT(c->built.shape.get() == b->compound->getChildShape(static_cast<int>(i)));
        }
        TT_VALIDATE_THAT(!b->direct || b->children.size() == 1);
        TT_VALIDATE_THAT(b->frozen || isFinite(b->rb->getWorldTransform()));
    }
    for (const auto& c : colliders_) {
        if (c->placement != Placement::BodyChild) continue;
        const auto& siblings = c->body->children;
        // Exactly one: zero means the body lost the collider, two that it was added twice.
        TT_VALIDATE_THAT(std::count(siblings.begin(), siblings.end(), c.get()) == 1);
    }
    // A stale order is not checked. Otherwise depths may repeat but not fall: 0, 1, 1, 2 passes.
    if (!orderStale_) {
        TT_VALIDATE_THAT(writeOrder_.size() == bodies_.size());
        TT_VALIDATE_THAT(std::is_sorted(writeOrder_.begin(), writeOrder_.end(),
                                        [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; }));
    }
}

} // namespace tt::physics_detail
