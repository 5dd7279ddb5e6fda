#pragma once
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

// Builds the Bullet shape for a collider at the node's world scale, with its volume, centroid
// and inertia. A mesh on a body is always made convex. False with `problem` set when there is
// nothing to build.
bool buildColliderShape(const ColliderShape& desc, Vec3 scale, bool onBody, BuiltShape& out, std::string& problem);

} // namespace tt::physics_detail
