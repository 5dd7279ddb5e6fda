/*
 * Rewrites the friction and bounce of every contact point that has a collider on both sides, then
 * lets Bullet's sequential impulse solver run as usual. The values are worked out afresh at each
 * solve from the colliders' current materials and the speeds of the two bodies at the point.
 */
#include "platform/physics/material_solver.h"

#include "platform/physics/collider.h"
#include "platform/physics/world_impl.h"

namespace tt::physics_detail {

namespace {

// An object that is not a rigid body counts as standing still. Bullet wants the point as an offset
// from the centre of mass, so that spin adds its share to the velocity.
btVector3 pointVelocity(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

} // namespace

MaterialSolver::MaterialSolver() {
    // Room for a level's busiest moments (bike, ragdoll, loose objects) from the first step on,
    // so that a crash does not grow the pools in the middle of a ride.
    m_tmpSolverBodyPool.reserve(256);
    m_tmpSolverContactConstraintPool.reserve(1024);
    m_tmpSolverNonContactConstraintPool.reserve(512);
    m_tmpSolverContactFrictionConstraintPool.reserve(2048);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(64);
    m_orderTmpConstraintPool.reserve(1024);
    m_orderNonContactConstraintPool.reserve(512);
    m_orderFrictionConstraintPool.reserve(2048);
    m_tmpConstraintSizesPool.reserve(512);
}

btScalar MaterialSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                    int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                    btDispatcher* dispatcher) {
    // Must come before the base call, which builds its contact rows from these combined values.
    for (int i = 0; i < numManifolds; ++i) applyMaterials(*manifolds[i]);
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
}

void MaterialSolver::applyMaterials(btPersistentManifold& manifold) const {
    const btCollisionObject* o0 = manifold.getBody0();
    const btCollisionObject* o1 = manifold.getBody1();
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        btManifoldPoint& point = manifold.getContactPoint(p);
        const ColliderState* c0 = colliderAt(o0, point.m_index0);
        const ColliderState* c1 = colliderAt(o1, point.m_index1);
        // A point without a collider on either side keeps the values it already has.
        if (!c0 || !c1) continue;
        const PhysicMaterial& m0 = c0->collider->material();
        const PhysicMaterial& m1 = c1->collider->material();
        const btVector3 relative =
            pointVelocity(o0, point.getPositionWorldOnA()) - pointVelocity(o1, point.getPositionWorldOnB());
        const btVector3& n = point.m_normalWorldOnB;
        // Removes the part along the normal, leaving the slip along the surface. With relative (3,
        // -1, 0) and n (0, 1, 0) the dot product is -1 and the slip is (3, 0, 0).
        const btVector3 tangential = relative - n * n.dot(relative);
        // Compares squares to spare a root: at the default 0.2 the slip's squared length must
        // exceed 0.04, and a slip exactly at the limit still counts as static.
        const bool sliding = tangential.length2() > slideSpeed_ * slideSpeed_;
        // The mode is chosen once and serves both pairs. Averaging 0.6 with 0.2 gives 0.4.
        const PhysicMaterialCombine friction = winningCombine(m0.frictionCombine, m1.frictionCombine);
        point.m_combinedFriction = sliding ? combineMaterialValues(friction, m0.dynamicFriction, m1.dynamicFriction)
                                           : combineMaterialValues(friction, m0.staticFriction, m1.staticFriction);
        point.m_combinedRestitution =
            combineMaterialValues(winningCombine(m0.bounceCombine, m1.bounceCombine), m0.bounciness, m1.bounciness);
        point.m_combinedRollingFriction = 0;
        point.m_combinedSpinningFriction = 0;
    }
}

} // namespace tt::physics_detail
