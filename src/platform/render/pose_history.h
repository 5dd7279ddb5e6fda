#pragma once
#include <memory>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/services.h"

namespace tt {

class Node;
class Scene;

// Remembers where every drawn node (and the camera) stood before the latest physics step, so
// that a frame that falls between two steps draws it part way, whatever the refresh rate.
class PoseHistory : public EngineSystem {
public:
    void beforeSimulationStep(Engine& engine) override;
    void sceneLoaded(Engine&) override { before_.clear(); }

    void sample(const Scene& scene);
    // The node's world matrix for drawing: `alpha` of the way from its pose before the latest
    // step to its pose now. Nodes not seen at that step, and jumps too long for one step
    // (teleports), are drawn where they are.
    Mat4 drawMatrix(const Node& node, float alpha) const;

private:
    struct Sample {
        std::weak_ptr<LifeToken> token;
        Pose pose;
    };
    void sampleTree(const Node& node);
    std::unordered_map<const Node*, Sample> before_;
};

} // namespace tt
