/*
 * Builds see-through copies of the live rig's meshes and places them along a recorded track.
 * build() creates one node per track part that has a mesh, and lateFrame() then moves each to its
 * pose at the time last given to setClock(). The clock does not advance by itself.
 */
#include "ride/ghost_rider.h"

#include <map>

#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace tt {

namespace {
constexpr float kGhostAlpha = 0.38f;
const Vec3 kGhostTint{0.62f, 0.82f, 1.0f};

// Parts that share a material also share its ghost copy, through the map. The original is never
// changed, as the live bike still uses it.
MaterialPtr ghostly(const MaterialPtr& original, std::map<const Material*, MaterialPtr>& made) {
    if (!original) return original;
    auto& slot = made[original.get()];
    if (!slot) {
        auto copy = std::make_shared<Material>(*original);
        copy->name += " (ghost)";
        copy->transparent = true;
        copy->ripple = 0.0f;
        // A black material becomes about (0.34, 0.45, 0.55) and a white one about (0.79, 0.90,
        // 1.0), both with alpha 0.38.
        copy->colour = Vec4(glm::mix(Vec3(copy->colour), kGhostTint, 0.55f), kGhostAlpha);
        slot = copy;
    }
    return slot;
}
}  // namespace

void ghostRider::build(GhostTrackPtr track, Node& liveContainer) {
    track_ = std::move(track);
    if (!track_) return;
    std::map<const Material*, MaterialPtr> made;
    parts_.assign(track_->parts.size(), Ref<Node>());
    for (std::size_t i = 0; i < track_->parts.size(); ++i) {
        // The empty path is the container itself, which gets no copy. Its slot in parts_ stays
        // null so that indices still match the track.
        Node* live = track_->parts[i].empty() ? nullptr : liveContainer.find(track_->parts[i]);
        auto* filter = live ? live->get<MeshFilter>() : nullptr;
        auto* renderer = live ? live->get<MeshRenderer>() : nullptr;
        if (!filter || !renderer || !filter->sharedMesh()) continue;
        Node* copy = scene().createNode("Part" + std::to_string(i), &node());
        // A pose carries no scale, so the live part's world scale is set once here.
        copy->setLocalScale(live->worldScale());
        copy->add<MeshFilter>()->setMesh(filter->sharedMesh());
        auto* look = copy->add<MeshRenderer>();
        std::vector<MaterialPtr> materials;
        for (const MaterialPtr& m : renderer->sharedMaterials()) materials.push_back(ghostly(m, made));
        look->setMaterials(materials);
        look->castShadows = false;
        look->receiveShadows = false;
        parts_[i].reset(copy);
    }
    // Places the parts at once, so they are not left at their creation pose until the next frame.
    lateFrame();
}

// Reads part 0, which visibleParts() makes the container.
Vec3 ghostRider::position() const { return track_ ? track_->poseAt(0, clock_).position : Vec3(0.0f); }

void ghostRider::lateFrame() {
    if (!track_) return;
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (Node* part = parts_[i].get()) part->setWorldPose(track_->poseAt(i, clock_));
}

} // namespace tt
