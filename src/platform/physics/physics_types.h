#pragma once

namespace tt {
class TypeRegistry;

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, RecipeMesh,
// HingeJoint, RagdollJoint, SpringJoint.
void registerPhysicsTypes(TypeRegistry& registry);
} // namespace tt
