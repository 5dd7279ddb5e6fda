/*
 * A plain pair of position and rotation with no link to a node, so a stored pose does not change
 * when the rig moves.
 */
#pragma once
#include "platform/core/math.h"

namespace tt {

// The rig's start pose.
class bikeState {
public:
    bikeState() = default;
    bikeState(Vec3 position, Quat rotation) : position(position), rotation(rotation) {}
    Vec3 Position() const { return position; }
    Quat Rotation() const { return rotation; }
    void setPosition(Vec3 p) { position = p; }
    void setRotation(Quat q) { rotation = q; }

private:
    Vec3 position{0.0f};
    // The order is w, x, y, z, which makes this the identity rotation.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace tt
