#include "platform/render/pose_history.h"

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace tt {

namespace {
constexpr float kTeleportDistance = 4.0f;  // metres in one step: nothing in the game moves that fast
}

void PoseHistory::beforeSimulationStep(Engine& engine) { sample(engine.scene()); }

void PoseHistory::sample(const Scene& scene) {
    before_.clear();
    for (auto& top : scene.root().children()) sampleTree(*top);
}

void PoseHistory::sampleTree(const Node& node) {
    if (!node.isLive()) return;
    if (node.get<MeshRenderer>() || node.get<Camera>()) before_[&node] = Sample{node.lifeToken(), node.worldPose()};
    for (auto& child : node.children()) sampleTree(*child);
}

Mat4 PoseHistory::drawMatrix(const Node& node, float alpha) const {
    const Pose now = node.worldPose();
    const Vec3 scale = node.worldScale();
    auto it = before_.find(&node);
    // The address may belong to a node created after the sample in a freed one's place.
    if (it == before_.end() || it->second.token.lock() != node.lifeToken())
        return composeMatrix(now.position, now.rotation, scale);
    const Pose& then = it->second.pose;
    if (glm::length(now.position - then.position) > kTeleportDistance) return composeMatrix(now.position, now.rotation, scale);
    const float a = clampf(alpha, 0.0f, 1.0f);
    return composeMatrix(glm::mix(then.position, now.position, a), glm::slerp(then.rotation, now.rotation, a), scale);
}

} // namespace tt
