#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_registry.h"
#include "ride/ghost_track.h"

namespace tt {

// The best run riding alongside: see-through copies of the rig's meshes moved along a recorded
// track. It has no bodies or colliders and makes no sound, so it costs no physics step.
class ghostRider : public Behaviour {
    TT_COMPONENT(ghostRider)
public:
    // Copies the meshes of the track's parts from the live rig, below this node.
    void build(GhostTrackPtr track, Node& liveContainer);
    // Seconds since the ghost's start line.
    void setClock(float seconds) { clock_ = seconds; }
    Vec3 position() const;

    void lateFrame() override;

private:
    GhostTrackPtr track_;
    std::vector<Ref<Node>> parts_;  // index = track part; null for a part without a copy
    float clock_ = 0.0f;
};

} // namespace tt
