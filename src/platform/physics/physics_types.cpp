/*
 * Registers the physics components with the type registry in one call: the body, the colliders,
 * the recipe mesh and the joints. A new physics component type needs its own line here to be
 * included.
 */
#include "platform/physics/physics_types.h"

#include "platform/core/type_registry.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/ragdoll_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"

namespace tt {

void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add<RigidBody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<RecipeMesh>();
    registry.add<HingeJoint>();
    registry.add<RagdollJoint>();
    registry.add<SpringJoint>();
}

} // namespace tt
