#pragma once

namespace tt {
class TypeRegistry;

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, RecipeMesh,
// HingeJoint, RagdollJoint.
void registerPhysicsTypes(TypeRegistry& registry);
} // namespace tt
