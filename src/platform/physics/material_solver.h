#pragma once
#include <btBulletDynamicsCommon.h>

namespace tt::physics_detail {

// Bullet keeps one friction value per contact point. Before each solve this picks, per point,
// the static values of the two materials while the point does not slide and the dynamic ones
// while it does, combined by the winning mode; bounciness likewise. A material changed between
// steps thus acts on contacts that already exist.
class MaterialSolver : public btSequentialImpulseConstraintSolver {
public:
    MaterialSolver();

    // A contact counts as sliding above the tangential speed that gravity gives in one step:
    // a body set down at rest always gets its static friction, however steep the slope.
    void setSlideSpeed(btScalar speed) { slideSpeed_ = speed; }

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

private:
    void applyMaterials(btPersistentManifold& manifold) const;
    btScalar slideSpeed_ = 0.2f;
};

} // namespace tt::physics_detail
