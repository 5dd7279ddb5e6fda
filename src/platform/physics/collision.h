#pragma once
#include <string_view>

#include "platform/core/math.h"

namespace tt {

class Collider;
class Node;
class RigidBody;

// What a behaviour learns of a solid contact, seen from its own side.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Node* node = nullptr;          // the other collider's node
    RigidBody* body = nullptr;     // the other collider's body; null for a static collider
    std::string_view tag;          // the other node's tag
    Vec3 point{0.0f};              // deepest contact point, world
    Vec3 normal{0.0f};             // from the other collider towards this one
    Vec3 relativeVelocity{0.0f};   // other's velocity minus this one's at the point, before the step
};

} // namespace tt
